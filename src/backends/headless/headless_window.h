#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/headless/painted_canvas.h"
#include "pictures/geometry.h"
#include "platform/window.h"

namespace launcher::backends::headless {

class THeadlessDesktop;

// A window of the virtual screen. It keeps its bounds, state, shape and painted pixels for
// the desktop's hit test and screen renders, and writes a transcript line when it is shown,
// hidden, shaped or released, and when its pointer shape changes. A released window is out of the
// z-order and ignores every call.
class THeadlessWindow final : public platform::TPlatformWindow {
 public:
  THeadlessWindow(THeadlessDesktop& Desktop, std::string Name, platform::TWindowEvents& Events);
  ~THeadlessWindow() override;

  THeadlessWindow(const THeadlessWindow&) = delete;
  THeadlessWindow& operator=(const THeadlessWindow&) = delete;

  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                 std::int32_t Height) override;
  void Show() override;
  void Hide() override;
  void BringToFront() override;
  void SetEnabled(bool Value) override;
  void SetStayOnTop(bool Value) override;
  void SetRegion(std::span<const std::uint8_t> Payload) override;
  void Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) override;
  // A change of the pointer shape over the window is written down (busy while the launcher
  // starts a program).
  void SetCursor(platform::TCursorShape Shape) override;
  void ReleaseCapture() override;
  void BeginSystemMove() override;
  void Release() override;

  const std::string& Name() const { return FName; }
  platform::TWindowEvents& Events() { return FEvents; }
  std::int32_t Left() const { return FLeft; }
  std::int32_t Top() const { return FTop; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  // The outer rectangle on the screen.
  pictures::TRect Bounds() const { return pictures::TRect::FromSize(FLeft, FTop, FWidth, FHeight); }
  bool Shown() const { return FShown; }
  bool Enabled() const { return FEnabled; }
  bool StayOnTop() const { return FStayOnTop; }
  bool Released() const { return FReleased; }
  // Grows each time the window goes on top of its layer.
  std::uint64_t RaiseOrder() const { return FRaiseOrder; }
  // The shape's rectangles in window coordinates; none: the whole rectangle.
  const std::optional<std::vector<pictures::TRect>>& Region() const { return FRegion; }
  const TPaintedCanvas& Canvas() const { return FCanvas; }

  // Shown and the screen point lies inside the bounds and the shape.
  bool Contains(std::int64_t X, std::int64_t Y) const;
  // A system move put the window here.
  void MoveTo(std::int32_t Left, std::int32_t Top);

 private:
  void WriteLine(const char* Op, std::optional<std::size_t> Rects = std::nullopt);

  THeadlessDesktop& FDesktop;
  std::string FName;
  platform::TWindowEvents& FEvents;
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool FShown = false;
  bool FEnabled = true;
  bool FStayOnTop = false;
  bool FReleased = false;
  std::uint64_t FRaiseOrder = 0;
  std::optional<std::vector<pictures::TRect>> FRegion;
  platform::TCursorShape FCursor = platform::TCursorShape::Default;
  TPaintedCanvas FCanvas;
};

}  // namespace launcher::backends::headless
