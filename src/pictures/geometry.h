#pragma once

#include <algorithm>
#include <cstdint>

namespace launcher::pictures {

// A point in pixels. Coordinates are 64-bit so that sums of 32-bit positions never overflow.
struct TPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle in pixels, right and bottom exclusive: (x, y) lies inside when
// Left <= x < Right and Top <= y < Bottom. A rectangle whose width or height is 0 or less is
// empty.
struct TRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;

  static constexpr TRect FromSize(std::int64_t Left, std::int64_t Top, std::int64_t Width,
                                  std::int64_t Height) {
    return TRect{Left, Top, Left + Width, Top + Height};
  }

  constexpr std::int64_t Width() const { return Right - Left; }
  constexpr std::int64_t Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(std::int64_t X, std::int64_t Y) const {
    return Left <= X && X < Right && Top <= Y && Y < Bottom;
  }
  constexpr TRect Offset(std::int64_t DX, std::int64_t DY) const {
    return TRect{Left + DX, Top + DY, Right + DX, Bottom + DY};
  }

  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Intersect(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}

// The nearest-pixel mapping of every scaled copy and of the hit test on stretched sprites:
// offset Offset (0 <= Offset < DestinationLength) of a destination span of DestinationLength
// pixels shows source pixel trunc(SourceLength / DestinationLength * Offset) of a span of
// SourceLength pixels. Drawing and hit testing share it, so what is hit is what is seen.
inline std::int64_t ScaleOffset(std::int64_t Offset, std::int64_t SourceLength,
                                std::int64_t DestinationLength) {
  if (DestinationLength == 0 || SourceLength == DestinationLength) return Offset;
  const double Scaled = static_cast<double>(SourceLength) / static_cast<double>(DestinationLength) *
                        static_cast<double>(Offset);
  return static_cast<std::int64_t>(Scaled);
}

}  // namespace launcher::pictures
