#include "interpreter/placeholders.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

// A stretch of the result: the script's text, where placeholders are looked for, or a value
// put in for one, where they are not.
struct TPiece {
  std::string Text;
  bool FromScript;
};

}  // namespace

std::string ExpandPlaceholders(const std::string& Parameters, const std::string& LauncherExe,
                               const std::string& FileToRun) {
  using support::AddTrailingBackslash;
  using support::ExtractFileDrive;
  using support::ExtractFilePath;
  const std::array<std::pair<std::string_view, std::string>, 6> Placeholders = {{
      {"!!launcher drive!!", ExtractFileDrive(LauncherExe)},
      {"!!file to run drive!!", ExtractFileDrive(FileToRun)},
      {"!!launcher path!!", AddTrailingBackslash(ExtractFilePath(LauncherExe))},
      {"!!file to run path!!", AddTrailingBackslash(ExtractFilePath(FileToRun))},
      {"!!launcher exe!!", LauncherExe},
      {"!!file to run exe!!", FileToRun},
  }};

  // Replacing the first occurrence of the first placeholder found, again and again, comes to
  // this: every occurrence of the first placeholder, from left to right, then of the second in
  // what is left of the script's text, and so on. Done so, in passes, a long text costs its
  // length and not its square.
  std::vector<TPiece> Pieces = {{Parameters, true}};
  for (const auto& [Placeholder, Value] : Placeholders) {
    std::vector<TPiece> Next;
    for (TPiece& Piece : Pieces) {
      if (!Piece.FromScript) {
        Next.push_back(std::move(Piece));
        continue;
      }
      std::string_view Rest = Piece.Text;
      for (int Pos; (Pos = support::PosIgnoreCase(Placeholder, Rest)) != 0;) {
        const std::size_t Start = static_cast<std::size_t>(Pos - 1);
        Next.push_back({std::string(Rest.substr(0, Start)), true});
        Next.push_back({Value, false});
        Rest.remove_prefix(Start + Placeholder.size());
      }
      Next.push_back({std::string(Rest), true});
    }
    Pieces = std::move(Next);
  }
  std::string Result;
  for (const TPiece& Piece : Pieces) Result += Piece.Text;
  return Result;
}

}  // namespace launcher::interpreter
