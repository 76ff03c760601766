// The Windows Launcher: the portable program entry on the Win32 backend. A GUI program: with
// no console to print to, a failure to start is shown in an error box.
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "backends/win32/win32_platform.h"
#include "backends/win32/windows_api.h"
#include "main/launcher_main.h"
#include "main/launcher_version.h"

namespace {

// A GUI program has no console of its own, so the version goes where whoever asked can see it:
// to the standard output the caller redirected (a pipe, a file), else to the console of the
// command prompt that started it; started from Explorer, with neither, it is shown in a box.
void ShowVersion(const std::string& Text) {
  const std::string Line = Text + "\r\n";
  HANDLE Out = GetStdHandle(STD_OUTPUT_HANDLE);
  bool Opened = false;
  if ((Out == nullptr || Out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    Out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    Opened = Out != INVALID_HANDLE_VALUE;
  }
  DWORD Written = 0;
  const bool Wrote =
      Out != nullptr && Out != INVALID_HANDLE_VALUE &&
      WriteFile(Out, Line.data(), static_cast<DWORD>(Line.size()), &Written, nullptr) &&
      Written == Line.size();
  if (Opened) CloseHandle(Out);
  if (!Wrote) MessageBoxA(nullptr, Text.c_str(), "Launcher", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int main() {
  // The C runtime's split of the command line, in the system's 8-bit code page.
  const std::vector<std::string> Arguments(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
  if (launcher::main::AsksForVersion(Arguments)) {
    ShowVersion(launcher::main::LauncherVersionText());
    return 0;
  }
  try {
    launcher::backends::win32::TWin32Platform Platform(Arguments);
    return launcher::main::RunLauncher(Platform, {.DecodePicturesAhead = true});
  } catch (const std::exception& Failure) {
    MessageBoxA(nullptr, Failure.what(), "Launcher", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
  }
}
