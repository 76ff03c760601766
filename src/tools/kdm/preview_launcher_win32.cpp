// `kdm preview` on Windows: the desktop launcher, as Launcher.exe runs it, on a disc folder
// shown as a drive of its own.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "backends/win32/folder_drive.h"
#include "backends/win32/win32_platform.h"
#include "backends/win32/windows_api.h"
#include "main/launcher_main.h"
#include "support/large_stack.h"
#include "tools/kdm/preview_console_events.h"
#include "tools/kdm/preview_launcher.h"
#include "tools/kdm/preview_reload_win32.h"
#include "tools/kdm/scratch_folder.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// As Launcher.exe links with: room for the deepest nesting a script can reach, reserved, not
// used.
constexpr std::size_t LauncherStackBytes = std::size_t{64} * 1024 * 1024;

// A path in the system's 8-bit code page, the core's text; nothing when a character has no
// place in it.
std::optional<std::string> CoreText(const std::wstring& Wide) {
  if (Wide.empty()) return std::string();
  const int Length = static_cast<int>(Wide.size());
  BOOL Lossy = FALSE;
  const int Size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), Length, nullptr,
                                       0, nullptr, &Lossy);
  if (Size <= 0 || Lossy) return std::nullopt;
  std::string Text(static_cast<std::size_t>(Size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), Length, Text.data(), Size, nullptr,
                      &Lossy);
  return Text;
}

// The script's path from the disc's root, "sub\menu.kdm".
std::string ScriptOnDrive(const fs::path& Script) {
  std::wstring Wide;
  for (const fs::path& Part : Script.lexically_normal()) {
    if (Part.empty() || Part == ".") continue;
    if (!Wide.empty()) Wide += L'\\';
    Wide += Part.wstring();
  }
  const std::optional<std::string> Text = CoreText(Wide);
  if (!Text || Text->empty()) {
    throw std::runtime_error("The script " + Script.string() +
                             " cannot be named as a Windows path on the disc");
  }
  return *Text;
}

std::string StorageFile(const fs::path& File) {
  const std::optional<std::string> Text = CoreText(File.wstring());
  if (!Text) {
    throw std::runtime_error("The storage file " + File.string() +
                             " cannot be named in the system's code page");
  }
  return *Text;
}

// Names Application to Reload, if any, for as long as it lives: the reload's timer goes before
// the platform that made it, however the launcher ends.
class TServedReload {
 public:
  TServedReload(std::optional<TPolledPreviewReload>& Reload, platform::TApplication& Application)
      : FReload(Reload) {
    if (FReload) FReload->Serve(&Application);
  }
  ~TServedReload() {
    if (FReload) FReload->Serve(nullptr);
  }
  TServedReload(const TServedReload&) = delete;
  TServedReload& operator=(const TServedReload&) = delete;

 private:
  std::optional<TPolledPreviewReload>& FReload;
};

}  // namespace

int RunPreviewLauncher(const TPreviewRequest& Request) {
  if (Request.Inspect)
    throw std::runtime_error("the inspector runs in the Linux preview only for now");
  if (Request.Transcript) {
    throw std::runtime_error("transcripts of a preview are written on Linux only for now");
  }
  backends::win32::TWin32PlatformOptions Options;
  if (Request.Script) Options.DiscScript = ScriptOnDrive(*Request.Script);
  // Trying a menu leaves the Windows folder's storage file as it was.
  std::optional<TScratchFolder> Scratch;
  if (Request.IniFile) {
    Options.IniFile = StorageFile(*Request.IniFile);
  } else {
    Scratch.emplace("kdm-preview-");
    Options.IniFile = StorageFile(Scratch->Path() / "Zelk_Run.ini");
  }
  backends::win32::TFolderDrive Drive(Request.DiscFolder.wstring());
  Options.DiscDrive = Drive.Letter();
  TPreviewConsoleEvents Console(Drive, Scratch ? std::optional(Scratch->Path()) : std::nullopt);
  std::optional<TPolledPreviewReload> Reload;
  if (Request.Reload) Reload.emplace(Request.DiscFolder);
  int ExitCode = 0;
  support::RunWithStack(LauncherStackBytes, [&] {
    Console.ServeThisThread();
    // Each run is a new launcher on the same drive and storage file: a reload closes every
    // window of the last one (with its platform) and starts the script from its start sequence.
    while (!Console.Ended()) {
      {
        backends::win32::TWin32Platform Platform({}, Options);
        const TServedReload Served(Reload, Platform.Application());
        ExitCode = main::RunLauncher(Platform, {.DecodePicturesAhead = true});
      }
      if (!Reload || !Reload->TakeRequest()) break;
    }
  });
  return ExitCode;
}

}  // namespace launcher::tools
