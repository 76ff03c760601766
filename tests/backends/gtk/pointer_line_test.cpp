/*
 * Checks the text InspectorLine builds from an inspection and a pointer place: the window, then
 * the graphic and hotspot where there are any, then the position in the window and on the screen.
 * Parts that don't apply are left out whole, while a mapped colour without a name reads (unnamed).
 */
#include "backends/gtk/pointer_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher::backends::gtk {
namespace {

TEST(InspectorLineTest, NamesWhatLiesUnderThePointerAndWhereItIs) {
  struct TCase {
    const char* What;
    platform::TWindowInspection Inspection;
    std::string Line;
  };
  const TPointerPlace Pointer{120, 14, 312, 198};
  const std::vector<TCase> Cases = {
      {"a named hotspot",
       {"MENU", {}, true, "BACK", true, 65280, "TITLEBAND"},
       "MENU  BACK  hotspot TITLEBAND 65280  window 120,14  screen 312,198"},
      {"a colour nobody claims",
       {"MENU", {}, true, "BACK", true, 255, ""},
       "MENU  BACK  hotspot (unnamed) 255  window 120,14  screen 312,198"},
      {"a graphic without a map",
       {"MENU", {}, true, "LOGO", false, 0, ""},
       "MENU  LOGO  window 120,14  screen 312,198"},
      {"the bare window",
       {"MENU", {}, false, "", false, 0, ""},
       "MENU  window 120,14  screen 312,198"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(InspectorLine(Case.Inspection, Pointer), Case.Line) << Case.What;
  }
  // Screen x lies 3 below the smallest 32-bit integer, so narrowing it to 32 bits would wrap it.
  EXPECT_EQ(InspectorLine({"MENU", {}, false, "", false, 0, ""}, {-3, 7, -2147483651LL, 7}),
            "MENU  window -3,7  screen -2147483651,7");
}

}  // namespace
}  // namespace launcher::backends::gtk
