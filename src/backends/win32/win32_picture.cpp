/*
 * Keeps a window's pixels in a 32-bit DIB section that code writes directly and GDI draws from.
 * SetArea replaces the surface when the covered area changes, carrying over the shared pixels;
 * Copy puts images into it and Draw paints it to a device context. Areas are in one common
 * coordinate system, so each access subtracts the surface's left and top. Because GDI may queue
 * drawing, GdiFlush comes before the pixels are touched directly.
 */
#include "backends/win32/win32_picture.h"

#include <algorithm>
#include <cstring>

#include "pictures/changed_pixels.h"
#include "pictures/pixel_budget.h"
#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

// A DIB section selected into a memory device context, and the area it covers.
struct TWin32Picture::TSurface {
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Previous = nullptr;  // the context's own bitmap while this one is selected
  std::uint32_t* Bits = nullptr;
  pictures::TRect Area;
  pictures::TPixelReservation Bytes;  // the section's pixels, counted as any bitmap's

  TSurface() = default;
  explicit TSurface(const pictures::TRect& Covered) : Area(Covered) {
    if (Area.Empty()) return;
    // Four bytes a pixel, reserved before the section is created: 100 by 50 pixels count as 20000.
    Bytes = pictures::TPixelReservation(Area.Width() * Area.Height() * 4);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = static_cast<LONG>(Area.Width());
    Info.bmiHeader.biHeight = -static_cast<LONG>(Area.Height());  // rows top down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Memory = nullptr;
    Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Memory, nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    if (Bitmap == nullptr || DC == nullptr || Memory == nullptr) {
      // The destructor does not run when a constructor throws, so whatever was created is freed
      // here.
      Release();
      throw platform::ESystemError("Cannot create the picture of a window");
    }
    Bits = static_cast<std::uint32_t*>(Memory);
    // Zero is black, which is what pixels not yet copied show.
    std::memset(Bits, 0, PixelCount() * sizeof(std::uint32_t));
    Previous = SelectObject(DC, Bitmap);
  }
  ~TSurface() { Release(); }

  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  std::size_t PixelCount() const {
    return static_cast<std::size_t>(Area.Width()) * static_cast<std::size_t>(Area.Height());
  }
  std::uint32_t* Row(std::int64_t Y) {
    // Rows of 32-bit pixels need no padding, so the width is the step: with Top 10 and width 100,
    // row 12 starts at pixel 200.
    return Bits + static_cast<std::size_t>(Y - Area.Top) * static_cast<std::size_t>(Area.Width());
  }

  void Release() {
    if (DC != nullptr) {
      // A bitmap cannot be deleted while selected into a context, so the context gets its own
      // bitmap back first.
      if (Previous != nullptr) SelectObject(DC, Previous);
      DeleteDC(DC);
    }
    if (Bitmap != nullptr) DeleteObject(Bitmap);
    DC = nullptr;
    Bitmap = nullptr;
    Previous = nullptr;
    Bits = nullptr;
  }
};

// Starts with an empty surface, so FSurface can be used without a null check.
TWin32Picture::TWin32Picture() : FSurface(std::make_unique<TSurface>()) {}

TWin32Picture::~TWin32Picture() = default;

const pictures::TRect& TWin32Picture::Area() const { return FSurface->Area; }

bool TWin32Picture::SetArea(const pictures::TRect& Area) {
  // All empty areas become the same one, so going from one to another is no change.
  const pictures::TRect Covered = Area.Empty() ? pictures::TRect{} : Area;
  if (Covered == FSurface->Area) return false;
  // Built while the old surface still stands: if this throws, the picture stays as it was.
  auto Surface = std::make_unique<TSurface>(Covered);
  const pictures::TRect Shared = pictures::Intersect(Covered, FSurface->Area);
  if (!Shared.Empty() && FSurface->Bits != nullptr) {
    GdiFlush();
    const auto Width = static_cast<std::size_t>(Shared.Width());
    for (std::int64_t Y = Shared.Top; Y < Shared.Bottom; ++Y) {
      // Each side counts columns from its own left edge: moving from Left 0 to Left 10, old column
      // 10 lands in new column 0.
      std::memcpy(Surface->Row(Y) + (Shared.Left - Covered.Left),
                  FSurface->Row(Y) + (Shared.Left - FSurface->Area.Left),
                  Width * sizeof(std::uint32_t));
    }
  }
  FSurface = std::move(Surface);
  return true;
}

pictures::TRect TWin32Picture::Copy(const platform::TPixelImage& Image, std::int32_t X,
                                    std::int32_t Y) {
  TSurface& Surface = *FSurface;
  if (Surface.Bits == nullptr) return {};
  // Drawing from the bitmap may still be queued: it must see the pixels it was given.
  GdiFlush();
  // The row step is in bytes here, 400 for a width of 100.
  const pictures::TPixelSurface Target{
      reinterpret_cast<std::uint8_t*>(Surface.Bits),
      static_cast<std::size_t>(Surface.Area.Width()) * sizeof(std::uint32_t), Surface.Area};
  return pictures::CopyChangedPixels(Target, {Image.Pixels, Image.Width, Image.Height, X, Y});
}

void TWin32Picture::Draw(HDC Target, const RECT& Clip) const {
  const TSurface& Surface = *FSurface;
  const pictures::TRect Wanted{Clip.left, Clip.top, Clip.right, Clip.bottom};
  const pictures::TRect Shown = pictures::Intersect(Wanted, Surface.Area);
  // Fills the whole clip if any part lies outside the picture; the blit then covers the part that
  // has pixels.
  if (Shown != Wanted) FillRect(Target, &Clip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (Shown.Empty() || Surface.DC == nullptr) return;
  BitBlt(Target, static_cast<int>(Shown.Left), static_cast<int>(Shown.Top),
         static_cast<int>(Shown.Width()), static_cast<int>(Shown.Height()), Surface.DC,
         static_cast<int>(Shown.Left - Surface.Area.Left),
         static_cast<int>(Shown.Top - Surface.Area.Top), SRCCOPY);
}

}  // namespace launcher::backends::win32
