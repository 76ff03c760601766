/*
 * Checks a script window from both sides: the calls it makes on its platform window, and the
 * script procedures it runs, named after a subject and an event as in "Menu_Click". Each test
 * sends events or moves the virtual clock through a TWindowRig, then compares the record and the
 * owner's runs. TakeRuns empties the list, so an expectation covers only what happened since the
 * previous one. Centring and the test for a pointer that has left happen on a 250 ms tick, which
 * is why many tests wait that long before they look.
 */
#include "sprites/window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "sprites/sprite.h"
#include "window_fixture.h"

namespace launcher::sprites {
namespace {

using testing::TBounds;
using testing::TWindowRig;
using Runs = std::vector<std::string>;

// The window's own idea of its bounds. Record.Bounds holds what the platform was last told, and
// the two differ after a move that the platform made itself.
TBounds BoundsOf(const TWindow& Window) {
  return {Window.Left(), Window.Top(), Window.Width(), Window.Height()};
}

TEST(WindowTest, NewWindowIsHiddenCoversTheScreenAndItsViewFillsIt) {
  TWindowRig Rig;
  EXPECT_EQ(Rig.Record.Name, "Menu");
  EXPECT_EQ(Rig.Record.Bounds, (TBounds{0, 0, 1024, 768}));
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{0, 0, 1024, 768}));
  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_FALSE(Rig.Record.Shown);
  // A new platform window has no shape: none is applied.
  EXPECT_TRUE(Rig.Record.Regions.empty());
  EXPECT_FALSE(Rig.Window.FormShaper().Active());

  TSpriteView& View = Rig.Window.SpriteView();
  EXPECT_TRUE(View.Active());
  EXPECT_EQ(View.FramesPerSecond(), 25);
  EXPECT_EQ(View.Width(), 1024);
  EXPECT_EQ(View.Height(), 768);
  EXPECT_TRUE(Rig.Owner.Runs.empty());
  // A hidden window is composed when it is shown, and then at once.
  EXPECT_TRUE(Rig.Record.Paints.empty());
  Rig.Window.Show();
  // Stops the test when nothing was painted, since back() on an empty vector is undefined.
  ASSERT_FALSE(Rig.Record.Paints.empty());
  const testing::TPaint& Frame = Rig.Record.Paints.back();
  EXPECT_EQ((TBounds{Frame.X, Frame.Y, Frame.Width, Frame.Height}), (TBounds{0, 0, 1024, 768}));
}

// Moves over "Logo", then "LOGO" (another subject: names compare exactly), then the background.
TEST(WindowTest, EnterExitAndMoveFollowThePointerFromSubjectToSubject) {
  TWindowRig Rig;
  Rig.AddSprite("Logo", 0, 0, 20, 10);
  Rig.AddSprite("LOGO", 30, 0, 10, 10);

  // The window itself is the subject wherever no sprite lies. On a change of subject the exit of
  // the old one runs first, then the enter of the new one, then the move; within one subject only
  // the move runs.
  Rig.MoveTo(50, 50);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseEnter", "Menu_MouseMove"}));
  Rig.MoveTo(5, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseExit", "Logo_MouseEnter", "Logo_MouseMove"}));
  Rig.MoveTo(6, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Logo_MouseMove"}));
  Rig.MoveTo(35, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Logo_MouseExit", "LOGO_MouseEnter", "LOGO_MouseMove"}));
  Rig.MoveTo(35, 50);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"LOGO_MouseExit", "Menu_MouseEnter", "Menu_MouseMove"}));
}

TEST(WindowTest, PressReleaseAndClickNameTheWindowTheSpriteOrTheHotSpotObject) {
  TWindowRig Rig;
  // "Pad": a hotspot map whose left half has a hotspot object ("Quit") and whose right half
  // has a colour that no hotspot object claims.
  TSprite& Pad = Rig.AddSprite("Pad", 0, 0, 20, 10);
  pictures::TBitmap Map(20, 10, 0x00FF00);
  Map.Fill(pictures::TRect{0, 0, 10, 10}, 0x0000FF);
  Pad.LoadHotSpot(0, Map);
  // Map pixels and colours hold red and blue in opposite order, so the pixel 0x0000FF has to be
  // entered as the colour 0xFF0000 for the owner's lookup to match.
  Rig.Owner.HotSpots.push_back({"Quit", &Pad, pictures::PixelToColour(0x0000FF)});
  Rig.AddSprite("Logo", 30, 0, 10, 10);

  Rig.ClickAt(5, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Quit_MouseDown", "Quit_MouseUp", "Quit_Click"}));
  Rig.ClickAt(35, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Logo_MouseDown", "Logo_MouseUp", "Logo_Click"}));
  Rig.ClickAt(60, 60);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseDown", "Menu_MouseUp", "Menu_Click"}));

  // The unclaimed colour calls nothing, falls back to nobody and leaves the subject as it was.
  Rig.ClickAt(15, 5);
  EXPECT_TRUE(Rig.Owner.TakeRuns().empty());
  Rig.MoveTo(60, 60);
  Rig.Owner.TakeRuns();
  Rig.MoveTo(15, 5);
  EXPECT_TRUE(Rig.Owner.TakeRuns().empty());
  // "Menu" is still the subject after the detour over the unclaimed colour, so coming back brings
  // no second enter. Its exit runs only when "Quit" is reached.
  Rig.MoveTo(61, 60);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseMove"}));
  Rig.MoveTo(5, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseExit", "Quit_MouseEnter", "Quit_MouseMove"}));
}

TEST(WindowTest, CloseRequestSilencesClicksAndMovesButNotThePointerLeftExit) {
  TWindowRig Rig;
  Rig.AddSprite("Logo", 0, 0, 20, 10);
  Rig.MoveTo(5, 5);
  Rig.Owner.TakeRuns();

  Rig.Owner.CloseRequestedFlag = true;
  // Ignored altogether: the subject stays "Logo" rather than becoming "Menu", which is why the
  // exit further down names "Logo".
  Rig.MoveTo(60, 60);
  Rig.ClickAt(5, 5);
  EXPECT_TRUE(Rig.Owner.TakeRuns().empty());

  // Off the 1024 x 768 screen that the window covers. No event is sent; the tick finds the pointer
  // outside and runs the exit.
  Rig.PointerAt(2000, 2000);
  Rig.Wait(250);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Logo_MouseExit"}));
}

TEST(WindowTest, PointerLeftTestCountsTheRightAndBottomLinesAsInside) {
  struct TCase {
    std::int32_t X, Y;
    bool Readable;
    bool Exits;
  };
  // The window lies at (100, 50), 200 x 100: its lines are x = 100 ... 300, y = 50 ... 150.
  const TCase Cases[] = {
      {100, 50, true, false},     {300, 150, true, false},
      {200, 100, true, false},    {99, 100, true, true},
      {301, 100, true, true},     {200, 49, true, true},
      {200, 151, true, true},     {-5000, -5000, true, true},
      {2000, 2000, false, false},  // an unreadable pointer skips the test
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE("pointer at " + std::to_string(Case.X) + "," + std::to_string(Case.Y));
    TWindowRig Rig;
    Rig.Window.SetBounds(100, 50, 200, 100);
    // Enters the window as subject, since without one there would be nothing to exit. The point is
    // in window coordinates, whereas the pointer positions of the cases are screen coordinates.
    Rig.MoveTo(10, 10);
    Rig.Owner.TakeRuns();
    Rig.PointerAt(Case.X, Case.Y);
    // The unreadable case uses (2000, 2000), which is outside, so only the failed read can keep
    // the exit from running.
    Rig.Platform.FakeDesktop().PointerReadable = Case.Readable;
    Rig.Wait(250);
    EXPECT_EQ(Rig.Owner.TakeRuns(), Case.Exits ? Runs{"Menu_MouseExit"} : Runs{});
    if (!Case.Exits) continue;
    // Gone is gone: no second exit; back in the window the subject is entered anew.
    Rig.Wait(250);
    EXPECT_TRUE(Rig.Owner.TakeRuns().empty());
    Rig.MoveTo(10, 10);
    EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseEnter", "Menu_MouseMove"}));
  }
}

TEST(WindowTest, TheExitComesWithinAQuarterSecond) {
  TWindowRig Rig;
  Rig.MoveTo(10, 10);
  Rig.Owner.TakeRuns();
  // Lets the tick at 250 pass with the pointer still inside at (0, 0). The pointer leaves at 260,
  // so the next tick, at 500, is the first to notice: 240 ms later.
  Rig.WaitUntil(260);
  Rig.PointerAt(-1, 0);
  Rig.WaitUntil(499);
  EXPECT_TRUE(Rig.Owner.Runs.empty());
  Rig.WaitUntil(500);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseExit"}));
}

TEST(WindowTest, KeepCenteredPlacesTheWindowInTheMiddleAtEachTick) {
  struct TCase {
    std::int32_t Width, Height, Left, Top;
  };
  // Halves are truncated toward zero, also when the window is larger than the screen.
  const TCase Cases[] = {
      {200, 100, 412, 334},
      {201, 101, 411, 333},
      {1025, 769, 0, 0},
      {1030, 772, -3, -2},
  };
  // The second case gives (1024 - 201) / 2 = 411 and (768 - 101) / 2 = 333. The third tells
  // truncation from rounding down: (1024 - 1025) / 2 is 0, where rounding down would give -1.
  for (const TCase& Case : Cases) {
    TWindowRig Rig;
    Rig.PointerAt(500, 400);
    Rig.Window.SetBounds(5, 5, Case.Width, Case.Height);
    Rig.Window.KeepCentered = true;
    Rig.Wait(250);
    EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{Case.Left, Case.Top, Case.Width, Case.Height}));
    EXPECT_EQ(Rig.Record.Bounds, BoundsOf(Rig.Window));
    // A move is undone at the next tick.
    Rig.Window.SetLeft(0);
    Rig.Wait(250);
    EXPECT_EQ(Rig.Window.Left(), Case.Left);
  }
  // The counterpart without KeepCentered: four ticks pass and the window stays where it was put.
  TWindowRig Free;
  Free.Window.SetBounds(5, 5, 200, 100);
  Free.Wait(1000);
  EXPECT_EQ(BoundsOf(Free.Window), (TBounds{5, 5, 200, 100}));
}

TEST(WindowTest, ShowAndHideRunTheirProceduresOncePerChange) {
  TWindowRig Rig;
  Rig.Window.Show();
  Rig.Window.Show();
  EXPECT_TRUE(Rig.Window.Visible());
  EXPECT_TRUE(Rig.Window.SpriteView().Active());
  Rig.Window.Hide();
  Rig.Window.Hide();
  EXPECT_FALSE(Rig.Window.Visible());
  // Here the view's activity follows the window's visibility, although a new window, hidden as
  // well, starts with an active view.
  EXPECT_FALSE(Rig.Window.SpriteView().Active());
  Rig.Window.SetVisible(true);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_Show", "Menu_Hide", "Menu_Show"}));
  EXPECT_EQ(Rig.Record.Calls, (std::vector<std::string>{"show", "hide", "show"}));
}

TEST(WindowTest, ShowingPutsAFreshFrameOnTheWindow) {
  TWindowRig Rig;
  TSprite& Logo = Rig.AddSprite("Logo", 0, 0, 10, 10);
  // Replaces the grey frame that AddSprite loaded, so the pixel read back below shows that the new
  // picture was composed.
  Logo.LoadFrame(0, pictures::TBitmap(10, 10, 0x123456));
  // Earlier paints do not count; the comparison below asks for one made by Show itself.
  const std::size_t Before = Rig.Record.Paints.size();
  Rig.Window.Show();
  ASSERT_GT(Rig.Record.Paints.size(), Before);
  EXPECT_EQ(Rig.Record.Paints.back().FirstPixel, 0x123456u);
}

// The close countdown. The times of the hides are taken inside "Menu_Hide", since other timers
// may be due at the same millisecond.

TEST(WindowTest, CloseAfterOnAVisibleWindowHidesItThatLongAfterTheAssignment) {
  TWindowRig Rig;
  std::vector<std::int64_t> Hides;
  Rig.Owner.Bodies["Menu_Hide"] = [&] { Hides.push_back(Rig.Now()); };
  Rig.Window.Show();
  Rig.Wait(700);
  // Assigned at 700, so the hide is due at 700 + 3000 = 3700. Counting from the showing at 0 would
  // give 3000.
  Rig.Window.SetCloseAfter(3000);
  Rig.Wait(5000);
  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_EQ(Hides, (std::vector<std::int64_t>{3700}));
  // The setting outlives the countdown it started, so a later showing can count from it again.
  EXPECT_EQ(Rig.Window.CloseAfter(), 3000);
}

TEST(WindowTest, CloseAfterOnAHiddenWindowCountsFromEachShowing) {
  TWindowRig Rig;
  std::vector<std::int64_t> Hides;
  Rig.Owner.Bodies["Menu_Hide"] = [&] { Hides.push_back(Rig.Now()); };
  // Starts nothing while the window is hidden. The showings at 1000 and 5000 each start a
  // countdown, which gives the hides at 4000 and 8000.
  Rig.Window.SetCloseAfter(3000);
  Rig.WaitUntil(1000);
  Rig.Window.Show();
  Rig.WaitUntil(5000);
  Rig.Window.Show();
  Rig.WaitUntil(9000);
  EXPECT_EQ(Hides, (std::vector<std::int64_t>{4000, 8000}));
}

TEST(WindowTest, HidingKeepsTheCountdownAndShowingAgainDoesNotRestartIt) {
  TWindowRig Rig;
  std::vector<std::int64_t> Hides;
  Rig.Owner.Bodies["Menu_Hide"] = [&] { Hides.push_back(Rig.Now()); };
  Rig.Window.Show();
  Rig.Window.SetCloseAfter(3000);
  Rig.WaitUntil(1000);
  Rig.Window.Hide();
  Rig.WaitUntil(2000);
  // The countdown begun at 0 is still running and ends at 3000. A restart here would move the
  // second hide to 5000. The first entry, 1000, is the test's own call of Hide.
  Rig.Window.Show();
  Rig.WaitUntil(6000);
  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_EQ(Hides, (std::vector<std::int64_t>{1000, 3000}));
}

TEST(WindowTest, ACountdownEndingWhileHiddenJustStops) {
  TWindowRig Rig;
  std::vector<std::int64_t> Hides;
  Rig.Owner.Bodies["Menu_Hide"] = [&] { Hides.push_back(Rig.Now()); };
  Rig.Window.Show();
  Rig.Window.SetCloseAfter(3000);
  Rig.Window.Hide();
  Rig.WaitUntil(4000);  // the countdown ends at 3000, with nothing to hide
  // The single entry comes from the test's own Hide at 0; the end of the countdown must not run
  // the procedure for a window that is already hidden.
  EXPECT_EQ(Hides, (std::vector<std::int64_t>{0}));
  // Stopped, not running on: a new showing counts 3000 ms afresh.
  Rig.Window.Show();
  Rig.WaitUntil(8000);
  // Shown again at 4000, so the hide falls at 4000 + 3000 = 7000.
  EXPECT_EQ(Hides, (std::vector<std::int64_t>{0, 7000}));
}

TEST(WindowTest, CloseAfterZeroOrNegativeStopsTheCountdownForGood) {
  for (const std::int32_t Off : {0, -1, -5000}) {
    TWindowRig Rig;
    Rig.Window.Show();
    Rig.Window.SetCloseAfter(3000);
    Rig.Wait(1000);
    Rig.Window.SetCloseAfter(Off);
    EXPECT_EQ(Rig.Window.CloseAfter(), Off);
    // The countdown had 2000 ms left when it was switched off. The wait outlasts that rest as well
    // as a full new count of 3000.
    Rig.Wait(10000);
    EXPECT_TRUE(Rig.Window.Visible()) << Off;
    // Showing starts no countdown either.
    Rig.Window.Hide();
    Rig.Window.Show();
    Rig.Wait(10000);
    EXPECT_TRUE(Rig.Window.Visible()) << Off;
  }
}

// The animated hide.

TEST(WindowTest, PoshHideShrinksTowardTheCentreForAboutFourHundredMsAndRestoresTheBounds) {
  TWindowRig Rig;
  Rig.Window.SetBounds(100, 50, 200, 100);
  Rig.Window.Show();
  Rig.Owner.TakeRuns();
  // Drops the calls made so far, so the history holds only what the animation sets.
  Rig.Record.BoundsHistory.clear();
  const std::size_t Paints = Rig.Record.Paints.size();
  const std::int64_t Start = Rig.Now();

  // Returns only when the animation is over. Virtual time passes inside the call and other timers
  // go on firing, so script procedures can run before it returns.
  Rig.Window.PoshHide();

  EXPECT_GE(Rig.Now() - Start, 400);
  EXPECT_LE(Rig.Now() - Start, 402);
  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_FALSE(Rig.Record.Shown);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_Hide"}));
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{100, 50, 200, 100}));
  EXPECT_EQ(Rig.Record.Bounds, (TBounds{100, 50, 200, 100}));
  // Half way: half the size, centred where the window was.
  const auto& History = Rig.Record.BoundsHistory;
  // The window's centre is (200, 100). At half size, 100 x 50, the left edge is 200 - 50 = 150 and
  // the top edge 100 - 25 = 75.
  EXPECT_NE(std::find(History.begin(), History.end(), TBounds{150, 75, 100, 50}), History.end());
  // The view is out of sight during the animation, where the window shows its own black, and
  // back, active, afterwards.
  ASSERT_EQ(Rig.Record.Paints.size(), Paints + 1);
  EXPECT_EQ(Rig.Record.Paints.back().FirstPixel, 0u);
  // An empty image would record pixel 0 too; the width shows that a real frame of the full size
  // was painted.
  EXPECT_EQ(Rig.Record.Paints.back().Width, 200);
  EXPECT_TRUE(Rig.Window.SpriteView().Active());
  EXPECT_EQ(Rig.Window.SpriteView().Width(), 200);

  Rig.Window.Show();
  ASSERT_GT(Rig.Record.Paints.size(), Paints);
  EXPECT_EQ(Rig.Record.Paints.back().Width, 200);
}

TEST(WindowTest, PoshHideRestoresTheWindowWhenTheHideProcedureFails) {
  TWindowRig Rig;
  Rig.Window.SetBounds(100, 50, 200, 100);
  Rig.Window.Show();
  Rig.Owner.Bodies["Menu_Hide"] = [] { throw std::runtime_error("Sprite index out of bounds"); };

  // The exception has to reach the caller, yet the bounds and the view must be put back on the way
  // out, or the window would stay shrunken at its next showing.
  EXPECT_THROW(Rig.Window.PoshHide(), std::runtime_error);

  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{100, 50, 200, 100}));
  EXPECT_TRUE(Rig.Window.SpriteView().Active());
}

TEST(WindowTest, PoshHideEndsWhenTheLoopIsTerminatedDuringIt) {
  TWindowRig Rig;
  Rig.Window.Show();
  // Gives the window a subject to lose. The tick at 250 finds the pointer outside and runs the
  // exit procedure within the animation, and that procedure terminates the loop.
  Rig.MoveTo(5, 5);
  Rig.PointerAt(-100, -100);
  Rig.Owner.Bodies["Menu_MouseExit"] = [&] { Rig.Platform.Loop().Terminate(); };
  Rig.Window.PoshHide();
  EXPECT_LT(Rig.Now(), 400);
  // Cutting the animation short skips only its remaining time: the window still ends up hidden,
  // with its full bounds restored.
  EXPECT_FALSE(Rig.Window.Visible());
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{0, 0, 1024, 768}));
}

// Bounds, the view's buffer and painting.

TEST(WindowTest, AHugeWindowComposesOnlyWhatLiesOnTheScreen) {
  TWindowRig Rig;
  // With the window's left at -500000 and its top at -400000, this place in the view falls on the
  // screen's top-left corner, so the mark supplies the first pixel of the frame.
  TSprite& Mark = Rig.AddSprite("Mark", 500000, 400000, 10, 10);
  Mark.LoadFrame(0, pictures::TBitmap(10, 10, 0x123456));
  Rig.Window.Show();

  Rig.Window.SetBounds(-500000, -400000, 1000000, 1000000);
  TSpriteView& View = Rig.Window.SpriteView();
  EXPECT_EQ(View.Width(), 1000000);
  // The view keeps its full logical size while the buffer is limited to the screen. A buffer for
  // the whole view would need 1000000 x 1000000 pixels.
  EXPECT_EQ(View.Buffer().Width(), 1024);
  EXPECT_EQ(View.Buffer().Height(), 768);
  ASSERT_FALSE(Rig.Record.Paints.empty());
  testing::TPaint Frame = Rig.Record.Paints.back();
  EXPECT_EQ((TBounds{Frame.X, Frame.Y, Frame.Width, Frame.Height}),
            (TBounds{500000, 400000, 1024, 768}));
  EXPECT_EQ(Frame.FirstPixel, 0x123456u);

  // A move alone brings another part onto the screen: it is composed and painted at once.
  Rig.Window.SetLeft(-499000);
  Frame = Rig.Record.Paints.back();
  EXPECT_EQ((TBounds{Frame.X, Frame.Y, Frame.Width, Frame.Height}),
            (TBounds{499000, 400000, 1024, 768}));
  // The mark now starts at screen x 500000 - 499000 = 1000, so the frame's top-left pixel no
  // longer belongs to it.
  EXPECT_EQ(Frame.FirstPixel, 0u);

  // Partly off the right and bottom edges.
  Rig.Window.SetBounds(1000, 700, 1000000, 1000000);
  Frame = Rig.Record.Paints.back();
  // What is left on the screen is 1024 - 1000 = 24 wide and 768 - 700 = 68 high, starting at the
  // view's own corner.
  EXPECT_EQ((TBounds{Frame.X, Frame.Y, Frame.Width, Frame.Height}), (TBounds{0, 0, 24, 68}));
}

TEST(WindowTest, AMoveThatShowsTheSamePixelsPaintsNothingNew) {
  TWindowRig Rig;
  Rig.Window.SetBounds(10, 10, 100, 80);
  const std::size_t Paints = Rig.Record.Paints.size();
  Rig.Window.SetBounds(300, 200, 100, 80);
  Rig.Record.Events->Moved(400, 300);
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{400, 300, 100, 80}));
  EXPECT_EQ(Rig.Record.Paints.size(), Paints);
  EXPECT_EQ(Rig.Record.Bounds, (TBounds{300, 200, 100, 80}));  // the platform moved it itself

  // A system move that pushes part of the window off the screen composes the rest anew.
  Rig.Record.Events->Moved(-30, 300);
  ASSERT_EQ(Rig.Record.Paints.size(), Paints + 1);
  // The first 30 columns lie left of the screen, so the frame starts at view x 30 and is 100 - 30
  // = 70 wide.
  EXPECT_EQ(Rig.Record.Paints.back().X, 30);
  EXPECT_EQ(Rig.Record.Paints.back().Width, 70);
}

TEST(WindowTest, AHiddenWindowHoldsNoFrameAndShowsTheSameOneAgain) {
  TWindowRig Rig;
  Rig.Window.SetBounds(0, 0, 40, 30);
  Rig.Window.SpriteView().SetColor(0x123456);
  Rig.Window.Show();
  const auto Shown = Rig.Record.Paints.back();
  Rig.Window.Hide();
  // The buffer can be dropped because the view's colour fills the next frame afresh; nothing in it
  // depends on the previous one.
  EXPECT_TRUE(Rig.Window.SpriteView().Buffer().Empty());
  Rig.Window.Show();
  const auto Again = Rig.Record.Paints.back();
  // TPaint has no comparison of its own, so the place and size are compared as arrays.
  EXPECT_EQ((std::array{Again.X, Again.Y, Again.Width, Again.Height}),
            (std::array{Shown.X, Shown.Y, Shown.Width, Shown.Height}));
  // The view takes a colour but the record holds a pixel, with red and blue swapped: 0x123456 is
  // painted as 0x563412.
  EXPECT_EQ(Again.FirstPixel, pictures::ColourToPixel(0x123456));
  // Without a colour a frame keeps what the last one left, so the buffer stays.
  Rig.Window.SpriteView().SetColor(pictures::clNone);
  Rig.Window.Hide();
  EXPECT_EQ(Rig.Window.SpriteView().Buffer().Width(), 40);
}

TEST(WindowTest, NegativeSizesGiveAnEmptyView) {
  TWindowRig Rig;
  Rig.Window.Show();
  Rig.Window.SetBounds(10, 10, -20, 50);
  EXPECT_EQ(Rig.Record.Bounds, (TBounds{10, 10, -20, 50}));
  // The platform gets the negative width as it is, while the view takes 0 for it. One zero side is
  // enough to leave the buffer empty, although the height is 50.
  EXPECT_EQ(Rig.Window.SpriteView().Width(), 0);
  EXPECT_EQ(Rig.Window.SpriteView().Height(), 50);
  EXPECT_TRUE(Rig.Window.SpriteView().Buffer().Empty());
}

// Dragging, cursors, failures and release.

TEST(WindowTest, DragHandsTheWindowToTheSystemMoveUnlessKeptCentred) {
  TWindowRig Rig;
  Rig.Window.SetBounds(100, 100, 200, 100);
  Rig.Record.OnSystemMove = [&] { Rig.Record.Events->Moved(150, 120); };
  Rig.Window.Drag();
  // The order counts: the mouse capture is given up before the system's move loop takes over the
  // pointer.
  EXPECT_EQ(Rig.Record.Calls, (std::vector<std::string>{"release capture", "system move"}));
  EXPECT_EQ(BoundsOf(Rig.Window), (TBounds{150, 120, 200, 100}));

  Rig.Record.Calls.clear();
  // A dragged window would be put back in the middle at the next tick, so Drag starts no move at
  // all.
  Rig.Window.KeepCentered = true;
  Rig.Window.Drag();
  EXPECT_TRUE(Rig.Record.Calls.empty());
}

TEST(WindowTest, TheViewsPointerShapesReachThePlatformWindow) {
  TWindowRig Rig;
  TSprite& Box = Rig.AddSprite("Box", 10, 10, 20, 10);
  Box.SetSelected(true);
  // The box spans x 10 to 30 and y 10 to 20, so its right edge has its middle at (30, 15) and its
  // top edge at (20, 10).
  Rig.MoveTo(30, 20);  // the bottom-right handle
  Rig.MoveTo(30, 15);  // the right handle
  Rig.MoveTo(20, 10);  // the top handle
  Rig.MoveTo(30, 10);  // the top-right handle
  EXPECT_EQ(Rig.Record.Cursors,
            (std::vector<platform::TCursorShape>{
                platform::TCursorShape::SizeNWSE, platform::TCursorShape::SizeWE,
                platform::TCursorShape::SizeNS, platform::TCursorShape::SizeNESW}));
}

TEST(WindowTest, AFailingProcedureReachesThePlatformLoop) {
  TWindowRig Rig;
  Rig.Owner.Bodies["Menu_Click"] = [] { throw std::runtime_error("Sprite index out of bounds"); };
  // The press passes without an error. The click procedure runs with the release, so its exception
  // leaves through MouseUp to whoever delivered the event.
  Rig.Events().MouseDown(TMouseButton::Left, platform::ssLeft, 5, 5);
  EXPECT_THROW(Rig.Events().MouseUp(TMouseButton::Left, 0, 5, 5), std::runtime_error);
}

TEST(WindowTest, AProcedureThatIsMissingIsSkipped) {
  TWindowRig Rig;
  Rig.Owner.Procedures = std::set<std::string>{"Menu_MouseMove"};
  EXPECT_FALSE(Rig.Window.CallScriptProcedure("Menu_Click", true));
  EXPECT_FALSE(Rig.Window.CallScriptProcedure("", true));
  // The move also asks for "Menu_MouseEnter", which does not exist here; a missing procedure must
  // not keep the next one from running.
  Rig.MoveTo(5, 5);
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseMove"}));
  // The second argument says whether the run is the outermost; with false the fake owner marks it
  // as nested.
  EXPECT_TRUE(Rig.Window.CallScriptProcedure("Menu_MouseMove", false));
  EXPECT_EQ(Rig.Owner.TakeRuns(), (Runs{"Menu_MouseMove (nested)"}));
}

TEST(WindowTest, AReleasedWindowVanishesAndIgnoresInputAndTimers) {
  TWindowRig Rig;
  Rig.Window.Show();
  Rig.Window.SetCloseAfter(1000);
  // Leaves an entered subject behind, beside the countdown due at 1000. Both could still run a
  // procedure after the release, and the wait of 5000 ms outlasts them.
  Rig.MoveTo(5, 5);
  Rig.Owner.TakeRuns();

  Rig.Window.Release();
  EXPECT_TRUE(Rig.Record.Released);
  EXPECT_FALSE(Rig.Window.SpriteView().Active());

  // The events still go to the window object, which the rig keeps alive; after its release it has
  // to ignore them.
  Rig.MoveTo(50, 50);
  Rig.ClickAt(50, 50);
  Rig.PointerAt(-100, -100);
  Rig.Wait(5000);
  EXPECT_TRUE(Rig.Owner.Runs.empty());
}

}  // namespace
}  // namespace launcher::sprites
