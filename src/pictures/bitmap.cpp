#include "pictures/bitmap.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

#include "pictures/four_pixels.h"
#include "pictures/picture_limits.h"

namespace launcher::pictures {

TBitmap::TBitmap(std::int64_t Width, std::int64_t Height, TPixel Fill) {
  SetSize(Width, Height, Fill);
}

TBitmap TBitmap::Unfilled(std::int64_t Width, std::int64_t Height) {
  TBitmap Bitmap;
  Width = std::max<std::int64_t>(Width, 0);
  Height = std::max<std::int64_t>(Height, 0);
  Bitmap.FWidth = Width;
  Bitmap.FHeight = Height;
  if (Width == 0 || Height == 0) return Bitmap;
  CheckBitmapSize(Width, Height);
  Bitmap.FPixels.resize(static_cast<std::size_t>(Width * Height));
  return Bitmap;
}

void TBitmap::SetSize(std::int64_t Width, std::int64_t Height, TPixel Fill) {
  Width = std::max<std::int64_t>(Width, 0);
  Height = std::max<std::int64_t>(Height, 0);
  if (Width == 0 || Height == 0) {
    // An empty bitmap keeps its other dimension, as a strip of no cells keeps its height.
    FPixels.clear();
    FPixels.shrink_to_fit();
    FWidth = Width;
    FHeight = Height;
    return;
  }
  if (Width == FWidth && Height == FHeight) return;
  CheckBitmapSize(Width, Height);
  std::vector<TPixel, TPixelAllocator<TPixel>> Resized(static_cast<std::size_t>(Width * Height),
                                                       Fill);
  const std::int64_t KeptWidth = std::min(Width, FWidth);
  const std::int64_t KeptHeight = std::min(Height, FHeight);
  for (std::int64_t Y = 0; KeptWidth > 0 && Y < KeptHeight; ++Y) {
    const TPixel* From = Row(Y);
    std::copy(From, From + KeptWidth, Resized.begin() + static_cast<std::ptrdiff_t>(Y * Width));
  }
  FPixels = std::move(Resized);
  FWidth = Width;
  FHeight = Height;
}

void TBitmap::SetSizeUnfilled(std::int64_t Width, std::int64_t Height) {
  if (std::max<std::int64_t>(Width, 0) == FWidth && std::max<std::int64_t>(Height, 0) == FHeight)
    return;
  // The old pixels go first, so that both sets never count against the budget together.
  FPixels.clear();
  FPixels.shrink_to_fit();
  *this = Unfilled(Width, Height);
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// From this size on memset stores past the caches, as a fill larger than them evicts what they
// hold and gains nothing by going through them.
constexpr std::size_t StreamedFillBytes = std::size_t{4} * 1024 * 1024;

__attribute__((target("sse2"))) void StreamPixels(TPixel* To, std::size_t Count, TPixel Value) {
  std::size_t I = 0;
  for (; I < Count && reinterpret_cast<std::uintptr_t>(To + I) % 16 != 0; ++I) To[I] = Value;
  const __m128i Four = _mm_set1_epi32(static_cast<int>(Value));
  for (; I + 4 <= Count; I += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(To + I), Four);
  for (; I < Count; ++I) To[I] = Value;
  _mm_sfence();
}
#endif

// Count pixels of Value from To on: a memset where every byte of Value is the same (black), else
// aligned stores of 16 bytes at a time.
void FillPixels(TPixel* To, std::size_t Count, TPixel Value) {
  if ((Value & 0xFF) * 0x01010101u == Value) {
    std::memset(To, static_cast<int>(Value & 0xFF), Count * sizeof(TPixel));
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (Count * sizeof(TPixel) >= StreamedFillBytes) {
    StreamPixels(To, Count, Value);
    return;
  }
  // The string store, which the processor runs at memset's speed (memset's own way for runs
  // that fit the caches), where a loop of vector stores reaches two thirds of it.
  asm volatile("rep stosl" : "+D"(To), "+c"(Count) : "a"(Value) : "memory");
  return;
#endif
  const TFourPixels Four = {Value, Value, Value, Value};
  std::size_t I = 0;
  for (; I < Count && reinterpret_cast<std::uintptr_t>(To + I) % sizeof(TFourPixels) != 0; ++I)
    To[I] = Value;
  for (; I + 4 <= Count; I += 4) StoreFour(To + I, Four);
  for (; I < Count; ++I) To[I] = Value;
}

}  // namespace

void TBitmap::Fill(const TRect& Rect, TPixel Value) {
  const TRect Area = Intersect(Rect, Bounds());
  if (Area.Empty()) return;
  if (Area.Width() == FWidth) {
    // Whole rows lie one after the other: one run.
    FillPixels(Row(Area.Top), static_cast<std::size_t>(Area.Width() * Area.Height()), Value);
    return;
  }
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y)
    FillPixels(Row(Y) + Area.Left, static_cast<std::size_t>(Area.Width()), Value);
}

}  // namespace launcher::pictures
