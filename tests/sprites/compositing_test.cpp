#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/colour.h"
#include "reference_compositor.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "view_fixture.h"

namespace launcher::sprites {
namespace {

using pictures::TBitmap;
using pictures::TPixel;
using pictures::TRect;
using testing::TViewFixture;

// Its three channels are equal, so it reads the same as a pixel and as a script colour.
constexpr TPixel Grey = 0x404040;  // the view's background in these tests
constexpr TPixel Red = 0xFF0000;   // stored pixels are 0x00RRGGBB
constexpr TPixel Blue = 0x0000FF;
constexpr TPixel Green = 0x00FF00;
// The same number as the pixel Blue, so a missing conversion between the two byte orders would
// show up as blue instead of red.
constexpr pictures::TColour ScriptRed = 0x0000FF;  // script colours are 0x00BBGGRR

// Counts the buffer's pixels of one value inside Rect and checks that every pixel outside it
// is the background.
::testing::AssertionResult OnlyRectIs(const TBitmap& Buffer, const TRect& Rect, TPixel Inside) {
  // Goes row by row and stops at the first wrong pixel, so the message names the topmost one.
  for (std::int64_t Y = 0; Y < Buffer.Height(); ++Y)
    for (std::int64_t X = 0; X < Buffer.Width(); ++X) {
      // An empty Rect contains no pixel, so passing TRect{} checks that the whole buffer is
      // background.
      const TPixel Expected = Rect.Contains(X, Y) ? Inside : Grey;
      if (Buffer.Pixel(X, Y) != Expected)
        return ::testing::AssertionFailure() << "pixel (" << X << ", " << Y << ") is " << std::hex
                                             << Buffer.Pixel(X, Y) << ", expected " << Expected;
    }
  return ::testing::AssertionSuccess();
}

class CompositingTest : public ::testing::Test {
 protected:
  CompositingTest() { Fixture.View.SetColor(pictures::PixelToColour(Grey)); }

  // Returns a reference to the view's own buffer, not a copy, so read the pixels of one frame
  // before rendering the next.
  const TBitmap& Render() {
    Fixture.View.RenderFrame();
    return Fixture.View.Buffer();
  }

  TViewFixture Fixture{64, 64};
  // Bound to a member of Fixture, which therefore has to be declared first.
  TSpriteView& View = Fixture.View;
};

TEST_F(CompositingTest, NewSpritePaintsBlackSquareAndClNoneNothing) {
  TSprite& Sprite = View.NewSprite();
  Sprite.SetLeft(5);
  Sprite.SetTop(7);
  // Without a frame or a size of its own, a new sprite measures 32 x 32 and is filled with black.
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(5, 7, 32, 32), pictures::BlackPixel));
  Sprite.SetColor(pictures::clNone);
  EXPECT_TRUE(OnlyRectIs(Render(), TRect{}, Grey));
}

TEST_F(CompositingTest, FramelessFillCoversFrameSizeOrWholeRectWhenStretched) {
  TSprite& Sprite = View.NewSprite();
  Sprite.SetWidth(50);
  Sprite.SetHeight(30);
  Sprite.SetFrameWidth(20);
  Sprite.SetFrameHeight(10);
  // The scroll offsets move the fill too: 20 x 10 pixels starting at (3, 2) end before column 23
  // and row 12, well inside the 50 x 30 rectangle.
  Sprite.SetScrollX(3);
  Sprite.SetScrollY(2);
  Sprite.SetColor(ScriptRed);
  // The rest of the rectangle shows what lay below.
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(3, 2, 20, 10), Red));
  Sprite.SetScrollX(0);
  Sprite.SetScrollY(0);
  Sprite.SetStretch(true);
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(0, 0, 50, 30), Red));
}

TEST_F(CompositingTest, SmallFrameInLargeRectangle) {
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(10, 10, Red));
  // Set after loading, because the first frame gives the sprite its own size of 10 x 10; from here
  // on the rectangle is larger than the picture.
  Sprite.SetWidth(40);
  Sprite.SetHeight(30);
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(0, 0, 10, 10), Red));
  Sprite.SetStretch(true);
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(0, 0, 40, 30), Red));
}

TEST_F(CompositingTest, ScrollOffsetsMoveTheFrameInsideTheRectangle) {
  TBitmap Picture(20, 4, Red);
  Picture.Fill(TRect{0, 0, 10, 4}, Blue);  // left half blue, right half red
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, Picture);
  // Frame column 0 lands on column 10. The sprite is 20 wide, so just the blue half remains
  // visible and the red half is cut off.
  Sprite.SetScrollX(10);
  const TBitmap& Right = Render();
  EXPECT_EQ(Right.Pixel(9, 0), Grey);
  EXPECT_EQ(Right.Pixel(10, 0), Blue);
  EXPECT_EQ(Right.Pixel(19, 3), Blue);
  EXPECT_EQ(Right.Pixel(20, 0), Grey);  // clipped by the sprite's 20-pixel width
  // Frame column 10, the first red one, now lands on column 0. The picture ends after column 9 and
  // does not wrap round, so the background shows from column 10 on.
  Sprite.SetScrollX(-10);
  const TBitmap& Left = Render();
  EXPECT_EQ(Left.Pixel(0, 0), Red);  // the frame from its 11th column on
  EXPECT_EQ(Left.Pixel(9, 0), Red);
  EXPECT_EQ(Left.Pixel(10, 0), Grey);
}

TEST_F(CompositingTest, MaskSelectsAndGreyMixesBitwise) {
  TBitmap Mask(4, 1, pictures::BlackPixel);
  Mask.SetPixel(0, 0, pictures::WhitePixel);
  Mask.SetPixel(1, 0, pictures::WhitePixel);
  Mask.SetPixel(2, 0, 0x808080);
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(4, 1, 0xC0FFEE));
  Sprite.LoadMask(0, Mask);
  const TBitmap& Buffer = Render();
  EXPECT_EQ(Buffer.Pixel(0, 0), 0xC0FFEEu);
  EXPECT_EQ(Buffer.Pixel(1, 0), 0xC0FFEEu);
  // Mask bits that are set take the frame's bits and the others keep the background's: 0x404040 |
  // 0x808080 gives 0xC0C0C0. An average of the two colours would give a different value.
  EXPECT_EQ(Buffer.Pixel(2, 0), (Grey & 0x7F7F7F) | (0xC0FFEE & 0x808080));
  EXPECT_EQ(Buffer.Pixel(3, 0), Grey);
}

TEST_F(CompositingTest, MaskChoiceFollowsSingleMaskAndTheCurrentFrame) {
  TSprite& Sprite = View.NewSprite();
  for (std::int32_t Frame = 0; Frame < 6; ++Frame) Sprite.LoadFrame(Frame, TBitmap(2, 1, Red));
  TBitmap LeftOnly(2, 1, pictures::BlackPixel);
  LeftOnly.SetPixel(0, 0, pictures::WhitePixel);
  Sprite.LoadMask(0, LeftOnly);
  Sprite.SetCurrentFrame(5);
  // No mask 5: drawn without a mask.
  EXPECT_EQ(Render().Pixel(1, 0), Red);
  // Assigned directly, without a setter; hiding and showing the sprite afterwards leaves its
  // visibility as it was but passes through setters before the next render. Mask 0 now serves
  // frame 5, and its black right pixel uncovers the background.
  Sprite.SingleMask = true;
  Sprite.SetVisible(false);
  Sprite.SetVisible(true);
  EXPECT_EQ(Render().Pixel(1, 0), Grey);
  EXPECT_EQ(Render().Pixel(0, 0), Red);
}

TEST_F(CompositingTest, MaskWithoutFrameStencilsOnlyTheChildren) {
  TSprite& Parent = View.NewSprite();
  TBitmap LeftOnly(4, 2, pictures::BlackPixel);
  LeftOnly.Fill(TRect{0, 0, 2, 2}, pictures::WhitePixel);
  Parent.LoadMask(0, LeftOnly);
  Parent.SingleMask = true;
  // There is no frame 7, and mask 0 applies only because SingleMask is set. The parent then paints
  // nothing itself, not even its colour, but its mask still cuts the child down to columns 0 and
  // 1.
  Parent.SetCurrentFrame(7);
  Parent.SetColor(ScriptRed);  // never used by this method
  EXPECT_TRUE(OnlyRectIs(Render(), TRect{}, Grey));
  TSprite& Child = Parent.NewChild();
  Child.LoadFrame(0, TBitmap(4, 2, Blue));
  EXPECT_TRUE(OnlyRectIs(Render(), TRect{0, 0, 2, 2}, Blue));
}

TEST_F(CompositingTest, KeyedDrawingUsesTheBottomLeftPixelAndIgnoresTheMask) {
  TBitmap Picture(3, 2, Green);
  Picture.SetPixel(0, 1, Red);  // the key
  Picture.SetPixel(2, 0, Red);
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, Picture);
  // An all-black mask would hide the whole frame if it were used, so the green pixels below prove
  // that the key alone decides.
  Sprite.LoadMask(0, TBitmap(3, 2, pictures::BlackPixel));
  Sprite.SetTransparent(true);
  const TBitmap& Buffer = Render();
  EXPECT_EQ(Buffer.Pixel(0, 1), Grey);
  EXPECT_EQ(Buffer.Pixel(2, 0), Grey);
  EXPECT_EQ(Buffer.Pixel(1, 0), Green);
  EXPECT_EQ(Buffer.Pixel(2, 1), Green);
}

TEST_F(CompositingTest, ChildrenAreClippedByTheirParent) {
  TSprite& Parent = View.NewSprite();
  Parent.SetLeft(20);
  Parent.SetTop(20);
  // Larger than its frame size, so that the parent shows what lies below it.
  Parent.SetWidth(40);
  Parent.SetHeight(40);
  Parent.SetColor(pictures::clNone);
  TSprite& Child = Parent.NewChild();
  Child.LoadFrame(0, TBitmap(30, 30, Blue));
  // The child would cover 10 to 39 in the view on both axes. The parent begins at 20, which leaves
  // 20 to 39, a square of 20 pixels.
  Child.SetLeft(-10);
  Child.SetTop(-10);
  EXPECT_TRUE(OnlyRectIs(Render(), TRect::FromSize(20, 20, 20, 20), Blue));
}

TEST_F(CompositingTest, ClNoneBackgroundKeepsThePreviousFrame) {
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(4, 4, Red));
  // Drawn while the background is still grey, this frame leaves the red square at column 0 that
  // the next one must not erase.
  Render();
  View.SetColor(pictures::clNone);
  Sprite.SetLeft(10);
  const TBitmap& Buffer = Render();
  EXPECT_EQ(Buffer.Pixel(0, 0), Red);  // the trail
  EXPECT_EQ(Buffer.Pixel(10, 0), Red);
}

TEST_F(CompositingTest, HugeSpritesCostOnlyTheirVisiblePart) {
  // Two billion pixels a side: a work image of that size could never be made.
  TBitmap Picture(4, 4, pictures::BlackPixel);
  Picture.Fill(TRect{2, 0, 4, 4}, Red);
  TBitmap Mask(4, 4, pictures::WhitePixel);
  TSprite& Sprite = View.NewSprite();
  Sprite.LoadFrame(0, Picture);
  Sprite.LoadMask(0, Mask);
  Sprite.SetStretch(true);
  Sprite.SetLeft(-1000000000);
  // Four picture columns over two billion pixels make 500 million each, so sprite column 1e9 maps
  // to 1e9 * 4 / 2e9 = 2, the first red one. The product 4e9 no longer fits a signed 32-bit
  // integer.
  Sprite.SetWidth(2000000000);
  Sprite.SetHeight(2000000000);
  TSprite& Child = Sprite.NewChild();
  // Cancels the parent's offset of -1e9, so the child covers view columns 0 to 4 and column 5
  // shows the parent again.
  Child.SetLeft(1000000000);
  Child.SetTop(0);
  Child.SetWidth(5);
  Child.SetHeight(5);
  Child.SetColor(pictures::PixelToColour(Green));
  const TBitmap& Buffer = Render();
  // Column 0 of the view is column 1e9 of the sprite, exactly half way: the red half.
  EXPECT_EQ(Buffer.Pixel(0, 10), Red);
  EXPECT_EQ(Buffer.Pixel(63, 63), Red);
  EXPECT_EQ(Buffer.Pixel(0, 0), Green);
  EXPECT_EQ(Buffer.Pixel(5, 0), Red);
}

// A random scene: sprites with random pictures, masks (grey included), keys, sizes, scroll
// offsets and children, some of them far outside the view.
// With PureMasks, the masks are black and white only (their compact form), and the first sprite
// is often large enough to cover the whole view (the view's colour left out under it).
class TSceneMaker {
 public:
  explicit TSceneMaker(unsigned Seed, bool PureMasks = false)
      : FRandom(Seed), FPureMasks(PureMasks) {}

  void Fill(TSpriteView& View) {
    const int Count = Between(1, 4);
    for (int I = 0; I < Count; ++I) Shape(View.NewSprite(), 0, FPureMasks && I == 0);
    if (Between(0, 5) == 0) View.SetColor(pictures::clNone);
  }

 private:
  // Both ends are included; Between(0, 5) == 0 therefore holds one time in six.
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  TPixel Colour() {
    // Few colours make accidental matches with a key pixel frequent. The index below runs from 0
    // to 7 and has to follow the length of this list.
    static constexpr TPixel Palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                         0x0000FF, 0x808080, 0x123456, 0xFEFFFF};
    return Palette[Between(0, 7)];
  }

  TBitmap Picture(int Width, int Height, bool AsMask) {
    TBitmap Result(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X)
        Result.SetPixel(X, Y,
                        AsMask
                            ? (!FPureMasks && Between(0, 3) == 0
                                   ? 0x808080u
                                   : (Between(0, 1) ? pictures::WhitePixel : pictures::BlackPixel))
                            : Colour());
    return Result;
  }

  // A Large sprite is about the view's size (48 x 40) or more, near its top-left corner.
  void Shape(TSprite& Sprite, int Depth, bool Large = false) {
    const int FrameWidth = Large ? Between(40, 56) : Between(1, 9);
    const int FrameHeight = Large ? Between(34, 48) : Between(1, 9);
    const int Frames = Between(0, 3);
    for (int F = 0; F < Frames; ++F) Sprite.LoadFrame(F, Picture(FrameWidth, FrameHeight, false));
    const int Masks = Large ? Between(0, 1) * Between(0, 2) : Between(0, 2);
    for (int M = 0; M < Masks; ++M)
      Sprite.LoadMask(M, Large ? Picture(FrameWidth, FrameHeight, true)
                               : Picture(Between(1, 9), Between(1, 9), true));
    Sprite.SetLeft(Large ? Between(-6, 1) : Between(-20, 40));
    Sprite.SetTop(Large ? Between(-6, 1) : Between(-20, 40));
    // Often the size the first picture gave, so that frame and rectangle sizes meet exactly.
    if (Between(0, 2) != 0) Sprite.SetWidth(Large ? Between(44, 60) : Between(-2, 30));
    if (Between(0, 2) != 0) Sprite.SetHeight(Large ? Between(38, 52) : Between(-2, 30));
    Sprite.SetScrollX(Between(0, 2) == 0 ? Between(-8, 8) : 0);
    Sprite.SetScrollY(Between(0, 2) == 0 ? Between(-8, 8) : 0);
    Sprite.SetStretch(Between(0, 2) == 0);
    Sprite.SetTransparent(Between(0, 4) == 0);
    Sprite.SingleMask = Between(0, 3) == 0;
    Sprite.SetCurrentFrame(Between(-1, 3));
    Sprite.SetColor(Between(0, 3) == 0 ? pictures::clNone : pictures::PixelToColour(Colour()));
    Sprite.SetVisible(Between(0, 9) != 0);
    if (Depth < 2) {
      const int Children = Between(0, 2);
      for (int C = 0; C < Children; ++C) Shape(Sprite.NewChild(), Depth + 1);
    }
    if (Between(0, 3) == 0) Sprite.SetZOrder(0);
  }

  std::mt19937 FRandom;
  bool FPureMasks;
};

void ExpectStepByStepPixels(bool PureMasks) {
  for (unsigned Seed = 1; Seed <= 2000; ++Seed) {
    TViewFixture Fixture(48, 40);
    TSpriteView& View = Fixture.View;
    View.SetColor(0x203040);
    TSceneMaker(Seed, PureMasks).Fill(View);
    View.RenderFrame();
    TBitmap Expected = View.Buffer();
    testing::TReferenceCompositor(View.PageToShow()).RenderFrame(View, Expected);
    View.RenderFrame();
    const TBitmap& Actual = View.Buffer();
    for (std::int64_t Y = 0; Y < Actual.Height(); ++Y)
      for (std::int64_t X = 0; X < Actual.Width(); ++X)
        ASSERT_EQ(Actual.Pixel(X, Y), Expected.Pixel(X, Y))
            << "seed " << Seed << " pixel (" << X << ", " << Y << ")";
  }
}

TEST(CompositingEquivalenceTest, EveryMethodGivesTheStepByStepPixels) {
  ExpectStepByStepPixels(false);
}

// The shortcuts: black-and-white masks through their runs, and fills left out under sprites
// that cover them (or kept, where a mask, a key, a gap or a hidden sprite lets them show).
TEST(CompositingEquivalenceTest, CompactMasksAndSkippedFillsGiveTheStepByStepPixels) {
  ExpectStepByStepPixels(true);
}

}  // namespace
}  // namespace launcher::sprites
