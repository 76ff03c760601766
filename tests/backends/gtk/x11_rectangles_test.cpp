// A window's shape as the X rectangles of a shape request: cut to the 16-bit range X keeps,
// never wrapped into it.

#include "backends/gtk/x11_rectangles.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/gtk/region_shape.h"

namespace launcher::backends::gtk::testing {
namespace {

using pictures::TRect;

struct TCase {
  const char* Name;
  std::vector<TRect> Shape;
  std::vector<TRect> Expected;  // left, top, right, bottom of each X rectangle, in order
};

std::vector<TRect> AsRects(const std::vector<TX11Rectangle>& Rectangles) {
  std::vector<TRect> Rects;
  for (const TX11Rectangle& R : Rectangles)
    Rects.push_back(TRect::FromSize(R.X, R.Y, R.Width, R.Height));
  return Rects;
}

TEST(X11ShapeRectangles, CutsTheShapeToTheRangeXKeeps) {
  const std::vector<TCase> Cases = {
      {"within the range", {{0, 0, 40, 30}, {5, 30, 35, 40}}, {{0, 0, 40, 30}, {5, 30, 35, 40}}},
      // A cast alone would put these at -25536 and -24536.
      {"beyond the range", {{40000, 10, 41000, 20}}, {}},
      {"across both ends", {{-40000, -1, 70000, 2}}, {{-32768, -1, 32767, 2}}},
      {"wider than a side holds", {{0, 0, 100000, 1}}, {{0, 0, 32767, 1}}},
      {"a band below the range goes, the one within stays",
       {{0, 32760, 10, 32800}, {0, 40000, 10, 40010}},
       {{0, 32760, 10, 32767}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TCairoRegion Region =
        ShapeRegion(Case.Shape, 0, 0, TRect{-1000000, -1000000, 1000000, 1000000});
    EXPECT_EQ(AsRects(X11ShapeRectangles(Region.get())), Case.Expected);
  }
}

}  // namespace
}  // namespace launcher::backends::gtk::testing
