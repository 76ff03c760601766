// The inspector's query of a script window: what shows, and what lies under a point, read
// without changing anything that the script sees.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "platform/window_contents.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "window_fixture.h"

namespace launcher::sprites {
namespace {

using platform::TWindowInspection;
using platform::TWindowRect;
using testing::TWindowRig;

constexpr pictures::TPixel QuitPixel = 0x0000FF;   // named by "Quit"
constexpr pictures::TPixel StrayPixel = 0x00FF00;  // nobody's colour

// "Menu" holds "Back" (no hotspot map) and, over it, "Pad", whose map's left half is the
// hotspot "Quit" and whose right half a colour no hotspot claims; "Knob", a child of "Pad",
// reaches past its parent and is clipped by it; "Hidden" is not shown.
struct TInspectionRig : TWindowRig {
  TInspectionRig()
      : Back(AddSprite("Back", 0, 0, 200, 100)),
        Pad(AddSprite("Pad", 40, 20, 20, 10)),
        Hidden(AddSprite("Hidden", 150, 50, 10, 10)) {
    Back.SetZOrder(0);
    pictures::TBitmap Map(20, 10, StrayPixel);
    Map.Fill(pictures::TRect{0, 0, 10, 10}, QuitPixel);
    Pad.LoadHotSpot(0, Map);
    Pad.SetZOrder(1);
    Owner.HotSpots.push_back({"Quit", &Pad, pictures::PixelToColour(QuitPixel)});
    TSprite& Knob = Pad.NewChild();
    Knob.LoadFrame(0, pictures::TBitmap(10, 10, 0x404040));
    Knob.SetLeft(15);
    Knob.SetTop(5);
    Knob.Name = "Knob";
    Hidden.SetVisible(false);
    Window.SetBounds(10, 20, 200, 100);
    Window.Show();
    Owner.TakeRuns();
  }

  TSprite& Back;
  TSprite& Pad;
  TSprite& Hidden;
};

TEST(WindowInspectionTest, ListsTheShownGraphicsBackToFrontWithOutlinesAndHotSpotMaps) {
  TInspectionRig Rig;
  const TWindowInspection Inspection = Rig.Events().Inspect(0, 0);
  EXPECT_EQ(Inspection.WindowName, "Menu");
  ASSERT_EQ(Inspection.Graphics.size(), 3U);
  EXPECT_EQ(Inspection.Graphics[0].Name, "Back");
  EXPECT_EQ(Inspection.Graphics[0].Outline, (TWindowRect{0, 0, 200, 100}));
  EXPECT_EQ(Inspection.Graphics[0].HotSpotMap.Pixels, nullptr);
  EXPECT_EQ(Inspection.Graphics[1].Name, "Pad");
  EXPECT_EQ(Inspection.Graphics[1].Outline, (TWindowRect{40, 20, 20, 10}));
  ASSERT_NE(Inspection.Graphics[1].HotSpotMap.Pixels, nullptr);
  EXPECT_EQ(Inspection.Graphics[1].HotSpotMap.Width, 20);
  EXPECT_EQ(Inspection.Graphics[1].HotSpotMap.Pixels[0], QuitPixel);
  EXPECT_EQ(Inspection.Graphics[1].HotSpotMap.Pixels[19], StrayPixel);
  EXPECT_EQ(Inspection.Graphics[1].HotSpotPlace, (TWindowRect{40, 20, 20, 10}));
  // The child shows only within its parent, in window coordinates.
  EXPECT_EQ(Inspection.Graphics[2].Name, "Knob");
  EXPECT_EQ(Inspection.Graphics[2].Outline, (TWindowRect{55, 25, 5, 5}));
}

TEST(WindowInspectionTest, AStretchedScrolledMapCoversWhereTheHitTestReadsIt) {
  TInspectionRig Rig;
  Rig.Pad.SetStretch(true);
  Rig.Pad.SetWidth(40);
  Rig.Pad.SetScrollX(3);
  const TWindowInspection Inspection = Rig.Events().Inspect(0, 0);
  ASSERT_EQ(Inspection.Graphics.size(), 3U);
  EXPECT_EQ(Inspection.Graphics[1].HotSpotPlace, (TWindowRect{43, 20, 40, 10}));
}

TEST(WindowInspectionTest, NamesWhatLiesUnderThePoint) {
  struct TCase {
    const char* What;
    std::int32_t X, Y;
    bool OverGraphic;
    std::string Graphic;
    bool OverHotSpot;
    std::uint32_t Colour;
    std::string HotSpot;
  };
  const std::vector<TCase> Cases = {
      {"a named hotspot", 42, 22, true, "Pad", true, 0xFF0000, "Quit"},
      {"a colour nobody claims", 52, 22, true, "Pad", true, 0x00FF00, ""},
      {"a graphic without a map", 100, 60, true, "Back", false, 0, ""},
      {"a child over its parent's map", 57, 27, true, "Knob", false, 0, ""},
      {"a hidden graphic", 155, 55, true, "Back", false, 0, ""},
      {"no graphic", 205, 60, false, "", false, 0, ""},
      {"outside the window", 250, 50, false, "", false, 0, ""},
      {"left of the window", -1, 50, false, "", false, 0, ""},
  };
  TInspectionRig Rig;
  // The window is wider than its graphics.
  Rig.Window.SetWidth(220);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const TWindowInspection Inspection = Rig.Events().Inspect(Case.X, Case.Y);
    EXPECT_EQ(Inspection.WindowName, "Menu");
    EXPECT_EQ(Inspection.OverGraphic, Case.OverGraphic);
    EXPECT_EQ(Inspection.GraphicName, Case.Graphic);
    EXPECT_EQ(Inspection.OverHotSpot, Case.OverHotSpot);
    EXPECT_EQ(Inspection.HotSpotColour, Case.Colour);
    EXPECT_EQ(Inspection.HotSpotName, Case.HotSpot);
  }
}

// Inspecting between the pointer's moves runs no procedure, sends no enter or exit, and leaves
// the next move's hit where it was.
TEST(WindowInspectionTest, ChangesNothingTheScriptSees) {
  TInspectionRig Rig;
  Rig.MoveTo(42, 22);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (std::vector<std::string>{"Quit_MouseEnter", "Quit_MouseMove"}));
  const auto PaintsBefore = Rig.Record.Paints.size();
  const bool RedrawBefore = Rig.Window.SpriteView().NeedsRedraw();
  for (const auto& [X, Y] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {100, 60}, {52, 22}, {250, 50}, {57, 27}}) {
    Rig.Events().Inspect(X, Y);
  }
  EXPECT_TRUE(Rig.Owner.Runs.empty());
  EXPECT_EQ(Rig.Record.Paints.size(), PaintsBefore);
  EXPECT_EQ(Rig.Window.SpriteView().NeedsRedraw(), RedrawBefore);
  EXPECT_TRUE(Rig.Record.Cursors.empty());
  // Still over "Quit": no enter, only its move.
  Rig.MoveTo(43, 22);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (std::vector<std::string>{"Quit_MouseMove"}));
  // A click on it after the inspection names it as before.
  Rig.ClickAt(43, 22);
  EXPECT_EQ(Rig.Owner.TakeRuns(),
            (std::vector<std::string>{"Quit_MouseDown", "Quit_MouseUp", "Quit_Click"}));
}

TEST(WindowInspectionTest, AReleasedWindowShowsNothing) {
  TInspectionRig Rig;
  Rig.Window.Release();
  const TWindowInspection Inspection = Rig.Events().Inspect(42, 22);
  EXPECT_EQ(Inspection.WindowName, "Menu");
  EXPECT_TRUE(Inspection.Graphics.empty());
  EXPECT_FALSE(Inspection.OverGraphic);
}

}  // namespace
}  // namespace launcher::sprites
