/*
 * Asks a view which sprite lies under a point and checks the answer, without rendering anything.
 * Scenes are built from solid frames with Place, and NameAt turns a hit into the sprite's name so
 * that expectations read as plain words. Tests driven by a TCase table build a new view for each
 * row, so rows cannot affect one another. The cases move from rectangles and stacking order to
 * masks, key colours and hotspots, then to pages and selected sprites.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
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
using pictures::TPixel;
using testing::SolidPicture;
using testing::TViewFixture;

constexpr TPixel Grey = 0x808080;
constexpr TPixel Red = 0xFF0000;
constexpr TPixel Blue = 0x0000FF;
constexpr TPixel Green = 0x00FF00;

// Gives a sprite a solid W x H frame (and with it that size), a place in its parent and a name.
TSprite& Place(TSprite& Sprite, const char* Name, std::int32_t X, std::int32_t Y, std::int32_t W,
               std::int32_t H) {
  // Loading the frame sets the sprite's size, so no width or height is set here. A test that calls
  // SetWidth afterwards enlarges the rectangle while the frame keeps its W columns.
  Sprite.LoadFrame(0, SolidPicture(W, H, Grey));
  Sprite.SetLeft(X);
  Sprite.SetTop(Y);
  Sprite.Name = Name;
  return Sprite;
}

// A picture whose columns left of Split are Left, the others Right.
TBitmap Halves(std::int64_t W, std::int64_t H, std::int64_t Split, TPixel Left, TPixel Right) {
  TBitmap Picture(W, H, Right);
  // The right edge is exclusive: column Split is the first one that keeps the colour Right.
  Picture.Fill(pictures::TRect{0, 0, Split, H}, Left);
  return Picture;
}

std::string NameAt(const TSpriteView& View, std::int32_t X, std::int32_t Y,
                   THitKind Kind = THitKind::ButtonDown) {
  // The view reports a miss as a null Sprite, which becomes "none", so no test sprite may bear
  // that name.
  const TSprite* Sprite = View.SpriteAt(X, Y, Kind).Sprite;
  return Sprite != nullptr ? Sprite->Name : "none";
}

TEST(HitTest, RectangleAndImageCoverage) {
  struct TCase {
    const char* What;
    std::function<void(TSprite&)> Setup;
    std::int32_t X, Y;
    bool Hit;
  };
  const auto Nothing = [](TSprite&) {};
  // The sprite starts at (20, 20) with a 10 x 10 frame, so it covers 20 to 29. Scrolling by 5
  // moves the image to 25 to 34, of which the rectangle keeps 25 to 29; scrolling by -5 leaves 20
  // to 24. With the left edge at 60, the view's last column, 63, still hits.
  const std::vector<TCase> Cases = {
      {"top-left pixel", Nothing, 20, 20, true},
      {"bottom-right pixel", Nothing, 29, 29, true},
      {"right edge", Nothing, 30, 25, false},
      {"bottom edge", Nothing, 25, 30, false},
      {"left of the rectangle", Nothing, 19, 25, false},
      {"above the rectangle", Nothing, 25, 19, false},
      {"rectangle wider than the frame, on the frame", [](TSprite& S) { S.SetWidth(20); }, 29, 25,
       true},
      {"rectangle wider than the frame, beside it", [](TSprite& S) { S.SetWidth(20); }, 30, 25,
       false},
      {"stretched over the wider rectangle",
       [](TSprite& S) {
         // The rectangle now spans columns 20 to 39, and stretching spreads the frame over it, so
         // column 39 reads the frame's last column.
         S.SetWidth(20);
         S.SetStretch(true);
       },
       39, 25, true},
      {"scrolled right, uncovered left band", [](TSprite& S) { S.SetScrollX(5); }, 24, 25, false},
      {"scrolled right, on the image", [](TSprite& S) { S.SetScrollX(5); }, 29, 25, true},
      {"scrolled left, uncovered right band", [](TSprite& S) { S.SetScrollX(-5); }, 25, 25, false},
      {"scrolled left, on the image", [](TSprite& S) { S.SetScrollX(-5); }, 24, 25, true},
      {"inside the sprite but outside the view", [](TSprite& S) { S.SetLeft(60); }, 64, 25, false},
      {"part inside the view", [](TSprite& S) { S.SetLeft(60); }, 63, 25, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TViewFixture F;
    TSprite& S = Place(F.View.NewSprite(), "S", 20, 20, 10, 10);
    // Runs after Place so that a case can override the position or size given there.
    Case.Setup(S);
    EXPECT_EQ(NameAt(F.View, Case.X, Case.Y), Case.Hit ? "S" : "none");
  }
}

TEST(HitTest, FrontMostSpriteThatTakesTheEventKind) {
  struct TCase {
    const char* What;
    std::uint8_t FrontOptions;
    bool BackInFront;
    THitKind Kind;
    const char* Expected;
  };
  // Clears the bit that lets a sprite take move events. The operators yield an int, hence the cast
  // back to the field's type.
  const auto NoMove = static_cast<std::uint8_t>(DefaultMouseOptions & ~4);
  const std::vector<TCase> Cases = {
      {"higher z-order wins", DefaultMouseOptions, false, THitKind::ButtonDown, "Front"},
      {"front lacks move", NoMove, false, THitKind::Move, "Back"},
      {"front lacks move, down still hits it", NoMove, false, THitKind::ButtonDown, "Front"},
      {"front takes nothing", 0, false, THitKind::ButtonUp, "Back"},
      {"z-order changed", DefaultMouseOptions, true, THitKind::ButtonDown, "Back"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TViewFixture F;
    TSprite& Back = Place(F.View.NewSprite(), "Back", 10, 10, 20, 20);
    TSprite& Front = Place(F.View.NewSprite(), "Front", 20, 20, 20, 20);
    Front.MouseOptions = Case.FrontOptions;
    // Back was created first and lies at position 0; position 1 puts it above Front.
    if (Case.BackInFront) Back.SetZOrder(1);
    // Both sprites cover (25, 25), so the options and the z-order decide. Back alone covers (15,
    // 15), whatever the case.
    EXPECT_EQ(NameAt(F.View, 25, 25, Case.Kind), Case.Expected);
    EXPECT_EQ(NameAt(F.View, 15, 15, Case.Kind), "Back");
  }
}

TEST(HitTest, ChildrenLieOverTheirParentAndAreClippedByIt) {
  TViewFixture F;
  TSprite& Parent = Place(F.View.NewSprite(), "Parent", 10, 10, 20, 20);
  // Child positions count from the parent's corner, so this one begins at (20, 20) in the view.
  // Its rectangle reaches to 39, but the parent ends at 29 and cuts it off there.
  TSprite& Child = Place(Parent.NewChild(), "Child", 10, 10, 20, 20);
  // Covers 24 and 25 on both axes, inside Child, and wins there because it was created later.
  Place(Parent.NewChild(), "Upper", 14, 14, 2, 2);
  // A later top-level sprite lies over the parent's whole subtree.
  Place(F.View.NewSprite(), "Other", 27, 20, 2, 2);

  EXPECT_EQ(F.View.AbsolutePosition(Child), (pictures::TPoint{20, 20}));
  EXPECT_EQ(NameAt(F.View, 15, 15), "Parent");
  EXPECT_EQ(NameAt(F.View, 22, 22), "Child");
  EXPECT_EQ(NameAt(F.View, 25, 25), "Upper");
  EXPECT_EQ(NameAt(F.View, 27, 21), "Other");
  // Inside the child's own rectangle, beyond the parent's.
  EXPECT_EQ(NameAt(F.View, 35, 35), "none");
  EXPECT_EQ(NameAt(F.View, 29, 29), "Child");
}

TEST(HitTest, MaskedAncestorsHideTheirSubtreeOutsideTheirShape) {
  struct TCase {
    const char* What;
    bool Stretched;
    std::int32_t X;
    const char* Expected;
  };
  // The parent's 10 x 20 mask is white in its left 5 columns; its subtree falls through to the
  // background where the mask is black or where the parent's frame does not reach. The parent
  // lies in a holder that takes no presses, so the mask is placed by the sum of both offsets.
  const std::vector<TCase> Cases = {
      {"grandchild on white", false, 14, "Grandchild"},
      {"grandchild on black", false, 16, "Background"},
      {"unstretched: local 8 reads column 8", false, 18, "Background"},
      {"child beside the unstretched frame", false, 25, "Background"},
      {"stretched: local 8 reads column 4", true, 18, "Grandchild"},
      {"stretched: local 10 reads column 5", true, 20, "Background"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TViewFixture F;
    Place(F.View.NewSprite(), "Background", 0, 0, 64, 64);
    TSprite& Holder = Place(F.View.NewSprite(), "Holder", 4, 5, 40, 30);
    // Without this the holder would take the presses meant for Background. Its options do not stop
    // its descendants from being hit.
    Holder.MouseOptions = 0;
    TSprite& Parent = Place(Holder.NewChild(), "Parent", 6, 5, 10, 20);
    Parent.LoadMask(0, Halves(10, 20, 5, pictures::WhitePixel, pictures::BlackPixel));
    // The frame stays 10 columns wide in a rectangle of 20. Stretched, local column 8 reads mask
    // column 8 * 10 / 20 = 4, which is white; unstretched it reads column 8, which is black.
    Parent.SetWidth(20);
    Parent.SetStretch(Case.Stretched);
    TSprite& Child = Place(Parent.NewChild(), "Child", 2, 0, 18, 20);
    // Starts at column 4 + 6 + 2 + 1 = 13 and ends at 29, so it spans each tested column. A result
    // of "Background" is therefore due to the parent's mask or frame, not to the grandchild's own
    // edges.
    Place(Child.NewChild(), "Grandchild", 1, 0, 17, 20);
    EXPECT_EQ(NameAt(F.View, Case.X, 15), Case.Expected);
  }
}

TEST(HitTest, MaskPixelsAndTheMaskThatServesTheFrame) {
  struct TCase {
    const char* What;
    TPixel MaskPixel;
    std::int32_t CurrentFrame;
    bool SingleMask;
    bool Hit;
  };
  // Only pure white counts as part of the shape: one step less in a single channel already misses,
  // although drawing still mixes such a pixel in bit by bit.
  const std::vector<TCase> Cases = {
      {"pure white", 0xFFFFFF, 0, false, true},
      {"red one below white", 0xFEFFFF, 0, false, false},
      {"green one below white", 0xFFFEFF, 0, false, false},
      {"blue one below white", 0xFFFFFE, 0, false, false},
      {"black", 0x000000, 0, false, false},
      {"frame 1 has no mask of its own", 0x000000, 1, false, true},
      {"single mask serves frame 1", 0x000000, 1, true, false},
      {"single mask with no frame shown", 0xFFFFFF, 7, true, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TViewFixture F;
    TSprite& S = Place(F.View.NewSprite(), "S", 0, 0, 8, 8);
    // A second frame without a mask of its own, so that frame 1 is solid unless SingleMask lends
    // it mask 0.
    S.LoadFrame(1, SolidPicture(8, 8, Grey));
    S.LoadMask(0, SolidPicture(8, 8, Case.MaskPixel));
    S.SetCurrentFrame(Case.CurrentFrame);
    S.SingleMask = Case.SingleMask;
    EXPECT_EQ(NameAt(F.View, 3, 3), Case.Hit ? "S" : "none");
  }
}

TEST(HitTest, StretchedSpriteReadsTheMappedMaskAndHotSpotPixel) {
  TViewFixture F;
  TSprite& S = Place(F.View.NewSprite(), "S", 0, 0, 10, 10);
  TBitmap Mask(10, 10, pictures::BlackPixel);
  Mask.SetPixel(7, 7, pictures::WhitePixel);
  S.LoadMask(0, Mask);
  TBitmap Map(10, 10, pictures::BlackPixel);
  Map.SetPixel(7, 7, 0x123456);
  S.LoadHotSpot(0, Map);
  // Twice the picture's size, so view pixels 14 and 15 both read picture pixel 7, while 13 reads 6
  // and 16 reads 8.
  S.SetWidth(20);
  S.SetHeight(20);
  S.SetStretch(true);

  for (const auto& [X, Y, Hit] : std::vector<std::tuple<int, int, bool>>{
           {15, 15, true}, {14, 14, true}, {13, 13, false}, {16, 16, false}, {15, 13, false}}) {
    SCOPED_TRACE(::testing::Message() << "(" << X << ", " << Y << ")");
    EXPECT_EQ(NameAt(F.View, X, Y), Hit ? "S" : "none");
  }
  const TSpriteHit Hit = F.View.SpriteAt(15, 15, THitKind::ButtonDown);
  EXPECT_TRUE(Hit.HotSpot);
  // The map stores 0x00RRGGBB and the hit reports 0x00BBGGRR, so 0x123456 comes back with its
  // outer bytes swapped.
  EXPECT_EQ(Hit.HotSpotColor, 0x563412u);
}

TEST(HitTest, TransparentSpriteIsMissedOnItsFramesKeyColour) {
  TViewFixture F;
  TSprite& S = F.View.NewSprite();
  S.Name = "S";
  // Frame 0 is keyed by red, its bottom-left pixel; frame 1 by green.
  TBitmap Frame0(10, 10, Red);
  Frame0.Fill(pictures::TRect{4, 4, 6, 6}, Blue);
  S.LoadFrame(0, Frame0);
  TBitmap Frame1(10, 10, Red);
  // Only the bottom-left pixel differs, which makes green the key. Red, missed in frame 0, is then
  // an ordinary colour, and (0, 0) becomes a hit.
  Frame1.SetPixel(0, 9, Green);
  S.LoadFrame(1, Frame1);
  // Leaves columns 10 to 19 inside the rectangle but outside the frame.
  S.SetWidth(20);
  S.SetTransparent(true);

  EXPECT_EQ(NameAt(F.View, 4, 4), "S");
  EXPECT_EQ(NameAt(F.View, 5, 5), "S");
  EXPECT_EQ(NameAt(F.View, 0, 0), "none");
  EXPECT_EQ(NameAt(F.View, 0, 9), "none");
  EXPECT_EQ(NameAt(F.View, 15, 5), "none");  // beside the frame, inside the rectangle

  S.SetCurrentFrame(1);
  EXPECT_EQ(NameAt(F.View, 0, 0), "S");
  EXPECT_EQ(NameAt(F.View, 0, 9), "none");
}

TEST(HitTest, HotSpotMapServesItsFrame) {
  struct TCase {
    std::int32_t CurrentFrame;
    bool SingleHotSpot;
    std::int32_t X;
    bool HotSpot;
    pictures::TColour Colour;
  };
  // One map for three frames: left half 0x112233, right half black.
  const std::vector<TCase> Cases = {
      {0, false, 2, true, 0x332211}, {0, false, 8, true, 0},       {1, false, 2, false, 0},
      {2, false, 2, false, 0},       {2, true, 2, true, 0x332211}, {-1, true, 8, true, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << Case.CurrentFrame << " single "
                                      << Case.SingleHotSpot << " x " << Case.X);
    TViewFixture F;
    TSprite& S = Place(F.View.NewSprite(), "S", 10, 0, 10, 10);
    // Frame 1 is never loaded and -1 cannot exist, yet the sprite is expected to be hit in those
    // rows too; only the hotspot depends on the map that serves the frame.
    S.LoadFrame(2, SolidPicture(10, 10, Grey));
    S.LoadHotSpot(0, Halves(10, 10, 5, 0x112233, pictures::BlackPixel));
    S.SetCurrentFrame(Case.CurrentFrame);
    S.SingleHotSpot = Case.SingleHotSpot;
    // The sprite starts at column 10, so a map read with view coordinates instead of local ones
    // would give wrong colours.
    const TSpriteHit Hit = F.View.SpriteAt(10 + Case.X, 3, THitKind::ButtonUp);
    EXPECT_EQ(Hit.Sprite, &S);
    // A black map pixel is still a hotspot, with colour 0. The flag is therefore needed to tell it
    // from a frame without a map, which reports colour 0 as well.
    EXPECT_EQ(Hit.HotSpot, Case.HotSpot);
    EXPECT_EQ(Hit.HotSpotColor, Case.Colour);
  }
}

TEST(HitTest, HotSpotFollowsTheScrolledFrame) {
  TViewFixture F;
  TSprite& S = Place(F.View.NewSprite(), "S", 0, 0, 10, 10);
  S.LoadHotSpot(0, Halves(10, 10, 5, 0x112233, pictures::BlackPixel));
  S.SetWidth(20);
  // The frame now covers columns 3 to 12. Column 7 reads map column 4, the last coloured one, and
  // column 8 reads column 5, the first black one.
  S.SetScrollX(3);
  EXPECT_EQ(F.View.SpriteAt(7, 0, THitKind::Move).HotSpotColor, 0x332211u);
  EXPECT_EQ(F.View.SpriteAt(8, 0, THitKind::Move).HotSpotColor, 0u);
  EXPECT_TRUE(F.View.SpriteAt(8, 0, THitKind::Move).HotSpot);
  // Not on the image, so no sprite and no hotspot.
  const TSpriteHit Beside = F.View.SpriteAt(2, 0, THitKind::Move);
  EXPECT_EQ(Beside.Sprite, nullptr);
  EXPECT_FALSE(Beside.HotSpot);
}

TEST(HitTest, HiddenSubtreesAndOtherPagesAreNotHit) {
  TViewFixture F;
  Place(F.View.NewSprite(), "Background", 0, 0, 64, 64);
  TSprite& Parent = Place(F.View.NewSprite(), "Parent", 10, 10, 20, 20);
  Place(Parent.NewChild(), "Child", 0, 0, 10, 10);
  EXPECT_EQ(NameAt(F.View, 12, 12), "Child");

  // Hiding the parent takes its child out as well, although the child itself was never hidden.
  Parent.SetVisible(false);
  EXPECT_EQ(NameAt(F.View, 12, 12), "Background");

  TSprite& OnPage1 = Place(F.View.NewSprite(), "OnPage1", 40, 40, 10, 10);
  OnPage1.Page = 1;
  // OnPage1 lies in front here, but the view is not showing its page yet, so the press goes to the
  // sprite behind it.
  EXPECT_EQ(NameAt(F.View, 45, 45), "Background");
  F.View.SetPageToShow(1);
  EXPECT_EQ(NameAt(F.View, 45, 45), "OnPage1");
  // Background covers this point but stays on its old page, so nothing is hit.
  EXPECT_EQ(NameAt(F.View, 5, 5), "none");
}

TEST(HitTest, SelectedSpriteAtPrefersTheSmallestRectangle) {
  TViewFixture F;
  TSprite& Small = Place(F.View.NewSprite(), "Small", 10, 10, 10, 10);
  TSprite& Big = Place(F.View.NewSprite(), "Big", 0, 0, 40, 40);
  TSprite& Twin = Place(F.View.NewSprite(), "Twin", 12, 12, 10, 10);
  // The order of selection matters for ties. Big goes first, so where a smaller sprite wins over
  // it, the area decided and not the order.
  Big.SetSelected(true);
  Small.SetSelected(true);
  Twin.SetSelected(true);

  EXPECT_EQ(NameAt(F.View, 15, 15), "Twin");  // in front of both
  // Small covers 10 to 19 and Twin 12 to 21, so (11, 11) lies in Small and Big only, and 100
  // pixels win over 1600.
  EXPECT_EQ(F.View.SelectedSpriteAt(11, 11, THitKind::ButtonDown), &Small);
  // Equal areas: the first selected wins.
  EXPECT_EQ(F.View.SelectedSpriteAt(15, 15, THitKind::ButtonDown), &Small);
  // Beyond Small's last column, 19, but still on Twin's last one, 21.
  EXPECT_EQ(F.View.SelectedSpriteAt(21, 21, THitKind::ButtonDown), &Twin);
  EXPECT_EQ(F.View.SelectedSpriteAt(30, 30, THitKind::ButtonDown), &Big);
  EXPECT_EQ(F.View.SelectedSpriteAt(40, 30, THitKind::ButtonDown), nullptr);

  // Rectangles only: visibility does not count, the event kind does.
  Small.SetVisible(false);
  // With no event kind left, Twin drops out, and (21, 21) falls to Big even though Twin's
  // rectangle is smaller.
  Twin.MouseOptions = 0;
  EXPECT_EQ(F.View.SelectedSpriteAt(15, 15, THitKind::ButtonDown), &Small);
  EXPECT_EQ(F.View.SelectedSpriteAt(21, 21, THitKind::ButtonDown), &Big);
}

}  // namespace
}  // namespace launcher::sprites
