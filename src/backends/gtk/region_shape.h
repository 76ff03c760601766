#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pictures/geometry.h"

namespace launcher::backends::gtk {

struct TCairoRegionRelease {
  void operator()(cairo_region_t* Region) const { cairo_region_destroy(Region); }
};
using TCairoRegion = std::unique_ptr<cairo_region_t, TCairoRegionRelease>;

// The shape a window's region payload (the Windows RGNDATA layout) gives: its rectangles in
// window coordinates, which may cover nothing at all; none, for the whole rectangle, when the
// payload is empty or rejected.
std::optional<std::vector<pictures::TRect>> ShapeOfPayload(std::span<const std::uint8_t> Payload);

// The union of Rects moved by (DX, DY) and cut to Clip, as a cairo region: what a window shows
// of its shape through the part of it that has a window of the display. Nothing outside Clip
// reaches cairo's 32-bit coordinates.
TCairoRegion ShapeRegion(const std::vector<pictures::TRect>& Rects, std::int64_t DX,
                         std::int64_t DY, const pictures::TRect& Clip);

}  // namespace launcher::backends::gtk
