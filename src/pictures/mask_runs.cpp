/*
 * Turns a mask into per-row column edges, one recorded wherever the colour flips between black and
 * white.
 */
#include "pictures/mask_runs.h"

namespace launcher::pictures {

std::optional<TMaskRuns> TMaskRuns::Of(const TBitmap& Mask) {
  TMaskRuns Runs;
  Runs.FWidth = Mask.Width();
  Runs.FHeight = Mask.Height();
  Runs.FRowStarts.reserve(static_cast<std::size_t>(Mask.Height()) + 1);
  Runs.FRowStarts.push_back(0);
  for (std::int64_t Y = 0; Y < Mask.Height(); ++Y) {
    const TPixel* Line = Mask.Row(Y);
    bool White = false;
    for (std::int64_t X = 0; X < Mask.Width(); ++X) {
      if (Line[X] != BlackPixel && Line[X] != WhitePixel) return std::nullopt;
      if ((Line[X] == WhitePixel) != White) {
        Runs.FEdges.push_back(static_cast<std::int32_t>(X));
        White = !White;
      }
    }
    // Closes a run that reaches the right edge, so edges stay paired: in width 5, white from
    // column 2 on gives 2, 5.
    if (White) Runs.FEdges.push_back(static_cast<std::int32_t>(Mask.Width()));
    Runs.FRowStarts.push_back(Runs.FEdges.size());
  }
  return Runs;
}

}  // namespace launcher::pictures
