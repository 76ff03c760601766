#include "prefix_template.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "wine_commands.h"
#include "wine_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds BootTimeout{180};
constexpr std::chrono::seconds RegistryTimeout{60};

// An exclusive lock on a file, held by this process until the object goes.
class TFileLock {
 public:
  explicit TFileLock(const fs::path& Path)
      : FDescriptor(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (FDescriptor < 0) throw std::system_error(errno, std::generic_category(), Path.string());
    while (::flock(FDescriptor, LOCK_EX) != 0) {
      if (errno != EINTR) throw std::system_error(errno, std::generic_category(), Path.string());
    }
  }
  ~TFileLock() { ::close(FDescriptor); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FDescriptor;
};

fs::path Sibling(const fs::path& Folder, const std::string& Suffix) {
  return Folder.parent_path() / (Folder.filename().string() + Suffix);
}

// The open command of a handler: the program Name in C:\Folder, given the document.
std::string OpenCommand(const char* Folder, const char* Name) {
  return std::string("\"C:\\") + Folder + "\\" + Name + "\" \"%1\"";
}

// The registry settings of the template, as arguments of `wine reg add`.
std::vector<std::vector<std::string>> RegistrySettings() {
  return {
      {"HKLM\\Software\\Wine\\Drives", "/v", "d:", "/d", "cdrom"},
      {"HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0"},
      // No window manager runs: wine would wait in vain for one to withdraw a hidden window.
      {"HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N"},
      {"HKCR\\.txt", "/ve", "/d", "txtfile"},
      {"HKCR\\txtfile\\shell\\open\\command", "/ve", "/d",
       OpenCommand(DocumentOpenerFolder, DocumentOpenerProgram)},
      // wine's own prefix knows the class htmlfile (its browser, which would hand the page to
      // the host's) but maps no extension to it.
      {"HKCR\\.html", "/ve", "/d", "htmlfile"},
      {"HKCR\\htmlfile\\shell\\open\\command", "/ve", "/d",
       OpenCommand(PageOpenerFolder, PageOpenerProgram)},
  };
}

// wineboot links the user's folders (Desktop, Documents, ...) to the home folder, which is a
// passing one: they become plain folders of the prefix.
void UnlinkUserFolders(const fs::path& Prefix) {
  std::vector<fs::path> Links;
  for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Prefix / "drive_c")) {
    if (Entry.is_symlink()) Links.push_back(Entry.path());
  }
  for (const fs::path& Link : Links) {
    fs::remove(Link);
    fs::create_directory(Link);
  }
}

void Build(const fs::path& Folder) {
  RequireProgram(WineBootProgram, "wine");
  RequireProgram(WineProgram, "wine");
  std::string Pattern = Sibling(Folder, ".new-XXXXXX").string();
  if (::mkdtemp(Pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), Pattern);
  const fs::path Work = Pattern;
  const fs::path Prefix = Work / "prefix";
  const fs::path Home = Work / "home";
  const fs::path Log = Sibling(Folder, ".log");
  fs::create_directory(Prefix);
  fs::create_directory(Home);
  try {
    const std::vector<std::string> Environment = WineEnvironment(Prefix, Home);
    {
      TWineServer Server(Prefix, Environment, Log);
      RunToCompletion(WineBootProgram, {"--init"}, Environment, Log, BootTimeout);
      for (std::vector<std::string> Setting : RegistrySettings()) {
        Setting.insert(Setting.begin(), {"reg", "add"});
        Setting.push_back("/f");
        RunToCompletion(WineProgram, Setting, Environment, Log, RegistryTimeout);
      }
      // The server writes the registry out as it ends.
      Server.Shutdown();
    }
    if (!fs::exists(Prefix / "system.reg") || !fs::exists(Prefix / "drive_c" / "windows"))
      throw std::runtime_error("wineboot made no prefix, see " + Log.string());
    // Each copy's server makes a temporary folder of its own.
    fs::remove(Prefix / "wineserver");
    fs::remove(Prefix / "dosdevices" / "z:");
    UnlinkUserFolders(Prefix);
    fs::rename(Prefix, Folder);
    fs::remove_all(Work);
  } catch (...) {
    std::error_code Ignored;
    fs::remove_all(Work, Ignored);
    throw;
  }
}

// What wine only reads: the platform's programs, libraries and data files. Shared by every
// copy through hard links, which saves writing some 650 MB per test.
bool ReadOnlyForWine(const fs::path& File) {
  static constexpr std::array<std::string_view, 15> Extensions = {
      ".dll", ".exe", ".drv", ".sys", ".ocx",      ".acm", ".cpl",     ".tlb",
      ".ax",  ".ds",  ".nls", ".com", ".msstyles", ".icm", ".manifest"};
  std::string Extension = File.extension().string();
  for (char& Character : Extension) {
    if (Character >= 'A' && Character <= 'Z') Character = static_cast<char>(Character - 'A' + 'a');
  }
  for (const std::string_view Known : Extensions) {
    if (Extension == Known) return true;
  }
  return false;
}

void CopyTree(const fs::path& From, const fs::path& To) {
  fs::create_directory(To, From);
  for (const fs::directory_entry& Entry : fs::directory_iterator(From)) {
    const fs::path Target = To / Entry.path().filename();
    if (Entry.is_symlink()) {
      fs::copy_symlink(Entry.path(), Target);
    } else if (Entry.is_directory()) {
      CopyTree(Entry.path(), Target);
    } else if (ReadOnlyForWine(Entry.path())) {
      std::error_code Error;
      // Another file system: a copy instead.
      fs::create_hard_link(Entry.path(), Target, Error);
      if (Error) fs::copy_file(Entry.path(), Target);
    } else {
      fs::copy_file(Entry.path(), Target);
    }
  }
}

}  // namespace

void CopyPrefixTemplate(const fs::path& Folder, const fs::path& To) {
  // Under the lock: a template is never copied while it is being made anew.
  const TFileLock Lock(Sibling(Folder, ".lock"));
  if (!fs::exists(Folder)) Build(Folder);
  CopyTree(Folder, To);
}

void RebuildPrefixTemplate(const fs::path& Folder) {
  const TFileLock Lock(Sibling(Folder, ".lock"));
  fs::remove_all(Folder);
  Build(Folder);
}

}  // namespace launcher::end_to_end
