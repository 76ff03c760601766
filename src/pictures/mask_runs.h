#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pictures/bitmap.h"

namespace launcher::pictures {

// The compact form of a pure black-and-white mask: for each row, the columns where it is white,
// as runs [Start, End). A masked copy through it is a row copy of each run, where the pixel mask
// costs a read and a select of every pixel. A mask with any other colour (grey mixes the
// picture bit by bit) has no compact form.
class TMaskRuns {
 public:
  // The runs of Mask, or nothing when a pixel is neither black nor white.
  static std::optional<TMaskRuns> Of(const TBitmap& Mask);

  std::int64_t Width() const { return FWidth; }
  std::int64_t Height() const { return FHeight; }
  // Row Y's runs as Start, End, Start, End, ...
  std::span<const std::int32_t> Row(std::int64_t Y) const {
    const auto Y_ = static_cast<std::size_t>(Y);
    return std::span(FEdges).subspan(FRowStarts[Y_], FRowStarts[Y_ + 1] - FRowStarts[Y_]);
  }

 private:
  std::int64_t FWidth = 0;
  std::int64_t FHeight = 0;
  std::vector<std::int32_t> FEdges;
  std::vector<std::size_t> FRowStarts;  // Height + 1 entries into FEdges
};

}  // namespace launcher::pictures
