#include "backends/gtk/gtk_platform.h"

#include <filesystem>
#include <system_error>

#include "backends/linux/linux_drives.h"
#include "backends/linux/mount_table.h"
#include "backends/linux/profile_location.h"
#include "support/cp1252.h"
#include "support/shell_paths.h"

namespace launcher::backends::gtk {

namespace {

std::filesystem::path OwnExecutable() {
  std::error_code Failure;
  std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Failure);
  if (Failure)
    throw platform::ESystemError("Cannot find the launcher's own program: " + Failure.message());
  return Exe;
}

// The program's place as the core sees it: a Windows path on the drive that holds it.
std::string WindowsExeName(const posix::TDriveTable& Drives, const std::filesystem::path& Exe) {
  const std::optional<std::string> Name = linux_system::HostToWindowsPath(Drives, Exe);
  if (!Name) {
    throw platform::ESystemError("The launcher's folder cannot be named as a Windows path: " +
                                 Exe.string());
  }
  return *Name;
}

// Arguments followed by the host's: an absolute host path names that very file through its
// drive, as a drive path does on Windows; any other argument is the core's text as given (taken
// from the launcher's folder).
std::vector<std::string> CoreArguments(const posix::TDriveTable& Drives,
                                       std::vector<std::string> Arguments,
                                       const std::vector<std::string>& HostArguments) {
  for (const std::string& Argument : HostArguments) {
    std::optional<std::string> Windows;
    if (Argument.starts_with('/')) Windows = linux_system::HostToWindowsPath(Drives, Argument);
    Arguments.push_back(Windows ? *Windows : support::HostTextToCp1252(Argument));
  }
  return Arguments;
}

}  // namespace

// What the services are made from: the drives, the program's own place, the user's folders.
struct TGtkPlatform::TStartUp {
  explicit TStartUp(const TGtkPlatformOptions& Options);

  std::filesystem::path Exe = OwnExecutable();
  posix::TDriveTable Drives = linux_system::BuildDriveTable(linux_system::ReadMountTable(), Exe);
  std::string ExeName;
  std::vector<std::string> FirstArguments;  // the core's, before the host's
  linux_system::TUserEnvironment Environment = linux_system::TUserEnvironment::FromProcess();
  std::filesystem::path ProfileFile;
  platform::TTraceSink* Trace = nullptr;
};

TGtkPlatform::TStartUp::TStartUp(const TGtkPlatformOptions& Options) {
  if (Options.DiscFolder) {
    // The launcher is taken to run from the disc's root, as from an inserted disc.
    const char Letter = linux_system::AddDiscFolderDrive(Drives, *Options.DiscFolder);
    ExeName = std::string{Letter, ':', '\\'} + "Launcher";
    if (Options.DiscScript) {
      const std::optional<std::string> Script =
          linux_system::WindowsPathOnDrive(Letter, *Options.DiscScript);
      if (!Script) {
        throw platform::ESystemError("The script " + Options.DiscScript->string() +
                                     " cannot be named as a Windows path on the disc");
      }
      FirstArguments.push_back(*Script);
    }
  } else {
    ExeName = WindowsExeName(Drives, Exe);
  }
  ProfileFile = Options.IniFile ? *Options.IniFile : linux_system::ProfileFilePath(Environment);
  Trace = Options.Trace;
}

TGtkPlatform::TGtkPlatform(const std::vector<std::string>& HostArguments,
                           const TGtkPlatformOptions& Options)
    : TGtkPlatform(TStartUp(Options), HostArguments) {}

TGtkPlatform::TGtkPlatform(const TStartUp& StartUp, const std::vector<std::string>& HostArguments)
    : FFiles(StartUp.Drives, support::ExtractFilePath(StartUp.ExeName)),
      FApplication(StartUp.ExeName,
                   CoreArguments(StartUp.Drives, StartUp.FirstArguments, HostArguments)),
      FMessageBoxes(FApplication),
      FProfile(StartUp.ProfileFile),
      FTraceSink(StartUp.Trace),
      FDesktop(FApplication),
      FShell(FFiles, StartUp.Environment),
      FMutexes(linux_system::DefaultLockFolder(StartUp.Environment)) {}

TGtkPlatform::~TGtkPlatform() {
  // Releases still waiting hold windows of the desktop, which goes before the application.
  FApplication.RunDeferredReleases();
}

}  // namespace launcher::backends::gtk
