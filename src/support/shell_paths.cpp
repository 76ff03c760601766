/*
 * Splits and adjusts Windows-form paths as plain text, with no file system access. A colon counts
 * as a separator beside the backslash, so "C:x.exe" splits into "C:" and "x.exe".
 */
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

std::string ExtractFilePath(std::string_view Path) {
  const std::size_t Cut = Path.find_last_of("\\:");
  return Cut == std::string_view::npos ? std::string() : std::string(Path.substr(0, Cut + 1));
}

std::string ExtractFileName(std::string_view Path) {
  const std::size_t Cut = Path.find_last_of("\\:");
  return std::string(Cut == std::string_view::npos ? Path : Path.substr(Cut + 1));
}

std::string ExtractFileDir(std::string_view Path) {
  // In "D:\Tools\x.exe" the cut at 8 moves back to 7, giving "D:\Tools". In "\x.exe" it is 0 and
  // stays, giving "\".
  std::size_t Cut = Path.find_last_of("\\:");
  if (Cut == std::string_view::npos) return {};
  // The backslash goes unless it is the root's, after a drive or another separator.
  if (Cut > 0 && Path[Cut] == '\\' && Path[Cut - 1] != ':' && Path[Cut - 1] != '\\') --Cut;
  return std::string(Path.substr(0, Cut + 1));
}

std::string ExtractFileDrive(std::string_view Path) {
  return Path.size() >= 2 && Path[1] == ':' ? std::string(Path.substr(0, 2)) : std::string();
}

std::string ExtractFileExt(std::string_view Name) {
  // Separators are searched too, so a full stop in a folder name is not taken for an extension:
  // "C:\a.b\c" stops at the backslash and gives an empty text.
  const std::size_t Dot = Name.find_last_of(".\\:");
  return (Dot == std::string_view::npos || Name[Dot] != '.') ? std::string()
                                                             : std::string(Name.substr(Dot));
}

std::string EnsureShortcutExtension(std::string_view Path) {
  constexpr std::string_view Extension = ".LNK";
  // A path of four characters or fewer is compared whole, which keeps the subtraction from
  // wrapping.
  const std::string_view Tail =
      Path.size() > Extension.size() ? Path.substr(Path.size() - Extension.size()) : Path;
  std::string Result(Path);
  if (UpperCaseAscii(Tail) != Extension) {
    Result += ".lnk";
  }
  return Result;
}

}  // namespace launcher::support
