#include "backends/linux/linux_shell_folders.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "backends/linux/host_text_file.h"

namespace launcher::backends::linux_system {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& Path) {
  std::error_code Error;
  return fs::is_directory(Path, Error);
}

// The lines of Text as a line-by-line reader gives them: each up to its '\n', and the last
// one even without one; no line after a final '\n'.
std::vector<std::string_view> Lines(std::string_view Text) {
  std::vector<std::string_view> Result;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\n');
    Result.push_back(Text.substr(0, End));
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
  }
  return Result;
}

std::string_view Trimmed(std::string_view Text) {
  const std::size_t First = Text.find_first_not_of(" \t\r");
  if (First == std::string_view::npos) return {};
  const std::size_t Last = Text.find_last_not_of(" \t\r");
  return Text.substr(First, Last - First + 1);
}

// The folder the user's user-dirs.dirs gives Key: KEY="$HOME/Name" or KEY="/absolute"
// (backslashes make the next character plain). Nothing when the file does not set it; an empty
// path when it is set to the home folder itself, which switches the folder off.
std::optional<fs::path> UserDir(const TUserEnvironment& Environment, std::string_view Key) {
  const auto Home = Environment.Home();
  const auto Config = Environment.ConfigHome();
  if (!Home || !Config) return std::nullopt;
  const std::string File = ReadHostText(*Config / "user-dirs.dirs").value_or("");
  std::optional<fs::path> Result;
  for (const std::string_view Line : Lines(File)) {
    const std::string_view Text = Trimmed(Line);
    const std::size_t Equals = Text.find('=');
    if (Text.empty() || Text.front() == '#' || Equals == std::string_view::npos ||
        Trimmed(Text.substr(0, Equals)) != Key) {
      continue;
    }
    const std::string_view Quoted = Trimmed(Text.substr(Equals + 1));
    if (Quoted.size() < 2 || Quoted.front() != '"' || Quoted.back() != '"') continue;
    std::string Value;
    const std::string_view Inner = Quoted.substr(1, Quoted.size() - 2);
    for (std::size_t I = 0; I < Inner.size(); ++I) {
      if (Inner[I] == '\\' && I + 1 < Inner.size()) ++I;
      Value += Inner[I];
    }
    fs::path Folder;
    if (Value == "$HOME" || Value.starts_with("$HOME/")) {
      Folder = *Home / Value.substr(std::min<std::size_t>(Value.size(), 6));
    } else if (!Value.empty() && Value.front() == '/') {
      Folder = Value;
    } else {
      continue;
    }
    Folder = Folder.lexically_normal();
    if (!Folder.has_filename()) Folder = Folder.parent_path();
    // The last line of a key wins, as when the file is read by a shell.
    Result = Folder == *Home ? fs::path() : Folder;
  }
  return Result;
}

// The user's folder of a kind: the one user-dirs.dirs names, else the usual folder of the home
// folder when that exists.
std::optional<fs::path> UserFolder(const TUserEnvironment& Environment, std::string_view Key,
                                   const char* UsualName) {
  if (auto Folder = UserDir(Environment, Key)) {
    if (Folder->empty()) return std::nullopt;  // switched off
    return Folder;
  }
  const auto Home = Environment.Home();
  if (!Home || !IsFolder(*Home / UsualName)) return std::nullopt;
  return *Home / UsualName;
}

std::optional<fs::path> Below(const std::optional<fs::path>& Folder, const char* Name) {
  if (!Folder) return std::nullopt;
  return *Folder / Name;
}

}  // namespace

std::optional<fs::path> SpecialFolderHostPath(std::uint8_t Id,
                                              const TUserEnvironment& Environment) {
  switch (Id) {
    case 3:
      return UserFolder(Environment, "XDG_DESKTOP_DIR", "Desktop");
    case 4:
      return Below(Environment.DataHome(), "fonts");
    case 6:
      return UserFolder(Environment, "XDG_DOCUMENTS_DIR", "Documents");
    case 7:
    case 11:
      return Below(Environment.DataHome(), "applications");
    case 8:
      for (const fs::path& Folder : Environment.DataDirs()) {
        if (IsFolder(Folder / "applications")) return Folder / "applications";
      }
      return std::nullopt;
    case 12:
      return Below(Environment.ConfigHome(), "autostart");
    case 13:
      return UserFolder(Environment, "XDG_TEMPLATES_DIR", "Templates");
    case 14:
      return Environment.TempFolder();
    case 15:
      return fs::path("/opt");
    default:
      // 0 the Windows folder, 1 and 2 the system folder, 5 network places, 9 recent documents,
      // 10 Send To: nothing here is like them, and a wrong folder would be searched.
      return std::nullopt;
  }
}

}  // namespace launcher::backends::linux_system
