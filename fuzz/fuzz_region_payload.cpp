// A region payload (the RGNDATA block inside a region record), read as the windows of the
// platforms without native regions read it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shapes/region_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::shapes;
  const auto Rects = ReadRegionPayload(std::span<const std::uint8_t>(Data, Size));
  if (!Rects) return 0;
  for (const auto& Rect : *Rects) {
    // Empty rectangles are dropped, and each one contains its own top-left corner.
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) std::abort();
    if (!RegionContains(*Rects, Rect.Left, Rect.Top)) std::abort();
    (void)RegionContains(*Rects, Rect.Right, Rect.Bottom);
  }
  // The rectangles written again read back the same.
  const std::vector<std::uint8_t> Again = MakeRegionPayload(*Rects);
  const auto Reread = ReadRegionPayload(Again);
  if (!Reread || *Reread != *Rects) std::abort();
  return 0;
}
