#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/linux/user_environment.h"
#include "backends/posix/posix_file_system.h"
#include "platform/shell.h"

namespace launcher::backends::linux_system {

// The shell of a freedesktop desktop on the Windows-form paths of a TPosixFileSystem.
//
// Open: a program (a regular file Linux can execute) is started directly, never through a
// shell, with its parameters split by the Windows command-line rules into its arguments; a
// desktop entry (.desktop) is launched through GIO with the command that reading it as a
// shortcut gives, and refused (5) when that reading refuses it; everything else (documents,
// folders, web addresses, programs of another system) goes to the desktop's default handler,
// xdg-open, with the host path or the address as its one argument. Nothing is waited for. The
// verb must be "open" in any case (or empty); the show mode is not passed on, since a program
// started here has no way to be told. Results are Windows-style: 42 when started, 2 when the
// file does not exist, 3 when its folder or the working folder does not, 5 when it cannot be
// started, 8 when the system lacks the memory, 31 when no handler can take it.
//
// Special folders are the freedesktop folders of the environment (see SpecialFolderHostPath)
// in their Windows form through the drive table. Shortcuts are Windows .lnk files, and desktop
// entries named as such ("<name>.desktop", also with the ".lnk" the launcher puts after every
// shortcut's name), read as shortcuts to their programs (ReadStartableDesktopEntry).
class TLinuxShell final : public platform::TShell {
 public:
  static constexpr std::int32_t Started = 42;
  static constexpr std::int32_t FileNotFound = 2;
  static constexpr std::int32_t PathNotFound = 3;
  static constexpr std::int32_t AccessDenied = 5;
  static constexpr std::int32_t OutOfMemory = 8;
  static constexpr std::int32_t NoAssociation = 31;

  TLinuxShell(posix::TPosixFileSystem& Files, TUserEnvironment Environment);

  std::int32_t Open(const platform::TShellRequest& Request) override;
  std::string SpecialFolder(std::uint8_t Id) override;
  // With Resolve, a shortcut whose target names neither a file nor a folder is a failure; a
  // moved target is not looked for.
  std::optional<platform::TShortcut> ReadShortcut(const std::string& Path, bool Resolve) override;

  // How Open carries a request out.
  enum class TRoute { Refused, Program, DesktopEntry, DefaultHandler };
  struct TPlan {
    TRoute Route = TRoute::Refused;
    std::int32_t Error = 0;              // the result of a refused request
    std::string Target;                  // the host path, or the address (UTF-8)
    std::vector<std::string> Arguments;  // a program's or desktop entry's arguments (UTF-8)
    std::filesystem::path Directory;     // the host working folder
  };
  // The route of a request, found without starting anything.
  TPlan Plan(const platform::TShellRequest& Request) const;

 private:
  std::int32_t StartProgram(const TPlan& Plan);
  std::int32_t LaunchDesktopEntry(const TPlan& Plan);
  std::int32_t OpenWithDefaultHandler(const TPlan& Plan);
  std::optional<platform::TShortcut> ReadDesktopShortcut(
      const std::filesystem::path& HostFile) const;

  posix::TPosixFileSystem& FFiles;
  TUserEnvironment FEnvironment;
};

}  // namespace launcher::backends::linux_system
