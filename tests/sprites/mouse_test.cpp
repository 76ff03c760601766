/*
 * Feeds mouse presses, moves and releases straight into a sprite view and compares the events it
 * raises with an expected list of text lines. Each scenario builds a new rig, adds sprites,
 * attaches the listeners it wants and then plays the input, so the log holds what those listeners
 * saw, in order. Time is the host's own clock, which starts at 0 and is moved on by WaitUntil;
 * click lines carry it after the @. A test that needs special behaviour replaces a single handler
 * after attaching the standard ones, since attaching them later would overwrite it.
 */
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "sprites/view_input.h"
#include "view_fixture.h"

namespace launcher::sprites {
namespace {

using pictures::TBitmap;

constexpr TMouseButton Left = TMouseButton::Left;
constexpr TMouseButton Right = TMouseButton::Right;

// Gives "-" for no sprite, the name for a plain hit and, for example, "A #ff0000" for a hit on a
// hotspot. The colour is added only when the HotSpot flag is set, so a black hotspot would still
// show as #000000.
std::string Describe(const TSpriteHit& Hit) {
  std::string Text = Hit.Sprite != nullptr ? Hit.Sprite->Name : "-";
  if (Hit.HotSpot) {
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, " #%06x", Hit.HotSpotColor);
    Text += Buffer;
  }
  return Text;
}

const char* ButtonName(TMouseButton Button) {
  return Button == TMouseButton::Left ? "L" : Button == TMouseButton::Right ? "R" : "M";
}

// A 64 x 64 view on the headless loop whose events are written to Log, one line each.
struct TRig {
  // A sprite with a solid W x H frame at (X, Y).
  TSprite& Add(const char* Name, std::int32_t X, std::int32_t Y, std::int32_t W, std::int32_t H) {
    // The first picture loaded sets the sprite's size, so W and H need no setters of their own.
    TSprite& Sprite = View.NewSprite();
    Sprite.LoadFrame(0, testing::SolidPicture(W, H, 0x808080));
    Sprite.SetLeft(X);
    Sprite.SetTop(Y);
    Sprite.Name = Name;
    return Sprite;
  }

  // "A" at (0, 0), 20 x 10, whose hotspot map is 0xFF0000 in its left half and 0x00FF00 in its
  // right half; "B" at (30, 0), 10 x 10, without hotspots.
  void AddAB() {
    A = &Add("A", 0, 0, 20, 10);
    TBitmap Map(20, 10, 0x00FF00);
    // The hit reports the colour with red and blue in the opposite places to the pixel: 0x0000FF
    // stored here appears as #ff0000 in the log. The green half reads the same both ways.
    Map.Fill(pictures::TRect{0, 0, 10, 10}, 0x0000FF);
    A->LoadHotSpot(0, Map);
    B = &Add("B", 30, 0, 10, 10);
  }

  // The listeners capture this, so the rig must stay where it is once they are attached; a copy
  // would keep writing to the first rig's log.
  void ListenToButtons() {
    View.OnMouseDown = [this](TSpriteView&, TMouseButton Button, const TSpriteHit& Hit) {
      Log.push_back(std::string("down ") + ButtonName(Button) + " " + Describe(Hit));
    };
    View.OnMouseUp = [this](TSpriteView&, TMouseButton Button, const TSpriteHit& Hit) {
      Log.push_back(std::string("up ") + ButtonName(Button) + " " + Describe(Hit));
    };
    View.OnClick = [this](TSpriteView&, const TSpriteHit& Hit) {
      Log.push_back("click " + Describe(Hit) + " @" + std::to_string(F.Host.Now()));
    };
  }

  // A plain move gives two lines, first the fast one with bare coordinates, then the one that
  // names what was hit: "fast 30,30", "move -".
  void ListenToMoves() {
    View.OnFastMouseMove = [this](TSpriteView&, TShiftState, std::int32_t X, std::int32_t Y) {
      Log.push_back("fast " + std::to_string(X) + "," + std::to_string(Y));
    };
    View.OnMouseMove = [this](TSpriteView&, std::int32_t, std::int32_t, const TSpriteHit& Hit) {
      Log.push_back("move " + Describe(Hit));
    };
  }

  // The start listener leaves its bool untouched, which lets the drag go ahead, and the drag
  // listener logs the proposed position without changing it.
  void ListenToDrags() {
    View.OnDragStart = [this](TSpriteView&, TSprite& Sprite, bool&) {
      Log.push_back("dragstart " + Sprite.Name);
    };
    View.OnDrag = [this](TSpriteView&, TSprite& Sprite, std::int32_t& NewLeft,
                         std::int32_t& NewTop) {
      Log.push_back("drag " + Sprite.Name + " " + std::to_string(NewLeft) + "," +
                    std::to_string(NewTop));
    };
    View.OnDragEnd = [this](TSpriteView&, TSprite& Sprite) {
      Log.push_back("dragend " + Sprite.Name);
    };
  }

  // Must be declared before View, which is bound to a part of it: members are initialised in the
  // order of declaration.
  testing::TViewFixture F;
  TSpriteView& View = F.View;
  TSprite* A = nullptr;
  TSprite* B = nullptr;
  std::vector<std::string> Log;
};

// Selects a sprite without handles, so that presses on it are not taken for a resize.
void SelectPlain(TSprite& Sprite) {
  Sprite.Handles = 0;
  Sprite.SetSelected(true);
}

// In every case the up event names what was pressed, not what lies under the release. The click
// names only what press and release have in common: sprite and colour for (2, 2) to (5, 5), the
// sprite alone for (2, 2) to (15, 5), which is in A's other half, and nothing when the release is
// on B.
TEST(Mouse, ClickNeedsPressAndReleaseOnTheSameSpriteAndHotSpot) {
  struct TCase {
    const char* What;
    pictures::TPoint Down, Up;
    bool SelectA;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> Cases = {
      {"same hotspot colour",
       {2, 2},
       {5, 5},
       false,
       {"down L A #ff0000", "up L A #ff0000", "click A #ff0000 @0"}},
      {"other colour of the same sprite",
       {2, 2},
       {15, 5},
       false,
       {"down L A #ff0000", "up L A #ff0000", "click A @0"}},
      {"press on A, release on B",
       {2, 2},
       {35, 5},
       false,
       {"down L A #ff0000", "up L A #ff0000", "click - @0"}},
      {"sprite without hotspots", {32, 2}, {35, 5}, false, {"down L B", "up L B", "click B @0"}},
      {"empty space", {50, 50}, {55, 50}, false, {"down L -", "up L -", "click - @0"}},
      {"selected sprite: whole rectangle, no hotspot",
       {2, 2},
       {15, 5},
       true,
       {"down L A", "up L A", "click A @0"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TRig R;
    R.AddAB();
    if (Case.SelectA) SelectPlain(*R.A);
    R.ListenToButtons();
    R.View.MouseDown(Left, ssLeft, static_cast<std::int32_t>(Case.Down.X),
                     static_cast<std::int32_t>(Case.Down.Y));
    R.View.MouseUp(Left, 0, static_cast<std::int32_t>(Case.Up.X),
                   static_cast<std::int32_t>(Case.Up.Y));
    EXPECT_EQ(R.Log, Case.Expected);
  }
}

TEST(Mouse, OtherButtonsGiveNoClick) {
  TRig R;
  R.AddAB();
  R.ListenToButtons();
  // The up event names what lies under the pointer: no left press was recorded.
  R.View.MouseDown(Right, ssRight, 2, 2);
  R.View.MouseUp(Right, 0, 35, 5);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"down R A #ff0000", "up R B"}));
}

TEST(Mouse, PressFailingInItsHandlerIsNotRecorded) {
  TRig R;
  R.AddAB();
  R.ListenToButtons();
  R.View.OnMouseDown = [](TSpriteView&, TMouseButton, const TSpriteHit&) {
    throw std::runtime_error("handler");
  };
  // The exception passes through MouseDown to the caller, and the press is dropped on the way out.
  EXPECT_THROW(R.View.MouseDown(Left, ssLeft, 2, 2), std::runtime_error);
  R.View.MouseUp(Left, 0, 2, 2);
  // The up line comes from a hit test at the release. A recorded press at the same point would
  // have added a click line after it.
  EXPECT_EQ(R.Log, (std::vector<std::string>{"up L A #ff0000"}));
}

TEST(Mouse, PressWithoutButtonListenersStartsNothing) {
  TRig R;
  R.AddAB();
  R.A->MouseOptions |= moDraggable;
  R.A->ClickRepeatTime = 100;
  R.ListenToMoves();
  R.ListenToDrags();
  // No down, up or click listener is set at this moment, so the press is not recorded. Otherwise
  // the 28 pixel move below would drag A, and its repeat time of 100 would give clicks during the
  // wait.
  R.View.MouseDown(Left, ssLeft, 2, 2);
  R.View.MouseMove(ssLeft, 30, 30);
  EXPECT_EQ(R.A->Left(), 0);
  // A click listener that arrives during the hold gets no repeats.
  R.ListenToButtons();
  R.F.Host.WaitUntil(1000);
  R.View.MouseUp(Left, 0, 30, 30);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"fast 30,30", "move -", "up L -"}));
}

TEST(Mouse, DragStartsAtTheDragDistance) {
  struct TCase {
    std::int32_t DX, DY;
    bool Starts;
  };
  // The distance is 8 pixels on either axis, taken singly and in both directions. Moving by (-7,
  // -7) covers almost 10 pixels diagonally and still doesn't start a drag, while (-8, 3) does.
  const std::vector<TCase> Cases = {{7, 0, false}, {8, 0, true},    {0, 7, false},
                                    {0, -8, true}, {-7, -7, false}, {-8, 3, true}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << "move by " << Case.DX << ", " << Case.DY);
    TRig R;
    TSprite& S = R.Add("S", 20, 20, 10, 10);
    S.MouseOptions |= moDraggable;
    R.View.DragCursor = crHourGlass;
    R.ListenToButtons();
    R.ListenToDrags();
    R.View.MouseDown(Left, ssLeft, 25, 25);
    R.View.MouseMove(ssLeft, 25 + Case.DX, 25 + Case.DY);
    if (Case.Starts) {
      // The sprite moves by the whole distance from the press, not just by the part beyond the
      // threshold: a move of 8 takes it from 20 to 28.
      EXPECT_EQ(S.Left(), 20 + Case.DX);
      EXPECT_EQ(S.Top(), 20 + Case.DY);
      EXPECT_EQ(R.Log, (std::vector<std::string>{"down L S", "dragstart S",
                                                 "drag S " + std::to_string(20 + Case.DX) + "," +
                                                     std::to_string(20 + Case.DY)}));
      EXPECT_EQ(R.F.Host.Cursors, std::vector<TCursorId>{crHourGlass});
    } else {
      EXPECT_EQ(S.Left(), 20);
      EXPECT_EQ(S.Top(), 20);
      EXPECT_EQ(R.Log, std::vector<std::string>{"down L S"});
    }
  }
}

TEST(Mouse, OnlySpritesWithADragOptionAreDragged) {
  struct TCase {
    const char* What;
    std::uint8_t Options;
    bool Selected;
    bool Dragged;
  };
  constexpr std::uint8_t ButtonsAndMoves = 7;
  const std::vector<TCase> Cases = {
      {"no drag bit", ButtonsAndMoves, false, false},
      {"no drag bit, selected", ButtonsAndMoves, true, false},
      {"dragged when selected, not selected", DefaultMouseOptions, false, false},
      {"dragged when selected, selected", DefaultMouseOptions, true, true},
      {"always dragged", ButtonsAndMoves | moDraggable, false, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TRig R;
    TSprite& S = R.Add("S", 20, 20, 10, 10);
    S.MouseOptions = Case.Options;
    if (Case.Selected) SelectPlain(S);
    R.ListenToButtons();
    R.View.OnMouseMove = [&R](TSpriteView&, std::int32_t X, std::int32_t, const TSpriteHit& Hit) {
      R.Log.push_back("move " + std::to_string(X) + " " +
                      Describe(TSpriteHit{Hit.Sprite, false, 0}));
    };
    R.View.MouseDown(Left, ssLeft, 25, 25);
    R.View.MouseMove(ssLeft, 28, 25);
    // The first move, of 3 pixels, is too short for a drag; this one, of 10, is enough. At the hit
    // test the sprite still spans 20 to 29, so the pointer at 35 names nothing, even in the cases
    // where the drag then carries the sprite to 30.
    R.View.MouseMove(ssLeft, 35, 25);
    EXPECT_EQ(S.Left(), Case.Dragged ? 30 : 20);
    // The hit test runs before the sprite moves.
    EXPECT_EQ(R.Log, (std::vector<std::string>{"down L S", "move 28 S", "move 35 -"}));
  }
}

TEST(Mouse, RefusedDragIsAskedAgainOnLaterMoves) {
  TRig R;
  TSprite& S = R.Add("S", 20, 20, 10, 10);
  S.MouseOptions |= moDraggable;
  R.ListenToButtons();
  R.ListenToDrags();
  int Asked = 0;
  // Refuses the first two requests and grants the third. It is set after ListenToDrags, which
  // would otherwise put its own handler here.
  R.View.OnDragStart = [&Asked](TSpriteView&, TSprite&, bool& Allow) { Allow = ++Asked >= 3; };
  for (std::int32_t X : {33, 34, 35}) R.View.MouseMove(ssLeft, X, 25);
  EXPECT_EQ(Asked, 0);  // no press yet

  R.View.MouseDown(Left, ssLeft, 25, 25);
  R.View.MouseMove(ssLeft, 33, 25);
  R.View.MouseMove(ssLeft, 34, 25);
  EXPECT_EQ(S.Left(), 20);
  // The third request is granted, and the sprite makes up the full distance from the press at
  // once: 35 - 25 = 10, so it goes from 20 to 30.
  R.View.MouseMove(ssLeft, 35, 25);
  EXPECT_EQ(S.Left(), 30);
  // The drag is under way: no more asking, the sprite follows the pointer.
  R.View.MouseMove(ssLeft, 37, 24);
  EXPECT_EQ(Asked, 3);
  // Positions are still measured from the press: 20 + (37 - 25) = 32 across and 20 + (24 - 25) =
  // 19 down.
  EXPECT_EQ(S.Left(), 32);
  EXPECT_EQ(S.Top(), 19);
}

// Pressing one selected sprite drags the whole selection. The start is announced once, for the
// pressed sprite, while the drag and end events come for each sprite that moves. The release is
// used up by the drag, so no up or click line follows.
TEST(Mouse, ReleaseEndsTheDragWithoutUpOrClick) {
  TRig R;
  TSprite& S = R.Add("S", 20, 20, 10, 10);
  TSprite& T = R.Add("T", 40, 40, 10, 10);
  SelectPlain(S);
  SelectPlain(T);
  R.View.DragCursor = crHourGlass;
  R.View.Cursor = crArrow;
  R.ListenToButtons();
  R.ListenToDrags();
  // The handler may change where a sprite goes.
  R.View.OnDrag = [&R](TSpriteView&, TSprite& Sprite, std::int32_t& NewLeft, std::int32_t&) {
    R.Log.push_back("drag " + Sprite.Name);
    if (Sprite.Name == "T") NewLeft = 0;
  };

  R.View.MouseDown(Left, ssLeft, 25, 25);
  R.View.MouseMove(ssLeft, 35, 30);
  EXPECT_EQ(S.Left(), 30);
  EXPECT_EQ(S.Top(), 25);
  // T would have gone to 50 with S's offset of (10, 5). The handler's value wins for the left
  // edge, and the top, which it left alone, takes the offset: 40 + 5 = 45.
  EXPECT_EQ(T.Left(), 0);
  EXPECT_EQ(T.Top(), 45);
  R.View.MouseUp(Left, 0, 35, 30);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"down L S", "dragstart S", "drag S", "drag T",
                                             "dragend S", "dragend T"}));
  // The drag cursor is set once at the start, and the release brings back the view's own cursor.
  EXPECT_EQ(R.F.Host.Cursors, (std::vector<TCursorId>{crHourGlass, crArrow}));

  // Nothing of the drag is left: the next press and release click.
  R.Log.clear();
  // S now lies at (30, 25), so this point is on it.
  R.View.MouseDown(Left, ssLeft, 32, 27);
  R.View.MouseUp(Left, 0, 32, 27);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"down L S", "up L S", "click S @0"}));
}

// A child's position is relative to its parent, so the child moves on screen when the parent does.
// Only the parent gets a drag event, although the child was the one pressed; moving both would
// shift the child twice.
TEST(Mouse, DraggedParentCarriesItsSelectedChild) {
  TRig R;
  TSprite& Parent = R.Add("Parent", 10, 10, 30, 30);
  TSprite& Child = Parent.NewChild();
  Child.Name = "Child";
  Child.SetLeft(5);
  Child.SetTop(5);
  Child.SetWidth(10);
  Child.SetHeight(10);
  SelectPlain(Child);
  SelectPlain(Parent);
  R.ListenToButtons();
  R.ListenToDrags();
  // The press finds the child, the smaller of the two selected rectangles.
  R.View.MouseDown(Left, ssLeft, 20, 20);
  R.View.MouseMove(ssLeft, 30, 28);
  EXPECT_EQ(R.Log,
            (std::vector<std::string>{"down L Child", "dragstart Child", "drag Parent 20,18"}));
  EXPECT_EQ(Parent.Left(), 20);
  EXPECT_EQ(Parent.Top(), 18);
  EXPECT_EQ(Child.Left(), 5);
  EXPECT_EQ(Child.Top(), 5);
}

TEST(Mouse, HandlesResizeTheSelection) {
  struct TCase {
    int Handle;
    std::int32_t ToX, ToY;
    std::int32_t Left, Top, Width, Height;
    TCursorId Cursor;
  };
  // A 20 x 20 sprite at (20, 20); each press is on the centre of a handle.
  const std::vector<TCase> Cases = {
      {4, 10, 30, 10, 20, 10, 20, crSizeWE},  // 30 to the left: flips past the left edge
      {1, 30, 45, 20, 40, 20, 5, crSizeNS},   // down by the height + 5
      {7, 45, 46, 20, 20, 25, 26, crSizeNWSE}, {0, 25, 23, 25, 23, 15, 17, crSizeNWSE},
      {3, 50, 30, 40, 20, 10, 20, crSizeWE},    // past the right edge
      {5, 18, 10, 18, 10, 22, 10, crSizeNESW},  // up past the top edge
      {2, 41, 19, 20, 19, 21, 21, crSizeNESW}, {6, 30, 41, 20, 20, 20, 21, crSizeNS},
  };
  // Handles are numbered row by row from the top left, without the middle: 0 to 2 along the top, 3
  // and 4 at the sides, 5 to 7 along the bottom.
  const std::int32_t CentreX[] = {20, 30, 40, 20, 40, 20, 30, 40};
  const std::int32_t CentreY[] = {20, 20, 20, 30, 30, 40, 40, 40};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << "handle " << Case.Handle);
    TRig R;
    TSprite& S = R.Add("S", 20, 20, 20, 20);
    S.SetSelected(true);
    R.ListenToButtons();
    R.ListenToMoves();
    const auto Index = static_cast<std::size_t>(Case.Handle);
    // Draws once first, so that the redraw asked for below can be put down to the press.
    R.View.RenderFrame();
    R.View.MouseDown(Left, ssLeft, CentreX[Index], CentreY[Index]);
    EXPECT_TRUE(R.View.NeedsRedraw());  // the handles vanish while resizing
    // Every step is measured from the rectangle at the press.
    R.View.MouseMove(ssLeft, 30, 30);
    // The release counts as a last resize step with its own position. For handle 7 the move has
    // made the sprite 10 x 10, and the release at (45, 46) makes it 25 x 26, as if the move had
    // not happened.
    R.View.MouseUp(Left, 0, Case.ToX, Case.ToY);
    EXPECT_EQ(S.Left(), Case.Left);
    EXPECT_EQ(S.Top(), Case.Top);
    EXPECT_EQ(S.Width(), Case.Width);
    EXPECT_EQ(S.Height(), Case.Height);
    EXPECT_EQ(R.F.Host.Cursors, std::vector<TCursorId>{Case.Cursor});
    // A press on a handle belongs to the resize alone: no button, click or move listener hears of
    // it.
    EXPECT_TRUE(R.Log.empty());
  }
}

TEST(Mouse, ResizeAppliesToEverySelectedSpriteFromItsOwnRectangle) {
  TRig R;
  TSprite& S = R.Add("S", 20, 20, 20, 20);
  TSprite& T = R.Add("T", 0, 50, 10, 8);
  S.SetSelected(true);
  T.SetSelected(true);
  std::vector<std::string> Changes;
  // The listener gets the size before the change. Width and height are changed one after the
  // other, so a diagonal step raises two events per sprite, and the second already shows the new
  // width: "S from 20x20", then "S from 25x20".
  R.View.OnSpriteResize = [&Changes](TSpriteView&, TSprite& Sprite, std::int32_t W,
                                     std::int32_t H) {
    Changes.push_back(Sprite.Name + " from " + std::to_string(W) + "x" + std::to_string(H));
  };
  R.View.MouseDown(Left, ssLeft, 40, 40);  // S's bottom-right handle
  R.View.MouseMove(ssLeft, 45, 43);
  // The step of (5, 3) is added to each sprite's own size at the press: 20 x 20 becomes 25 x 23
  // and 10 x 8 becomes 15 x 11.
  EXPECT_EQ(S.Width(), 25);
  EXPECT_EQ(S.Height(), 23);
  EXPECT_EQ(T.Width(), 15);
  EXPECT_EQ(T.Height(), 11);
  R.View.MouseUp(Left, 0, 45, 43);
  EXPECT_EQ(Changes, (std::vector<std::string>{"S from 20x20", "S from 25x20", "T from 10x8",
                                               "T from 15x8"}));
}

TEST(Mouse, RightPressOnAHandleIsAnOrdinaryPress) {
  TRig R;
  TSprite& S = R.Add("S", 20, 20, 20, 20);
  S.SetSelected(true);
  R.ListenToButtons();
  // x 39 is the sprite's last column and also within the right handle's reach of 37 to 43. The
  // point has to be inside the sprite for the down event to name it.
  R.View.MouseDown(Right, ssRight, 39, 30);
  R.View.MouseMove(ssRight, 10, 30);
  R.View.MouseUp(Right, 0, 10, 30);
  EXPECT_EQ(S.Width(), 20);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"down R S", "up R -"}));
}

TEST(Mouse, HoveringAHandleShowsItsCursorAndRaisesNoMove) {
  struct TCase {
    std::int32_t X, Y;
    TCursorId Cursor;  // crDefault: not on a handle
  };
  // A 20 x 20 sprite at (20, 20) with 7 x 7 handles: each reaches 3 pixels from its centre.
  const std::vector<TCase> Cases = {
      {17, 17, crSizeNWSE}, {23, 23, crSizeNWSE}, {30, 17, crSizeNS},   {43, 20, crSizeNESW},
      {17, 30, crSizeWE},   {40, 33, crSizeWE},   {20, 43, crSizeNESW}, {30, 40, crSizeNS},
      {43, 43, crSizeNWSE}, {44, 30, crDefault},  {30, 30, crDefault},  {26, 20, crDefault},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << "(" << Case.X << ", " << Case.Y << ")");
    TRig R;
    TSprite& S = R.Add("S", 20, 20, 20, 20);
    S.SetSelected(true);
    R.ListenToMoves();
    R.View.MouseMove(0, Case.X, Case.Y);
    if (Case.Cursor != crDefault) {
      EXPECT_EQ(R.F.Host.Cursors, std::vector<TCursorId>{Case.Cursor});
      EXPECT_TRUE(R.Log.empty());
    } else {
      EXPECT_TRUE(R.F.Host.Cursors.empty());
      // One fast line and one ordinary move line. Over a handle both are held back.
      EXPECT_EQ(R.Log.size(), 2u);
    }
  }
}

TEST(Mouse, HandlesMissingFromTheSpritesSetAreNotThere) {
  TRig R;
  TSprite& S = R.Add("S", 20, 20, 20, 20);
  // Bit n stands for handle n, so 16, which is bit 4, takes away the middle of the right edge.
  S.Handles = static_cast<std::uint8_t>(0xFF & ~16);  // no right handle
  S.SetSelected(true);
  R.ListenToButtons();
  // The sprite's last column is 39. Without the handle this point is empty space, and the press
  // names nothing.
  R.View.MouseDown(Left, ssLeft, 40, 30);
  R.View.MouseMove(ssLeft, 30, 30);
  R.View.MouseUp(Left, 0, 30, 30);
  EXPECT_EQ(S.Width(), 20);
  EXPECT_EQ(R.Log, (std::vector<std::string>{"down L -", "up L -", "click - @0"}));
}

TEST(Mouse, HeldPressRepeatsTheClick) {
  TRig R;
  R.AddAB();
  R.A->ClickRepeatTime = 200;
  R.ListenToButtons();
  // Leaves only clicks in the log. The click listener on its own is enough for the press to be
  // recorded.
  R.View.OnMouseDown = nullptr;
  R.View.OnMouseUp = nullptr;
  R.View.MouseDown(Left, ssLeft, 2, 2);
  R.F.Host.WaitUntil(500);
  // Repeats name the pressed sprite wherever the pointer is, without a hotspot.
  R.View.MouseMove(ssLeft, 50, 50);
  R.F.Host.WaitUntil(1000);
  // Press and release share the red half, so this click carries the colour again, unlike the
  // repeats before it. It also ends the repeating: the wait until 2000 adds nothing.
  R.View.MouseUp(Left, 0, 5, 5);
  R.F.Host.WaitUntil(2000);
  EXPECT_EQ(R.Log,
            (std::vector<std::string>{"click A @200", "click A @400", "click A @600",
                                      "click A @800", "click A @1000", "click A #ff0000 @1000"}));
}

TEST(Mouse, ShortPressGivesOneClickAndAnyButtonRepeats) {
  TRig R;
  R.AddAB();
  R.A->ClickRepeatTime = 200;
  R.ListenToButtons();
  R.View.OnMouseDown = nullptr;
  R.View.OnMouseUp = nullptr;
  R.View.MouseDown(Left, ssLeft, 2, 2);
  // One tick short of the first repeat, so the only click of this press is the one given by its
  // release.
  R.F.Host.WaitUntil(199);
  R.View.MouseUp(Left, 0, 2, 2);
  // The repeat time counts from this press at 199, which gives 399 and 599. The right release at
  // 600 adds no click of its own; only a left one does.
  R.View.MouseDown(Right, ssRight, 2, 2);
  R.F.Host.WaitUntil(600);
  R.View.MouseUp(Right, 0, 2, 2);
  R.F.Host.WaitUntil(1000);
  EXPECT_EQ(R.Log,
            (std::vector<std::string>{"click A #ff0000 @199", "click A @399", "click A @599"}));
}

TEST(Mouse, ReleaseInsideARepeatedClickEndsTheRepeat) {
  TRig R;
  R.AddAB();
  R.A->ClickRepeatTime = 200;
  R.ListenToButtons();
  R.View.OnMouseDown = nullptr;
  R.View.OnMouseUp = nullptr;
  // The second repeat's handler runs a nested loop in which the button is released.
  R.View.OnClick = [&R](TSpriteView& View, const TSpriteHit& Hit) {
    R.Log.push_back("click " + Describe(Hit) + " @" + std::to_string(R.F.Host.Now()));
    // The release raises a click through this same handler. By then the log has three lines, so
    // the condition is false and the release is not sent again.
    if (R.Log.size() == 2) View.MouseUp(Left, 0, 2, 2);
  };
  R.View.MouseDown(Left, ssLeft, 2, 2);
  R.F.Host.WaitUntil(2000);
  EXPECT_EQ(R.Log,
            (std::vector<std::string>{"click A @200", "click A @400", "click A #ff0000 @400"}));
}

TEST(Mouse, RemovedSpritesLeaveThePressAndTheDrag) {
  {
    SCOPED_TRACE("repeating sprite removed during the hold");
    TRig R;
    R.AddAB();
    R.A->ClickRepeatTime = 200;
    R.ListenToButtons();
    R.View.MouseDown(Left, ssLeft, 2, 2);
    R.F.Host.WaitUntil(300);
    // Removes A, the first sprite added. The repeat due at 400 no longer comes, but the press
    // itself lives on without a sprite, so the release still raises a click that names nothing.
    R.View.RemoveSprite(0);
    R.F.Host.WaitUntil(1000);
    R.View.MouseUp(Left, 0, 2, 2);
    EXPECT_EQ(R.Log, (std::vector<std::string>{"down L A #ff0000", "click A @200", "up L -",
                                               "click - @1000"}));
  }
  {
    SCOPED_TRACE("pressed sprite removed by the down handler");
    TRig R;
    R.AddAB();
    R.A->ClickRepeatTime = 200;
    R.A->MouseOptions |= moDraggable;
    R.ListenToButtons();
    R.ListenToDrags();
    R.View.OnMouseDown = [](TSpriteView& View, TMouseButton, const TSpriteHit&) {
      View.RemoveSprite(0);
    };
    // By the time the handler returns the pressed sprite is gone. Neither the repeat due at 200
    // nor the drag that the 18 pixel move would start may happen.
    R.View.MouseDown(Left, ssLeft, 2, 2);
    R.F.Host.WaitUntil(500);
    R.View.MouseMove(ssLeft, 20, 20);
    R.View.MouseUp(Left, 0, 2, 2);
    EXPECT_EQ(R.Log, (std::vector<std::string>{"up L -", "click - @500"}));
  }
  {
    SCOPED_TRACE("dragged sprite removed by the drag handler");
    TRig R;
    TSprite& S = R.Add("S", 20, 20, 10, 10);
    TSprite& T = R.Add("T", 40, 40, 10, 10);
    SelectPlain(S);
    SelectPlain(T);
    R.ListenToDrags();
    R.ListenToButtons();
    R.View.OnDrag = [&R](TSpriteView& View, TSprite& Sprite, std::int32_t&, std::int32_t&) {
      R.Log.push_back("drag " + Sprite.Name);
      // T is removed while the selection is being moved and before its turn, so it gets no drag or
      // end event. The count check limits the removal to the first move, as index 1 is gone by the
      // second.
      if (Sprite.Name == "S" && View.SpriteCount() > 1) View.RemoveSprite(1);
    };
    R.View.MouseDown(Left, ssLeft, 25, 25);
    R.View.MouseMove(ssLeft, 35, 25);
    R.View.MouseMove(ssLeft, 36, 25);
    R.View.MouseUp(Left, 0, 36, 25);
    EXPECT_EQ(S.Left(), 31);
    EXPECT_EQ(R.Log, (std::vector<std::string>{"down L S", "dragstart S", "drag S", "drag S",
                                               "dragend S"}));
  }
}

}  // namespace
}  // namespace launcher::sprites
