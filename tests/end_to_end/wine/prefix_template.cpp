#include "prefix_template.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "file_lock.h"
#include "wine_commands.h"
#include "wine_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds BootTimeout{180};
constexpr std::chrono::seconds RegistryTimeout{60};

fs::path Sibling(const fs::path& Folder, const std::string& Suffix) {
  return Folder.parent_path() / (Folder.filename().string() + Suffix);
}

// The open command of a handler: the program Name in C:\Folder, given the document.
std::string OpenCommand(const char* Folder, const char* Name) {
  return std::string("\"C:\\") + Folder + "\\" + Name + "\" \"%1\"";
}

// The registry settings of the template of Account, as arguments of `wine reg add`.
std::vector<std::vector<std::string>> RegistrySettings(TWindowsAccount Account) {
  // The drives' kinds are read by wine's own services, which on a 64-bit Windows are 64-bit:
  // the reg that `wine reg` runs there is the 32-bit one, whose HKLM\Software is the 32-bit
  // view (Wow6432Node), and GetDriveType would call D: a fixed drive. The standard user's
  // Windows is a 32-bit one, with one view.
  std::vector<std::string> DiscDrive = {"HKLM\\Software\\Wine\\Drives", "/v", "d:", "/d", "cdrom"};
  if (Account != TWindowsAccount::StandardUser) DiscDrive.push_back("/reg:64");
  return {
      DiscDrive,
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
// passing one: they become plain folders of the prefix, the user's.
void UnlinkUserFolders(const fs::path& Prefix, const TWineUser& User) {
  std::vector<fs::path> Links;
  for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Prefix / "drive_c")) {
    if (Entry.is_symlink()) Links.push_back(Entry.path());
  }
  for (const fs::path& Link : Links) {
    fs::remove(Link);
    fs::create_directory(Link);
    HandOver(Link, User);
  }
}

// The folder that holds the template, its lock and its log, made when missing. A standard
// user's lies in the shared temporary folder: it is that user's, so that its wine reaches the
// template and the copy it boots there, and one that someone else made is refused.
void MakeTemplateHome(const TPrefixTemplate& Template, const TWineUser& User) {
  const fs::path Folder = Template.Folder.parent_path();
  fs::create_directories(Folder);
  if (Template.Account != TWindowsAccount::StandardUser) return;
  struct stat Status {};
  if (::lstat(Folder.c_str(), &Status) != 0)
    throw std::system_error(errno, std::generic_category(), Folder.string());
  const uid_t Owner = User.Identity ? User.Identity->Uid : ::geteuid();
  // The harness run as root made it and hands it over.
  if (!S_ISDIR(Status.st_mode) || (Status.st_uid != Owner && Status.st_uid != ::geteuid()))
    throw std::runtime_error(Folder.string() + " is not a folder of this harness's user or of " +
                             User.Name + ": remove it");
  HandOver(Folder, User);
}

void Build(const TPrefixTemplate& Template, const TWineUser& User) {
  RequireProgram(WineBootProgram, "wine");
  RequireProgram(WineProgram, "wine");
  const fs::path& Folder = Template.Folder;
  std::string Pattern = Sibling(Folder, ".new-XXXXXX").string();
  if (::mkdtemp(Pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), Pattern);
  const fs::path Work = Pattern;
  const fs::path Prefix = Work / "prefix";
  const fs::path Home = Work / "home";
  const fs::path Log = Sibling(Folder, ".log");
  try {
    // wineboot makes the prefix as its user, in folders of that user.
    for (const fs::path& Made : {Work, Prefix, Home}) {
      fs::create_directories(Made);
      HandOver(Made, User);
    }
    const TWineContext Context{Prefix, Home, User,
                               Template.Account == TWindowsAccount::StandardUser ? "win32" : ""};
    {
      TWineServer Server(Context, Log);
      RunToCompletion(WineCommand(Context, WineBootProgram, {"--init"}, Log), BootTimeout);
      for (std::vector<std::string> Setting : RegistrySettings(Template.Account)) {
        Setting.insert(Setting.begin(), {"reg", "add"});
        Setting.push_back("/f");
        RunToCompletion(WineCommand(Context, WineProgram, Setting, Log), RegistryTimeout);
      }
      // The server writes the registry out as it ends.
      Server.Shutdown();
    }
    if (!fs::exists(Prefix / "system.reg") || !fs::exists(Prefix / "drive_c" / "windows"))
      throw std::runtime_error("wineboot made no prefix, see " + Log.string());
    // Each copy's server makes a temporary folder of its own.
    fs::remove(Prefix / "wineserver");
    fs::remove(Prefix / "dosdevices" / "z:");
    UnlinkUserFolders(Prefix, User);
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

// Copies the tree From to To; what the copy makes is User's. A hard link is the template's
// file itself, whose owner the template already has: it is left as it is.
void CopyTree(const fs::path& From, const fs::path& To, const TWineUser& User) {
  fs::create_directory(To, From);
  HandOver(To, User);
  for (const fs::directory_entry& Entry : fs::directory_iterator(From)) {
    const fs::path Target = To / Entry.path().filename();
    if (Entry.is_symlink()) {
      fs::copy_symlink(Entry.path(), Target);
    } else if (Entry.is_directory()) {
      CopyTree(Entry.path(), Target, User);
      continue;
    } else if (ReadOnlyForWine(Entry.path())) {
      std::error_code Error;
      fs::create_hard_link(Entry.path(), Target, Error);
      if (!Error) continue;
      // Another file system: a copy instead.
      fs::copy_file(Entry.path(), Target);
    } else {
      fs::copy_file(Entry.path(), Target);
    }
    HandOver(Target, User);
  }
}

}  // namespace

void CopyPrefixTemplate(const TPrefixTemplate& Template, const fs::path& To) {
  const TWineUser User = WineUserOf(Template.Account);
  MakeTemplateHome(Template, User);
  // Under the lock: a template is never copied while it is being made anew.
  const TFileLock Lock(Sibling(Template.Folder, ".lock"));
  if (!fs::exists(Template.Folder)) Build(Template, User);
  CopyTree(Template.Folder, To, User);
}

void RebuildPrefixTemplate(const TPrefixTemplate& Template) {
  const TWineUser User = WineUserOf(Template.Account);
  MakeTemplateHome(Template, User);
  const TFileLock Lock(Sibling(Template.Folder, ".lock"));
  fs::remove_all(Template.Folder);
  Build(Template, User);
}

}  // namespace launcher::end_to_end
