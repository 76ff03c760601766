/*
 * Answers questions about the screen and the pointer straight from the system, and creates the
 * script windows. The caller owns each window, while FWindows keeps only a bare pointer to it, so
 * that the modal listener can reach the windows; Forget takes a pointer out again.
 */
#include "backends/win32/win32_desktop.h"

#include <algorithm>

#include "backends/win32/win32_application.h"
#include "backends/win32/win32_window.h"
#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

TWin32Desktop::TWin32Desktop(TWin32Application& Application) : FApplication(Application) {
  // A message box opens or closes: the windows take input again, or stop.
  FApplication.SetModalListener([this] {
    for (TWin32Window* Window : FWindows) Window->ApplyEnabled();
  });
}

// The listener captures this object, so it must be gone before FWindows is.
TWin32Desktop::~TWin32Desktop() { FApplication.SetModalListener({}); }

std::int32_t TWin32Desktop::ScreenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }

std::int32_t TWin32Desktop::ScreenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

bool TWin32Desktop::PointerPosition(std::int32_t& X, std::int32_t& Y) const {
  POINT Pointer{};
  if (GetCursorPos(&Pointer) == FALSE) return false;
  X = Pointer.x;
  Y = Pointer.y;
  return true;
}

std::unique_ptr<platform::TPlatformWindow> TWin32Desktop::CreateWindow(
    const std::string& Name, platform::TWindowEvents& Events) {
  auto Window = std::make_unique<TWin32Window>(*this, FApplication, Name, Events);
  // Listed only once fully constructed: a constructor that throws leaves no dangling pointer
  // behind.
  FWindows.push_back(Window.get());
  return Window;
}

pictures::TRect TWin32Desktop::VirtualScreen() const {
  return pictures::TRect::FromSize(
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// Must run before the window's memory goes; a window that is not listed changes nothing.
void TWin32Desktop::Forget(TWin32Window& Window) { std::erase(FWindows, &Window); }

}  // namespace launcher::backends::win32
