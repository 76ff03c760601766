#pragma once

#include <memory>
#include <type_traits>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// The module that owns the backend's windows and window classes: the program itself.
HINSTANCE ModuleInstance();

// Registers the window class Name with the window procedure Procedure and the class styles
// Style, unless the process has it already. Window classes are the process's own: every window
// of the class shares the registration, which lasts as long as the program. Throws
// ESystemError when the class cannot be registered.
void EnsureWindowClass(const char* Name, WNDPROC Procedure, UINT Style);

struct TWindowDestroyer {
  void operator()(HWND Window) const;
};
// A window the backend has created and destroys when the owner goes.
using TOwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

// The object a window procedure serves: kept in the window's user data, null once the object
// has let the window go.
template <typename T>
T* WindowObject(HWND Window) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
}
void SetWindowObject(HWND Window, void* Object);

}  // namespace launcher::backends::win32
