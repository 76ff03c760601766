#include "backends/linux/user_environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/named_mutex.h"

extern char** environ;

namespace launcher::backends::linux_system {

namespace fs = std::filesystem;

TUserEnvironment TUserEnvironment::FromProcess() {
  TUserEnvironment Result;
  for (char** Entry = environ; Entry != nullptr && *Entry != nullptr; ++Entry) {
    const std::string Text(*Entry);
    const std::size_t Equals = Text.find('=');
    if (Equals != std::string::npos && Equals > 0) {
      Result.Variables.emplace(Text.substr(0, Equals), Text.substr(Equals + 1));
    }
  }
  if (!Result.AbsolutePath("HOME")) {
    // getpwuid's record is static; the folder is copied at once.
    if (const passwd* User = ::getpwuid(::getuid()); User != nullptr && User->pw_dir != nullptr) {
      Result.Variables["HOME"] = User->pw_dir;
    }
  }
  return Result;
}

std::string TUserEnvironment::Value(const std::string& Name) const {
  const auto It = Variables.find(Name);
  return It == Variables.end() ? std::string() : It->second;
}

std::optional<fs::path> TUserEnvironment::AbsolutePath(const std::string& Name) const {
  fs::path Path = Value(Name);
  if (!Path.is_absolute()) return std::nullopt;
  Path = Path.lexically_normal();
  // "/home/u/" is the folder "/home/u".
  if (!Path.has_filename() && Path != Path.root_path()) Path = Path.parent_path();
  return Path;
}

std::optional<fs::path> TUserEnvironment::Home() const { return AbsolutePath("HOME"); }

std::optional<fs::path> TUserEnvironment::DataHome() const {
  if (auto Folder = AbsolutePath("XDG_DATA_HOME")) return Folder;
  if (auto Folder = Home()) return *Folder / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> TUserEnvironment::ConfigHome() const {
  if (auto Folder = AbsolutePath("XDG_CONFIG_HOME")) return Folder;
  if (auto Folder = Home()) return *Folder / ".config";
  return std::nullopt;
}

std::vector<fs::path> TUserEnvironment::DataDirs() const {
  std::vector<fs::path> Result;
  const std::string List = Value("XDG_DATA_DIRS");
  std::size_t Start = 0;
  while (Start <= List.size()) {
    const std::size_t End = std::min(List.find(':', Start), List.size());
    const fs::path Folder = List.substr(Start, End - Start);
    if (Folder.is_absolute()) Result.push_back(Folder.lexically_normal());
    Start = End + 1;
  }
  if (Result.empty()) Result = {"/usr/local/share", "/usr/share"};
  return Result;
}

fs::path TUserEnvironment::TempFolder() const {
  if (auto Folder = AbsolutePath("TMPDIR")) return *Folder;
  return "/tmp";
}

std::optional<fs::path> TUserEnvironment::FindProgram(const std::string& Name) const {
  if (Name.empty() || Name.find('/') != std::string::npos || Name == "." || Name == "..") {
    return std::nullopt;
  }
  const auto Path = Variables.find("PATH");
  const std::string List = Path == Variables.end() ? "/usr/local/bin:/usr/bin:/bin" : Path->second;
  std::size_t Start = 0;
  while (Start <= List.size()) {
    const std::size_t End = std::min(List.find(':', Start), List.size());
    const fs::path Folder = List.substr(Start, End - Start);
    Start = End + 1;
    if (!Folder.is_absolute()) continue;
    const fs::path Candidate = Folder / Name;
    struct stat Status {};
    if (::stat(Candidate.c_str(), &Status) == 0 && S_ISREG(Status.st_mode) &&
        ::access(Candidate.c_str(), X_OK) == 0) {
      return Candidate;
    }
  }
  return std::nullopt;
}

fs::path TUserEnvironment::PrivateTempFolder() const {
  return TempFolder() / ("disc-launcher-" + std::to_string(::getuid()));
}

void EnsurePrivateFolder(const fs::path& Folder) {
  const auto Fail = [&Folder](const std::string& Why) {
    throw platform::ESystemError("Cannot use the folder \"" + Folder.string() + "\": " + Why);
  };
  if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) Fail(std::strerror(errno));
  // lstat, so that a link planted in the folder's place is refused rather than followed.
  struct stat Status {};
  if (::lstat(Folder.c_str(), &Status) != 0) Fail(std::strerror(errno));
  if (!S_ISDIR(Status.st_mode)) Fail("it is not a folder");
  if (Status.st_uid != ::geteuid()) Fail("it belongs to another user");
  if ((Status.st_mode & (S_IWGRP | S_IWOTH)) != 0) Fail("others may write in it");
}

}  // namespace launcher::backends::linux_system
