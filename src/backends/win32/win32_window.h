#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "backends/win32/win32_picture.h"
#include "backends/win32/win32_window_class.h"
#include "backends/win32/windows_api.h"
#include "pictures/geometry.h"
#include "platform/window.h"

namespace launcher::backends::win32 {

class TWin32Application;
class TWin32Desktop;

// A borderless pop-up window (WS_POPUP, double clicks on), owned by the application window.
//
// Its picture covers the part of it that lies on the screen and paints it, at once and again
// whenever the system asks. Mouse input runs through the application's handler wrapper, in
// window coordinates; a press takes the mouse capture until the last button is released, so
// the window gets every move and the release wherever the pointer goes. The window's own
// placing reports nothing; a move the system makes (its move loop) reports Moved.
//
// The window may be released, or destroyed, by the core while one of its own messages runs:
// nothing of it is touched once the core has been called.
class TWin32Window final : public platform::TPlatformWindow {
 public:
  // Throws ESystemError when the system window cannot be created.
  TWin32Window(TWin32Desktop& Desktop, TWin32Application& Application, std::string Name,
               platform::TWindowEvents& Events);
  ~TWin32Window() override;

  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                 std::int32_t Height) override;
  // Shows the window on top of its layer and activates it, unless a message box is open.
  void Show() override;
  void Hide() override;
  // Raises the window without activating it.
  void BringToFront() override;
  void SetEnabled(bool Value) override;
  void SetStayOnTop(bool Value) override;
  void SetRegion(std::span<const std::uint8_t> Payload) override;
  void Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) override;
  // The shape shows at once when the pointer is over the window.
  void SetCursor(platform::TCursorShape Shape) override;
  void ReleaseCapture() override;
  // Hands the window to the system's move loop while the primary button is held.
  void BeginSystemMove() override;
  void Release() override;

  const std::string& Name() const { return FName; }
  // The system window; null once released.
  HWND Handle() const { return FHandle.get(); }
  // Makes the system window take input or not, as the core and the modal state say.
  void ApplyEnabled();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam,
                                          LPARAM LParam) noexcept;
  LRESULT Dispatch(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

  void Pressed(platform::TMouseButton Button, WPARAM WParam, LPARAM LParam, bool Double);
  void ButtonReleased(platform::TMouseButton Button, WPARAM WParam, LPARAM LParam);
  void PointerMoved(WPARAM WParam, LPARAM LParam);
  void PositionChanged(const WINDOWPOS& Position);
  void PaintRequested();
  void ApplyCursor();
  // Places the system window; Flags as SetWindowPos takes them. Reports nothing.
  void Place(HWND InsertAfter, int Left, int Top, int Width, int Height, UINT Flags);
  // The picture covers the part of the window that is on the screen now.
  void UpdateArea();
  void HoldTaskBarEntry(bool Value);

  TWin32Desktop& FDesktop;
  TWin32Application& FApplication;
  std::string FName;
  platform::TWindowEvents& FEvents;
  TOwnedWindow FHandle;
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool FShown = false;
  bool FEnabled = true;
  bool FStayOnTop = false;
  bool FPlacing = false;  // the window's own SetWindowPos runs
  bool FHoldsTaskBarEntry = false;
  platform::TCursorShape FCursor = platform::TCursorShape::Default;
  TWin32Picture FPicture;
};

}  // namespace launcher::backends::win32
