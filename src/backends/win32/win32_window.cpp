#include "backends/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <limits>

#include "backends/win32/win32_application.h"
#include "backends/win32/win32_desktop.h"
#include "platform/named_mutex.h"
#include "shapes/region_payload.h"

namespace launcher::backends::win32 {

namespace {

constexpr const char* WindowClass = "LauncherWindow";
// The system command of a move by the caption with the mouse.
constexpr WPARAM MoveByCaption = 0xF012;

LPCSTR CursorResource(platform::TCursorShape Shape) {
  switch (Shape) {
    case platform::TCursorShape::Busy:
      return IDC_WAIT;
    case platform::TCursorShape::SizeNESW:
      return IDC_SIZENESW;
    case platform::TCursorShape::SizeNS:
      return IDC_SIZENS;
    case platform::TCursorShape::SizeNWSE:
      return IDC_SIZENWSE;
    case platform::TCursorShape::SizeWE:
      return IDC_SIZEWE;
    case platform::TCursorShape::Default:
    case platform::TCursorShape::Arrow:
      break;
  }
  return IDC_ARROW;
}

constexpr WPARAM AnyButtonHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// The modifiers and buttons a mouse message says were held; the Alt key, which it does not
// carry, as the thread's keyboard state has it for this message.
platform::TShiftState ShiftState(WPARAM Keys) {
  platform::TShiftState Shift = 0;
  if ((Keys & MK_SHIFT) != 0) Shift |= platform::ssShift;
  if ((Keys & MK_CONTROL) != 0) Shift |= platform::ssCtrl;
  if ((Keys & MK_LBUTTON) != 0) Shift |= platform::ssLeft;
  if ((Keys & MK_RBUTTON) != 0) Shift |= platform::ssRight;
  if ((Keys & MK_MBUTTON) != 0) Shift |= platform::ssMiddle;
  if (GetKeyState(VK_MENU) < 0) Shift |= platform::ssAlt;
  return Shift;
}

// A size the system takes: at least 0.
int SystemSize(std::int32_t Value) { return std::max(Value, std::int32_t{0}); }

}  // namespace

TWin32Window::TWin32Window(TWin32Desktop& Desktop, TWin32Application& Application, std::string Name,
                           platform::TWindowEvents& Events)
    : FDesktop(Desktop), FApplication(Application), FName(std::move(Name)), FEvents(Events) {
  EnsureWindowClass(WindowClass, &WindowProcedure, CS_DBLCLKS);
  // Owned by the application window: no task-bar entry of its own. The name tells the windows
  // apart for tools that list them.
  HWND Window = CreateWindowExA(0, WindowClass, FName.c_str(), WS_POPUP, 0, 0, 0, 0,
                                FApplication.Window(), nullptr, ModuleInstance(), nullptr);
  if (Window == nullptr) throw platform::ESystemError("Cannot create the window " + FName);
  FHandle.reset(Window);
  SetWindowObject(Window, this);
  ApplyEnabled();
}

TWin32Window::~TWin32Window() {
  if (FHandle) Release();
}

// Bounds.

void TWin32Window::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                             std::int32_t Height) {
  if (!FHandle) return;
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  // The picture first: the system may ask for the new part to be painted at once.
  UpdateArea();
  Place(nullptr, Left, Top, SystemSize(Width), SystemSize(Height),
        SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

void TWin32Window::Place(HWND InsertAfter, int Left, int Top, int Width, int Height, UINT Flags) {
  FPlacing = true;
  SetWindowPos(FHandle.get(), InsertAfter, Left, Top, Width, Height, Flags);
  FPlacing = false;
}

void TWin32Window::UpdateArea() {
  const auto Outer =
      pictures::TRect::FromSize(FLeft, FTop, SystemSize(FWidth), SystemSize(FHeight));
  const pictures::TRect Visible = pictures::Intersect(Outer, FDesktop.VirtualScreen());
  FPicture.SetArea(Visible.Empty() ? pictures::TRect{} : Visible.Offset(-FLeft, -FTop));
}

// Showing and stacking.

void TWin32Window::Show() {
  if (!FHandle) return;
  FShown = true;
  HoldTaskBarEntry(true);
  UINT Flags = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  // An open message box keeps the activation; so does a window that takes no input.
  if (FApplication.Modal() || !FEnabled) Flags |= SWP_NOACTIVATE;
  Place(FStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, Flags);
}

void TWin32Window::Hide() {
  if (!FHandle || !FShown) return;
  FShown = false;
  ShowWindow(FHandle.get(), SW_HIDE);
  HoldTaskBarEntry(false);
}

void TWin32Window::BringToFront() {
  if (!FHandle) return;
  Place(FStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Window::SetStayOnTop(bool Value) {
  if (!FHandle || Value == FStayOnTop) return;
  FStayOnTop = Value;
  // On top of its new layer.
  Place(Value ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Window::HoldTaskBarEntry(bool Value) {
  if (Value == FHoldsTaskBarEntry) return;
  FHoldsTaskBarEntry = Value;
  if (Value) {
    FApplication.HoldTaskBarEntry();
  } else {
    FApplication.DropTaskBarEntry();
  }
}

// Input state.

void TWin32Window::SetEnabled(bool Value) {
  if (!FHandle) return;
  FEnabled = Value;
  ApplyEnabled();
}

void TWin32Window::ApplyEnabled() {
  if (!FHandle) return;
  HWND Window = FHandle.get();
  if (FApplication.Modal() && FApplication.ModalOwner() == Window) {
    // The open box keeps its owner disabled and gives it back enabled, so that the activation
    // returns to it; only the core may disable it meanwhile.
    if (!FEnabled) EnableWindow(Window, FALSE);
    return;
  }
  // A window disabled while it holds the capture loses it (the system cancels its mode).
  EnableWindow(Window, FEnabled && !FApplication.Modal() ? TRUE : FALSE);
}

void TWin32Window::ReleaseCapture() {
  if (FHandle && GetCapture() == FHandle.get()) ::ReleaseCapture();
}

void TWin32Window::BeginSystemMove() {
  if (!FHandle) return;
  HWND Window = FHandle.get();
  ReleaseCapture();
  // The system's loop follows the pointer until the primary button goes up: without the
  // button held there is nothing to follow.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  POINT Pointer{};
  GetCursorPos(&Pointer);
  // Runs the move loop; the window may be gone when it returns.
  SendMessageA(Window, WM_SYSCOMMAND, MoveByCaption, MAKELPARAM(Pointer.x, Pointer.y));
}

void TWin32Window::SetCursor(platform::TCursorShape Shape) {
  if (!FHandle) return;
  FCursor = Shape;
  HWND Window = FHandle.get();
  POINT Pointer{};
  // The system asks for the shape only when the pointer moves: a change shows at once.
  if (GetCapture() == Window ||
      (GetCursorPos(&Pointer) != FALSE && WindowFromPoint(Pointer) == Window)) {
    ApplyCursor();
  }
}

void TWin32Window::ApplyCursor() { ::SetCursor(LoadCursorA(nullptr, CursorResource(FCursor))); }

// Shape and pixels.

void TWin32Window::SetRegion(std::span<const std::uint8_t> Payload) {
  if (!FHandle) return;
  HRGN Region = nullptr;
  // The payload is checked before the system reads it: its counts must fit what is there.
  if (!Payload.empty() && Payload.size() <= std::numeric_limits<DWORD>::max() &&
      shapes::ReadRegionPayload(Payload)) {
    Region = ExtCreateRegion(nullptr, static_cast<DWORD>(Payload.size()),
                             reinterpret_cast<const RGNDATA*>(Payload.data()));
  }
  // The system owns the region once it is the window's.
  if (SetWindowRgn(FHandle.get(), Region, FShown ? TRUE : FALSE) == 0 && Region != nullptr) {
    DeleteObject(Region);
  }
}

void TWin32Window::Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) {
  if (!FHandle) return;
  const pictures::TRect Changed = FPicture.Copy(Image, X, Y);
  // A hidden window shows its picture when it is shown.
  if (Changed.Empty() || !FShown) return;
  HWND Window = FHandle.get();
  HDC DC = GetDC(Window);
  if (DC == nullptr) {
    InvalidateRect(Window, nullptr, FALSE);
    return;
  }
  const RECT Clip{static_cast<LONG>(Changed.Left), static_cast<LONG>(Changed.Top),
                  static_cast<LONG>(Changed.Right), static_cast<LONG>(Changed.Bottom)};
  FPicture.Draw(DC, Clip);
  ReleaseDC(Window, DC);
}

void TWin32Window::PaintRequested() {
  HWND Window = FHandle.get();
  PAINTSTRUCT Request{};
  HDC DC = BeginPaint(Window, &Request);
  if (DC != nullptr) FPicture.Draw(DC, Request.rcPaint);
  EndPaint(Window, &Request);
}

// Messages. Each handler that calls the core does so last.

LRESULT CALLBACK TWin32Window::WindowProcedure(HWND Window, UINT Message, WPARAM WParam,
                                               LPARAM LParam) noexcept {
  TWin32Window* Self = WindowObject<TWin32Window>(Window);
  if (Self == nullptr) return DefWindowProcA(Window, Message, WParam, LParam);
  return Self->Dispatch(Window, Message, WParam, LParam);
}

LRESULT TWin32Window::Dispatch(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Pressed(platform::TMouseButton::Left, WParam, LParam, Message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      Pressed(platform::TMouseButton::Right, WParam, LParam, Message == WM_RBUTTONDBLCLK);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      Pressed(platform::TMouseButton::Middle, WParam, LParam, Message == WM_MBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      ButtonReleased(platform::TMouseButton::Left, WParam, LParam);
      return 0;
    case WM_RBUTTONUP:
      ButtonReleased(platform::TMouseButton::Right, WParam, LParam);
      return 0;
    case WM_MBUTTONUP:
      ButtonReleased(platform::TMouseButton::Middle, WParam, LParam);
      return 0;
    case WM_MOUSEMOVE:
      PointerMoved(WParam, LParam);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(LParam) != HTCLIENT) break;
      ApplyCursor();
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      PositionChanged(*reinterpret_cast<const WINDOWPOS*>(LParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers every pixel
    case WM_PAINT:
      PaintRequested();
      return 0;
    case WM_CLOSE:
      return 0;  // a window of the launcher is closed by the launcher alone
    default:
      break;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

void TWin32Window::Pressed(platform::TMouseButton Button, WPARAM WParam, LPARAM LParam,
                           bool Double) {
  HWND Window = FHandle.get();
  if (GetCapture() != Window) SetCapture(Window);
  platform::TShiftState Shift = ShiftState(WParam) | platform::ButtonShiftState(Button);
  // The second press of a double click comes as the double-click message.
  if (Double) Shift |= platform::ssDouble;
  const int X = GET_X_LPARAM(LParam);
  const int Y = GET_Y_LPARAM(LParam);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler(
      [&Events, Button, Shift, X, Y] { Events.MouseDown(Button, Shift, X, Y); });
}

void TWin32Window::ButtonReleased(platform::TMouseButton Button, WPARAM WParam, LPARAM LParam) {
  // The last release ends the capture, and still goes to the window that held it.
  HWND Window = FHandle.get();
  if ((WParam & AnyButtonHeld) == 0 && GetCapture() == Window) ::ReleaseCapture();
  const auto Shift =
      static_cast<platform::TShiftState>(ShiftState(WParam) & ~platform::ButtonShiftState(Button));
  const int X = GET_X_LPARAM(LParam);
  const int Y = GET_Y_LPARAM(LParam);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler([&Events, Button, Shift, X, Y] { Events.MouseUp(Button, Shift, X, Y); });
}

void TWin32Window::PointerMoved(WPARAM WParam, LPARAM LParam) {
  const platform::TShiftState Shift = ShiftState(WParam);
  const int X = GET_X_LPARAM(LParam);
  const int Y = GET_Y_LPARAM(LParam);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler([&Events, Shift, X, Y] { Events.MouseMove(Shift, X, Y); });
}

void TWin32Window::PositionChanged(const WINDOWPOS& Position) {
  // The window's own placing is the core's; only the system's moves are news to it.
  if (FPlacing || (Position.flags & SWP_NOMOVE) != 0) return;
  if (Position.x == FLeft && Position.y == FTop) return;
  FLeft = Position.x;
  FTop = Position.y;
  const std::int32_t Left = FLeft;
  const std::int32_t Top = FTop;
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler([this, &Events, Left, Top] {
    UpdateArea();
    Events.Moved(Left, Top);
  });
}

// Release.

void TWin32Window::Release() {
  if (!FHandle) return;
  FShown = false;
  FDesktop.Forget(*this);
  FHandle.reset();
  HoldTaskBarEntry(false);
  FPicture.SetArea({});
}

}  // namespace launcher::backends::win32
