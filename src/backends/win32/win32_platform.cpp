#include "backends/win32/win32_platform.h"

#include <utility>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

namespace {

// The program's own path. A path longer than MAX_PATH is refused rather than cut short.
std::string OwnExecutable() {
  std::string Path(MAX_PATH, '\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameA(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
    if (Length == 0) throw platform::ESystemError("Cannot find the launcher's own program");
    if (Length < Path.size()) {
      Path.resize(Length);
      return Path;
    }
    if (Path.size() >= 32768) throw platform::ESystemError("The launcher's own path is too long");
    Path.resize(Path.size() * 2);
  }
}

// The program's place as the core sees it.
std::string ExeName(const TWin32PlatformOptions& Options) {
  if (Options.DiscDrive) return std::string{*Options.DiscDrive, ':', '\\'} + "Launcher.exe";
  return OwnExecutable();
}

std::vector<std::string> CoreArguments(const TWin32PlatformOptions& Options,
                                       std::vector<std::string> Arguments) {
  if (Options.DiscDrive && Options.DiscScript) {
    Arguments.insert(Arguments.begin(),
                     std::string{*Options.DiscDrive, ':', '\\'} + *Options.DiscScript);
  }
  return Arguments;
}

TWin32ProfileStore ProfileStore(const TWin32PlatformOptions& Options) {
  if (Options.IniFile) return TWin32ProfileStore(*Options.IniFile, "");
  return TWin32ProfileStore();
}

}  // namespace

TWin32Platform::TWin32Platform(std::vector<std::string> Arguments,
                               const TWin32PlatformOptions& Options)
    : FFiles(Options.DiscDrive),
      FApplication(ExeName(Options), CoreArguments(Options, std::move(Arguments))),
      FMessageBoxes(FApplication),
      FProfile(ProfileStore(Options)),
      FDesktop(FApplication) {}

TWin32Platform::~TWin32Platform() {
  // Releases still waiting hold windows of the desktop, which goes before the application.
  FApplication.RunDeferredReleases();
}

}  // namespace launcher::backends::win32
