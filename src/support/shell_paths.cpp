#include "support/shell_paths.h"

#include "support/text_helpers.h"

namespace launcher::support {

std::string AddTrailingBackslash(std::string_view Path) {
  std::string Result(Path);
  if (Result.empty() || Result.back() != '\\') {
    Result += '\\';
  }
  return Result;
}

std::string EnsureShortcutExtension(std::string_view Path) {
  constexpr std::string_view Extension = ".LNK";
  const std::string_view Tail =
      Path.size() > Extension.size() ? Path.substr(Path.size() - Extension.size()) : Path;
  std::string Result(Path);
  if (UpperCaseAscii(Tail) != Extension) {
    Result += ".lnk";
  }
  return Result;
}

}  // namespace launcher::support
