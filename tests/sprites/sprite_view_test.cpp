/*
 * Checks TSpriteView from its timer to its pixels: when the frame timer runs and how fast, which
 * ticks paint, what the buffer holds, and how sprites leave the view. Tests that need ticks
 * activate the view and let the host's virtual time pass, which fires the timer; the others call
 * RenderFrame or FrameTimerTick directly. The host counts paints, so an unchanged count proves an
 * idle view. Pixel checks read the buffer after a render, because setters alone only mark the view
 * as needing one.
 */
#include "sprites/sprite_view.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/bitmap.h"
#include "sprites/animation.h"
#include "sprites/sprite_errors.h"
#include "view_fixture.h"

namespace launcher::sprites {
namespace {

using testing::SolidPicture;
using testing::TTestHost;
using testing::TViewFixture;

TEST(SpriteViewTest, NewViewIsInactiveWithABlackBufferOf256Square) {
  TTestHost Host;
  TSpriteView View(Host);
  EXPECT_EQ(View.SpriteCount(), 0);
  EXPECT_FALSE(View.Active());
  EXPECT_FALSE(View.FrameTimer().Enabled());
  EXPECT_EQ(View.Buffer(), pictures::TBitmap(256, 256, pictures::BlackPixel));
  EXPECT_EQ(View.FrameTimer().Interval(), 40u);
  // An empty view has no valid index, so 0 is refused as well as -1.
  EXPECT_THROW(View.Sprites(-1), ESpriteIndexOutOfBounds);
  EXPECT_THROW(View.Sprites(0), ESpriteIndexOutOfBounds);
}

TEST(SpriteViewTest, FramesPerSecondSetsTheTimer) {
  // The interval is 1000 divided by the rate, and at least 1: 25 gives 40, while 2000 would give 0
  // and is held at 1. Rates of 0 and below stop the timer and leave the interval at 40.
  const struct {
    std::int32_t FramesPerSecond;
    bool Enabled;
    std::uint32_t Interval;
  } Cases[] = {{25, true, 40}, {1000, true, 1}, {2000, true, 1}, {0, false, 40}, {-3, false, 40}};
  for (const auto& Case : Cases) {
    TViewFixture Fixture;
    Fixture.View.SetActive(true);
    Fixture.View.SetFramesPerSecond(Case.FramesPerSecond);
    // No time passes between setting the rate and reading the timer, so shorter intervals take
    // effect at once.
    EXPECT_EQ(Fixture.View.FrameTimer().Enabled(), Case.Enabled) << Case.FramesPerSecond;
    EXPECT_EQ(Fixture.View.FrameTimer().Interval(), Case.Interval) << Case.FramesPerSecond;
  }
}

TEST(SpriteViewTest, ALongerIntervalWaitsForTheNextTick) {
  TViewFixture Fixture;
  Fixture.View.SetActive(true);
  // Ten frames a second mean 100 ms, but the 40 ms wait already running is allowed to end; the
  // tick at 40 then takes up the longer interval.
  Fixture.View.SetFramesPerSecond(10);
  EXPECT_EQ(Fixture.View.FrameTimer().Interval(), 40u);
  Fixture.Host.WaitUntil(40);
  EXPECT_EQ(Fixture.View.FrameTimer().Interval(), 100u);
}

TEST(SpriteViewTest, TicksRenderOnlyWhenSomethingChanged) {
  TViewFixture Fixture;
  TSpriteView& View = Fixture.View;
  View.SetActive(true);
  // Ten ticks of 40 ms pass here without a paint.
  Fixture.Host.WaitUntil(400);
  const int AfterFirst = Fixture.Host.Paints;
  EXPECT_EQ(AfterFirst, 0);  // idle: the constructor's own render left nothing to do
  // Setting a property to the value it already has must not ask for a redraw, or callers that set
  // it repeatedly would keep the view painting.
  View.SetColor(View.Color());
  View.SetPageToShow(View.PageToShow());
  EXPECT_FALSE(View.NeedsRedraw());
  View.SetColor(0x123456);
  EXPECT_TRUE(View.NeedsRedraw());
  // The change is painted by the next tick, at 440, and by that tick alone.
  Fixture.Host.WaitUntil(440);
  EXPECT_EQ(Fixture.Host.Paints, AfterFirst + 1);
  EXPECT_EQ(View.Buffer().Pixel(0, 0), pictures::ColourToPixel(0x123456));
}

TEST(SpriteViewTest, GlidesAndAnimationsKeepTheViewRedrawing) {
  TViewFixture Fixture;
  TSpriteView& View = Fixture.View;
  View.SetActive(true);
  TSprite& Sprite = View.NewSprite();
  Sprite.StartGlide(100, 0, 32, 32, 400, true, false);
  Fixture.Host.WaitUntil(1000);
  EXPECT_EQ(Sprite.Left(), 100);
  // A glide of 400 ms covers the ticks at 40, 80 and so on up to 400, which makes ten.
  EXPECT_GE(Fixture.Host.Paints, 10);  // every tick of the glide
  const int AfterGlide = Fixture.Host.Paints;
  Fixture.Host.WaitUntil(2000);
  // The 25 ticks of this second find the glide over and paint nothing.
  EXPECT_EQ(Fixture.Host.Paints, AfterGlide);

  auto Steps = std::make_shared<TAnimation>();
  Steps->SetStepCount(2);
  Steps->Mode = TAnimationMode::amForward;
  Sprite.SetAnimation(Steps);
  Sprite.PlayAnimation();
  Fixture.Host.WaitUntil(3000);
  // The second holds 25 ticks; the bound of 24 leaves room for one at the edge.
  EXPECT_GE(Fixture.Host.Paints, AfterGlide + 24);  // every tick while it plays
}

TEST(SpriteViewTest, LooseFrameRateTicksWhenTheNextAnimationStepIsDue) {
  for (const bool Strict : {true, false}) {
    TViewFixture Fixture;
    TSpriteView& View = Fixture.View;
    View.StrictFrameRate = Strict;
    TSprite& Sprite = View.NewSprite();
    auto Steps = std::make_shared<TAnimation>();
    Steps->SetStepCount(1);
    // The 5 set here is what comes back as the timer interval in the loose case; the strict case
    // keeps the 40 of the frame rate.
    Steps->SetDurations(0, 5);
    Steps->Mode = TAnimationMode::amForward;
    Sprite.SetAnimation(Steps);
    Sprite.PlayAnimation();
    // Called by hand with the clock still at 0, so the whole 5 ms remain until the step is due.
    View.FrameTimerTick();
    EXPECT_EQ(View.FrameTimer().Interval(), Strict ? 40u : 5u);
  }
}

TEST(SpriteViewTest, MasterClockOverlayShowsTheTimeAtTheBottomRight) {
  TViewFixture Fixture(60, 30);
  TSpriteView& View = Fixture.View;
  View.ShowMasterClock = true;
  Fixture.Host.WaitUntil(1234);
  View.RenderFrame();
  // A copy, not a reference, because the second RenderFrame draws into the view's buffer again and
  // the two have to be compared.
  const pictures::TBitmap First = View.Buffer();
  EXPECT_EQ(First.Pixel(59, 29), pictures::WhitePixel);
  EXPECT_EQ(First.Pixel(0, 0), pictures::BlackPixel);
  Fixture.Host.WaitUntil(2234);
  View.RenderFrame();
  EXPECT_NE(View.Buffer(), First);
}

TEST(SpriteViewTest, RemovingASpriteRemovesItsSubtreeDeepestFirst) {
  TViewFixture Fixture;
  TSpriteView& View = Fixture.View;
  std::vector<std::string> Deleted;
  View.OnSpriteDelete = [&](TSpriteView&, TSprite& Sprite) { Deleted.push_back(Sprite.Name); };
  // Z-orders start as a 0, b 1, c 2, d 3. Names identify the sprites in the callback, as indices
  // shift when one is removed.
  for (const char* Name : {"a", "b", "c", "d"}) View.NewSprite().Name = Name;
  TSprite& Child = View.Sprites(1).NewChild();
  Child.Name = "b.child";
  Child.NewChild().Name = "b.grandchild";
  View.Sprites(3).SetZOrder(0);  // d, a, b, c
  View.Sprites(1).SetSelected(true);
  // Index 1 is still b, since reordering leaves the indices alone. Removing it must also drop it
  // from the selection, which would otherwise hold a sprite that is gone, and must close the gap
  // at z-order 2.
  View.RemoveSprite(1);
  EXPECT_EQ(Deleted, (std::vector<std::string>{"b.grandchild", "b.child", "b"}));
  EXPECT_TRUE(View.Selection().empty());
  ASSERT_EQ(View.SpriteCount(), 3);
  EXPECT_EQ(View.Sprites(0).ZOrder(), 1);  // a
  EXPECT_EQ(View.Sprites(1).ZOrder(), 2);  // c
  EXPECT_EQ(View.Sprites(2).ZOrder(), 0);  // d
  // A new sprite goes above the rest, after reordering and removing as after nothing.
  EXPECT_EQ(View.NewSprite().ZOrder(), 3);
  View.OnSpriteDelete = nullptr;  // Deleted goes before the view does
}

TEST(SpriteViewTest, DestroyingTheViewReportsEverySprite) {
  TTestHost Host;
  // Declared before the view so that it is still alive when the destructor calls the handler.
  int Deleted = 0;
  {
    TSpriteView View(Host);
    View.OnSpriteDelete = [&](TSpriteView&, TSprite&) { ++Deleted; };
    View.NewSprite().NewChild();
    View.NewSprite();
  }
  // Two sprites and one child: nested sprites are reported too.
  EXPECT_EQ(Deleted, 3);
}

TEST(SpriteViewTest, SelectionFramesAndHandlesAreDrawnOverTheSprites) {
  TViewFixture Fixture(40, 40);
  TSpriteView& View = Fixture.View;
  TSprite& Sprite = View.NewSprite();
  Sprite.SetLeft(10);
  Sprite.SetTop(10);
  Sprite.SetWidth(20);
  Sprite.SetHeight(20);
  Sprite.SetColor(0x00FF00);
  Sprite.SetSelected(true);
  View.RenderFrame();
  const pictures::TBitmap& Buffer = View.Buffer();
  // The sprite covers 10 to 29 both ways, so the top handle is centred on column 20 and reaches
  // above the sprite's own edge.
  EXPECT_EQ(Buffer.Pixel(20, 7), pictures::BlackPixel);   // the top handle's outline
  // Row 10 also carries the frame, which is black at column 15; white here shows that the handle
  // is drawn over it.
  EXPECT_EQ(Buffer.Pixel(20, 10), pictures::WhitePixel);  // and its white inside
  EXPECT_EQ(Buffer.Pixel(15, 10), pictures::BlackPixel);  // the frame
  EXPECT_EQ(Buffer.Pixel(15, 11), pictures::ColourToPixel(0x00FF00));
}

// A view limited to a part of itself composes exactly the pixels of that part of the whole.
TEST(SpriteViewTest, ALimitedBufferHoldsThatPartOfTheWholeFrame) {
  // Builds the same scene with or without a limit. The fixture lives on the heap because its view
  // is built on the host beside it, and both keep their addresses when the pointer is returned.
  const auto Compose = [](const std::optional<pictures::TRect>& Limit) {
    auto Fixture = std::make_unique<TViewFixture>(80, 60);
    TSpriteView& View = Fixture->View;
    View.SetColor(0x00336699);
    TSprite& Back = View.NewSprite();
    Back.LoadFrame(0, SolidPicture(50, 40, 0x00FF0000));
    // This sprite starts left of the view and at row 8, so the limit used below cuts it at the
    // left and at the top.
    Back.SetLeft(-5);
    Back.SetTop(8);
    Back.SetVisible(true);
    TSprite& Child = Back.NewChild();
    Child.SetColor(0x0000FF00);
    Child.SetLeft(30);
    Child.SetTop(20);
    Child.SetWidth(40);
    Child.SetHeight(30);
    Child.SetVisible(true);
    TSprite& Selected = View.NewSprite();
    Selected.LoadFrame(0, SolidPicture(20, 20, 0x000000FF));
    // Columns 55 to 74 straddle the limit's right edge at 70, so the selection marks are cut as
    // well.
    Selected.SetLeft(55);
    Selected.SetTop(30);
    Selected.SetVisible(true);
    Selected.SetSelected(true);
    if (Limit) View.SetBufferLimit(*Limit);
    View.RenderFrame();
    View.Paint();
    return Fixture;
  };
  const auto Whole = Compose(std::nullopt);
  const pictures::TRect Limit{12, 9, 70, 200};
  const auto Part = Compose(Limit);
  const pictures::TRect Area = Part->View.BufferArea();
  // The limit is clipped to the 80 x 60 view: its bottom of 200 becomes 60, leaving 70 - 12 = 58
  // columns and 60 - 9 = 51 rows.
  EXPECT_EQ(Area, (pictures::TRect{12, 9, 70, 60}));
  const pictures::TBitmap& Buffer = Part->View.Buffer();
  // The sizes are asserted first because the loop below takes its range from them.
  ASSERT_EQ(Buffer.Width(), 58);
  ASSERT_EQ(Buffer.Height(), 51);
  for (std::int64_t Y = 0; Y < Buffer.Height(); ++Y) {
    for (std::int64_t X = 0; X < Buffer.Width(); ++X) {
      ASSERT_EQ(Buffer.Pixel(X, Y), Whole->View.Buffer().Pixel(X + 12, Y + 9)) << X << "," << Y;
    }
  }
  // The host gets the area's top-left corner with the buffer, so it can put the part in its proper
  // place.
  EXPECT_EQ(Part->Host.LastOrigin, (pictures::TPoint{12, 9}));
  EXPECT_EQ(Whole->Host.LastOrigin, (pictures::TPoint{0, 0}));
}

TEST(SpriteViewTest, ALimitOutsideTheViewLeavesAnEmptyBuffer) {
  TViewFixture Fixture(80, 60);
  // The limit starts at column 100 of a view 80 wide, so the two share no pixel. Rendering must
  // cope with a buffer of no size.
  Fixture.View.SetBufferLimit(pictures::TRect{100, 0, 200, 50});
  Fixture.View.RenderFrame();
  EXPECT_EQ(Fixture.View.Buffer().Width(), 0);
  EXPECT_EQ(Fixture.View.Buffer().Height(), 0);
  // Clearing the limit brings back the full size at the next render.
  Fixture.View.ClearBufferLimit();
  Fixture.View.RenderFrame();
  EXPECT_EQ(Fixture.View.Buffer().Width(), 80);
}

}  // namespace
}  // namespace launcher::sprites
