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

  std::vector<TPiece> Pieces = {{Parameters, true}};
  for (bool Replaced = true; Replaced;) {
    Replaced = false;
    for (const auto& [Placeholder, Value] : Placeholders) {
      for (std::size_t I = 0; I < Pieces.size() && !Replaced; ++I) {
        if (!Pieces[I].FromScript) continue;
        const int Pos = support::PosIgnoreCase(Placeholder, Pieces[I].Text);
        if (Pos == 0) continue;
        const std::size_t Start = static_cast<std::size_t>(Pos - 1);
        std::string After = Pieces[I].Text.substr(Start + Placeholder.size());
        Pieces[I].Text.resize(Start);
        Pieces.insert(Pieces.begin() + static_cast<std::ptrdiff_t>(I) + 1,
                      {TPiece{Value, false}, TPiece{std::move(After), true}});
        Replaced = true;
      }
      if (Replaced) break;
    }
  }
  std::string Result;
  for (const TPiece& Piece : Pieces) Result += Piece.Text;
  return Result;
}

}  // namespace launcher::interpreter
