#include "backends/linux/linux_shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <utility>

#include "backends/linux/desktop_entry.h"
#include "backends/linux/linux_drives.h"
#include "backends/linux/linux_shell_folders.h"
#include "backends/linux/process_spawn.h"
#include "backends/posix/command_line.h"
#include "backends/posix/lnk_shortcut.h"
#include "support/cp1252.h"
#include "support/text_helpers.h"

namespace launcher::backends::linux_system {

namespace fs = std::filesystem;

namespace {

bool EndsWithIgnoringCase(std::string_view Text, std::string_view Tail) {
  return Text.size() >= Tail.size() &&
         support::SameTextAscii(Text.substr(Text.size() - Tail.size()), Tail);
}

bool IsAsciiLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// A web address or another URI: a scheme (a letter, then letters, digits, '+', '-' and '.')
// of at least two characters and a colon. One letter and a colon is a drive.
bool IsAddress(std::string_view File) {
  if (File.empty() || !IsAsciiLetter(File.front())) return false;
  std::size_t I = 1;
  while (I < File.size() && (IsAsciiLetter(File[I]) || (File[I] >= '0' && File[I] <= '9') ||
                             File[I] == '+' || File[I] == '-' || File[I] == '.')) {
    ++I;
  }
  return I >= 2 && I < File.size() && File[I] == ':';
}

bool IsFolder(const fs::path& Path) {
  struct stat Status {};
  return ::stat(Path.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

TLinuxShell::TPlan Refused(std::int32_t Error) {
  TLinuxShell::TPlan Plan;
  Plan.Error = Error;
  return Plan;
}

// The Windows result of a program that could not be started.
std::int32_t ResultOf(const TSpawnResult& Spawn) {
  switch (Spawn.Stage) {
    case TSpawnResult::TStage::Started:
      return TLinuxShell::Started;
    case TSpawnResult::TStage::Directory:
      return TLinuxShell::PathNotFound;
    case TSpawnResult::TStage::Program:
    case TSpawnResult::TStage::System:
      break;
  }
  switch (Spawn.Error) {
    case ENOENT:
      return TLinuxShell::FileNotFound;
    case ENOTDIR:
      return TLinuxShell::PathNotFound;
    case ENOMEM:
    case EAGAIN:
      return TLinuxShell::OutOfMemory;
    default:
      return TLinuxShell::AccessDenied;
  }
}

}  // namespace

TLinuxShell::TLinuxShell(posix::TPosixFileSystem& Files, TUserEnvironment Environment)
    : FFiles(Files), FEnvironment(std::move(Environment)) {}

TLinuxShell::TPlan TLinuxShell::Plan(const platform::TShellRequest& Request) const {
  // Other verbs (print, edit ...) have no handler here.
  if (!Request.Verb.empty() && !support::SameTextAscii(Request.Verb, "open")) {
    return Refused(NoAssociation);
  }
  if (Request.File.empty()) return Refused(FileNotFound);

  // An empty working folder is the current directory, as on Windows.
  const std::string Directory =
      Request.Directory.empty() ? FFiles.CurrentDirectory() : Request.Directory;
  const auto HostDirectory = FFiles.ToHostPath(Directory);
  if (!HostDirectory || !IsFolder(*HostDirectory)) return Refused(PathNotFound);

  TPlan Plan;
  Plan.Directory = *HostDirectory;
  if (IsAddress(Request.File)) {
    Plan.Route = TRoute::DefaultHandler;
    Plan.Target = support::Cp1252ToUtf8(Request.File);
    return Plan;
  }

  const auto Host = FFiles.ToHostPath(Request.File);
  if (!Host) return Refused(PathNotFound);
  struct stat Status {};
  if (::stat(Host->c_str(), &Status) != 0) {
    if (errno == ENOENT)
      return Refused(IsFolder(Host->parent_path()) ? FileNotFound : PathNotFound);
    return Refused(errno == ENOTDIR ? PathNotFound : AccessDenied);
  }
  Plan.Target = Host->string();
  if (S_ISDIR(Status.st_mode)) {
    Plan.Route = TRoute::DefaultHandler;
    return Plan;
  }
  // Devices, FIFOs and sockets are nothing to open.
  if (!S_ISREG(Status.st_mode)) return Refused(AccessDenied);

  const bool DesktopEntry = EndsWithIgnoringCase(Host->filename().string(), ".desktop");
  // The entries the shortcut route would not start are not launched either.
  if (DesktopEntry && !ReadStartableDesktopEntry(*Host, FEnvironment)) {
    return Refused(AccessDenied);
  }
  if (DesktopEntry || ::access(Host->c_str(), X_OK) == 0) {
    Plan.Route = DesktopEntry ? TRoute::DesktopEntry : TRoute::Program;
    for (const std::string& Argument : posix::SplitWindowsCommandLine(Request.Parameters)) {
      Plan.Arguments.push_back(support::Cp1252ToUtf8(Argument));
    }
    return Plan;
  }
  // A document: its parameters are the Windows handler's business, and xdg-open takes none.
  Plan.Route = TRoute::DefaultHandler;
  return Plan;
}

std::int32_t TLinuxShell::Open(const platform::TShellRequest& Request) {
  const TPlan Plan = this->Plan(Request);
  switch (Plan.Route) {
    case TRoute::Refused:
      return Plan.Error;
    case TRoute::Program:
      return StartProgram(Plan);
    case TRoute::DesktopEntry:
      return LaunchDesktopEntry(Plan);
    case TRoute::DefaultHandler:
      break;
  }
  return OpenWithDefaultHandler(Plan);
}

std::int32_t TLinuxShell::StartProgram(const TPlan& Plan) {
  std::vector<std::string> Arguments{Plan.Target};
  Arguments.insert(Arguments.end(), Plan.Arguments.begin(), Plan.Arguments.end());
  const TSpawnResult Spawn = StartDetached(Plan.Target, Arguments, Plan.Directory);
  // Marked executable but no program of this system (a Windows .exe on a disc): the desktop
  // may know what runs it.
  if (Spawn.Stage == TSpawnResult::TStage::Program && Spawn.Error == ENOEXEC) {
    return OpenWithDefaultHandler(Plan);
  }
  return ResultOf(Spawn);
}

std::int32_t TLinuxShell::LaunchDesktopEntry(const TPlan& Plan) {
  const auto Launch = ReadStartableDesktopEntry(Plan.Target, FEnvironment);
  if (!Launch) return AccessDenied;
  // GIO starts the entry, but with the command, program and checks decided here: its Exec is
  // replaced by the same words quoted for GIO's own splitting, and the keys by which GIO would
  // judge or start it differently (its own PATH for TryExec, D-Bus activation) are dropped.
  const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> KeyFile(g_key_file_new(),
                                                                      &g_key_file_free);
  if (!g_key_file_load_from_file(KeyFile.get(), Plan.Target.c_str(), G_KEY_FILE_NONE, nullptr)) {
    return AccessDenied;
  }
  constexpr const char* Group = "Desktop Entry";
  g_key_file_set_string(KeyFile.get(), Group, "Exec", Launch->ShellCommand.c_str());
  for (const char* Key : {"TryExec", "DBusActivatable"}) {
    g_key_file_remove_key(KeyFile.get(), Group, Key, nullptr);
  }
  GDesktopAppInfo* Info = g_desktop_app_info_new_from_keyfile(KeyFile.get());
  if (Info == nullptr) return AccessDenied;
  // The parameters are handed over as files, which the entry's command takes where it says.
  GList* Files = nullptr;
  for (const std::string& Argument : Plan.Arguments) {
    Files = g_list_prepend(
        Files, g_file_new_for_commandline_arg_and_cwd(Argument.c_str(), Plan.Directory.c_str()));
  }
  Files = g_list_reverse(Files);
  GError* Error = nullptr;
  const gboolean Launched = g_app_info_launch(G_APP_INFO(Info), Files, nullptr, &Error);
  g_list_free_full(Files, g_object_unref);
  g_object_unref(Info);
  if (Error != nullptr) g_error_free(Error);
  return Launched ? Started : AccessDenied;
}

std::int32_t TLinuxShell::OpenWithDefaultHandler(const TPlan& Plan) {
  const auto Handler = FEnvironment.FindProgram("xdg-open");
  if (!Handler) return NoAssociation;
  // The target is an absolute path or an address, so it is never taken for an option.
  const TSpawnResult Spawn = StartDetached(*Handler, {"xdg-open", Plan.Target}, Plan.Directory);
  return Spawn.Stage == TSpawnResult::TStage::Started ? Started : NoAssociation;
}

std::string TLinuxShell::SpecialFolder(std::uint8_t Id) {
  const auto Folder = SpecialFolderHostPath(Id, FEnvironment);
  if (!Folder) return {};
  return HostToWindowsPath(FFiles.Drives(), *Folder).value_or("");
}

std::optional<platform::TShortcut> TLinuxShell::ReadShortcut(const std::string& Path,
                                                             bool Resolve) {
  const auto Host = FFiles.ToHostPath(Path);
  if (!Host) return std::nullopt;
  std::optional<platform::TShortcut> Shortcut;
  struct stat Status {};
  if (::stat(Host->c_str(), &Status) == 0) {
    Shortcut = EndsWithIgnoringCase(Path, ".desktop") ? ReadDesktopShortcut(*Host)
                                                      : posix::ReadLnkShortcut(*Host);
  } else if (EndsWithIgnoringCase(Path, ".desktop.lnk")) {
    // A script names this desktop's shortcuts, its desktop entries, by their own names; the
    // launcher puts ".lnk" after every shortcut's name.
    if (const auto EntryHost = FFiles.ToHostPath(Path.substr(0, Path.size() - 4))) {
      Shortcut = ReadDesktopShortcut(*EntryHost);
    }
  }
  if (!Shortcut || !Resolve) return Shortcut;
  const std::string& Target = Shortcut->Target;
  if (!FFiles.FileExists(Target) && !FFiles.FolderKey(Target)) return std::nullopt;
  return Shortcut;
}

std::optional<platform::TShortcut> TLinuxShell::ReadDesktopShortcut(
    const fs::path& HostFile) const {
  const auto Launch = ReadStartableDesktopEntry(HostFile, FEnvironment);
  if (!Launch) return std::nullopt;
  const auto Target = HostToWindowsPath(FFiles.Drives(), Launch->Program);
  if (!Target) return std::nullopt;

  platform::TShortcut Shortcut;
  Shortcut.Target = *Target;
  std::vector<std::string> Arguments;
  for (const std::string& Argument : Launch->Arguments) {
    Arguments.push_back(support::Utf8ToCp1252(Argument));
  }
  Shortcut.Arguments = JoinWindowsCommandLine(Arguments);
  if (!Launch->WorkingDirectory.empty()) {
    Shortcut.WorkingDirectory =
        HostToWindowsPath(FFiles.Drives(), Launch->WorkingDirectory).value_or("");
  }
  return Shortcut;
}

}  // namespace launcher::backends::linux_system
