#pragma once

#include <cstdint>
#include <memory>

#include "backends/win32/windows_api.h"
#include "pictures/geometry.h"
#include "platform/window.h"

namespace launcher::backends::win32 {

// What a window shows: the pixels of one rectangle of it (in window coordinates), in a 32-bit
// top-down DIB section, which holds the core's 0x00RRGGBB pixels as they are. A window keeps
// only the part of itself that lies on the screen, so that a window far larger than the screen
// costs what can be seen.
class TWin32Picture {
 public:
  TWin32Picture();
  ~TWin32Picture();

  TWin32Picture(const TWin32Picture&) = delete;
  TWin32Picture& operator=(const TWin32Picture&) = delete;

  const pictures::TRect& Area() const;
  // Covers Area from now on, keeping the pixels of the part the old and the new area share;
  // the rest is black. False when it covered Area already. Throws ESystemError when the
  // system has no bitmap of that size to give.
  bool SetArea(const pictures::TRect& Area);
  // Puts Image with its top-left corner at (X, Y) into the part of the area it covers; the
  // rectangle of the pixels that changed, empty when none did.
  pictures::TRect Copy(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y);
  // Draws the part Clip of the window onto Target, a device context whose origin is the
  // window's top-left corner; what lies outside the area is black.
  void Draw(HDC Target, const RECT& Clip) const;

 private:
  struct TSurface;

  std::unique_ptr<TSurface> FSurface;
};

}  // namespace launcher::backends::win32
