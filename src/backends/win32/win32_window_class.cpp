#include "backends/win32/win32_window_class.h"

#include <string>

#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

void EnsureWindowClass(const char* Name, WNDPROC Procedure, UINT Style) {
  WNDCLASSEXA Class{};
  Class.cbSize = sizeof(Class);
  if (GetClassInfoExA(ModuleInstance(), Name, &Class) != FALSE) return;
  Class = WNDCLASSEXA{};
  Class.cbSize = sizeof(Class);
  Class.style = Style;
  Class.lpfnWndProc = Procedure;
  Class.hInstance = ModuleInstance();
  // Each window sets its pointer and paints every pixel itself.
  Class.hCursor = nullptr;
  Class.hbrBackground = nullptr;
  Class.lpszClassName = Name;
  if (RegisterClassExA(&Class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw platform::ESystemError(std::string("Cannot register the window class ") + Name);
  }
}

void TWindowDestroyer::operator()(HWND Window) const {
  // The object has gone already: nothing the destruction sends may reach it.
  SetWindowObject(Window, nullptr);
  DestroyWindow(Window);
}

void SetWindowObject(HWND Window, void* Object) {
  SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Object));
}

}  // namespace launcher::backends::win32
