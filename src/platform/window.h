#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/input.h"
#include "platform/pixel_image.h"
#include "platform/window_contents.h"

namespace launcher::platform {

// What a top-level window reports to the core object that owns it. Coordinates of mouse
// input are relative to the window's top-left corner. While a button pressed on the window is
// held, the window keeps the capture: it gets every move and the release, wherever the pointer
// is, until the release or until the core lets the capture go.
class TWindowEvents {
 public:
  virtual ~TWindowEvents() = default;

  virtual void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) = 0;
  virtual void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) = 0;
  // The window system moved the window (a system move): its new top-left corner on the screen.
  virtual void Moved(std::int32_t Left, std::int32_t Top) = 0;
  // What the window shows and what lies under (X, Y), for an inspector. It changes nothing
  // that a script sees: no procedure runs, no event is recorded. A receiver with nothing to
  // show, as a test's, gives an empty inspection.
  virtual TWindowInspection Inspect(std::int32_t /*X*/, std::int32_t /*Y*/) const { return {}; }
};

// A borderless top-level window of the platform. The core keeps its own record of the bounds
// and the shown state; the platform window carries them out. Nothing here calls back into the
// core synchronously except BeginSystemMove, which runs a nested loop.
class TPlatformWindow {
 public:
  virtual ~TPlatformWindow() = default;

  // The outer rectangle in screen coordinates. Width and height may be 0 or negative, which
  // shows nothing.
  virtual void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                         std::int32_t Height) = 0;
  // Shows the window on top of the other windows of its layer (stay-on-top or normal).
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() = 0;
  // A disabled window takes no mouse input.
  virtual void SetEnabled(bool Value) = 0;
  // A stay-on-top window lies above every normal window.
  virtual void SetStayOnTop(bool Value) = 0;
  // The window's shape: a region payload in the Windows RGNDATA layout (a header and its
  // rectangles, in window coordinates); the window shows and takes input only inside their
  // union. An empty payload, or one the platform rejects, leaves the whole rectangle. A shown
  // window is repainted with its new shape.
  virtual void SetRegion(std::span<const std::uint8_t> Payload) = 0;
  // Puts Image on the window with its top-left corner at (X, Y) in window coordinates; it
  // stays there until painted over.
  virtual void Paint(const TPixelImage& Image, std::int32_t X, std::int32_t Y) = 0;
  virtual void SetCursor(TCursorShape Shape) = 0;
  // Ends the capture of a held button.
  virtual void ReleaseCapture() = 0;
  // The window follows the pointer while the button is held, in a nested loop that returns
  // when it is released; Moved reports each new position.
  virtual void BeginSystemMove() = 0;
  // The core has disposed of the window: it vanishes now; the object goes with its owner.
  virtual void Release() = 0;
};

// The screen and its top-level windows.
class TDesktop {
 public:
  virtual ~TDesktop() = default;

  virtual std::int32_t ScreenWidth() const = 0;
  virtual std::int32_t ScreenHeight() const = 0;
  // The pointer's position in screen coordinates; false when it cannot be read.
  virtual bool PointerPosition(std::int32_t& X, std::int32_t& Y) const = 0;

  // A new, hidden window at 0, 0 of size 0 x 0. Name identifies it in diagnostics. Events
  // must outlive the window.
  virtual std::unique_ptr<TPlatformWindow> CreateWindow(const std::string& Name,
                                                        TWindowEvents& Events) = 0;
};

}  // namespace launcher::platform
