// The Windows Launcher: the portable program entry on the Win32 backend. A GUI program: with
// no console to print to, a failure to start is shown in an error box.
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "backends/win32/win32_platform.h"
#include "backends/win32/windows_api.h"
#include "main/launcher_main.h"

int main() {
  // The C runtime's split of the command line, in the system's 8-bit code page.
  const std::vector<std::string> Arguments(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
  try {
    launcher::backends::win32::TWin32Platform Platform(Arguments);
    return launcher::main::RunLauncher(Platform);
  } catch (const std::exception& Failure) {
    MessageBoxA(nullptr, Failure.what(), "Launcher", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
  }
}
