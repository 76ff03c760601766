/*
 * Draws a view's sprites, back to front, into a bitmap. RenderFrame lays down the view's colour
 * and hands each top-level sprite to Draw, which picks one way of composing from the sprite's
 * transparency, mask, frame and children. Most of these ways build work images in the sprite's own
 * coordinates, and DrawChildren calls Draw again with such an image as the target. That is why a
 * sprite's position is always taken relative to the target it is given.
 */
#pragma once

// A second, literal rendering of sprite compositing, for tests: every drawing method is carried
// out step by step on work images the size of the whole sprite, one pixel at a time, with none
// of the engine's shortcuts. The engine composes only what is visible and combines steps; both
// must give the same pixels.

#include <algorithm>
#include <cstdint>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "pictures/geometry.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites::testing {

using pictures::TBitmap;
using pictures::TPixel;
using pictures::TRect;

// With a mask as source, And keeps the destination under white and blackens it under black; Or
// then merges two images that are black where the other shows.
enum class TRefOp { Copy, And, Or };

inline void RefCopy(TBitmap& Destination, const TRect& To, const TBitmap& Source, const TRect& From,
                    TRefOp Op) {
  // Leaves before any scaling is done with an empty length.
  if (To.Empty() || From.Empty()) return;
  // Only the loop is clipped to the destination. Offsets still count from To's own corner, so with
  // To.Left at -3 the first visible column samples offset 3, as it would unclipped.
  for (std::int64_t Y = std::max<std::int64_t>(To.Top, 0);
       Y < std::min(To.Bottom, Destination.Height()); ++Y)
    for (std::int64_t X = std::max<std::int64_t>(To.Left, 0);
         X < std::min(To.Right, Destination.Width()); ++X) {
      const std::int64_t SX =
          From.Left + pictures::ScaleOffset(X - To.Left, From.Width(), To.Width());
      const std::int64_t SY =
          From.Top + pictures::ScaleOffset(Y - To.Top, From.Height(), To.Height());
      const TPixel S = Source.Pixel(SX, SY);
      const TPixel D = Destination.Pixel(X, Y);
      Destination.SetPixel(X, Y, Op == TRefOp::Copy ? S : Op == TRefOp::And ? (D & S) : (D | S));
    }
}

inline void RefKeyed(TBitmap& Destination, const TRect& To, const TBitmap& Source,
                     const TRect& From, TPixel Key) {
  if (To.Empty() || From.Empty()) return;
  for (std::int64_t Y = To.Top; Y < To.Bottom; ++Y)
    for (std::int64_t X = To.Left; X < To.Right; ++X) {
      const TPixel S =
          Source.Pixel(From.Left + pictures::ScaleOffset(X - To.Left, From.Width(), To.Width()),
                       From.Top + pictures::ScaleOffset(Y - To.Top, From.Height(), To.Height()));
      // The key is compared with the pixel sampled after scaling.
      if (S != Key) Destination.SetPixel(X, Y, S);
    }
}

// An empty or inverted rectangle fills nothing, which FillBands relies on when its bands meet or
// overlap.
inline void RefFill(TBitmap& Destination, const TRect& Rect, TPixel Pixel) {
  for (std::int64_t Y = Rect.Top; Y < Rect.Bottom; ++Y)
    for (std::int64_t X = Rect.Left; X < Rect.Right; ++X) Destination.SetPixel(X, Y, Pixel);
}

// The mask keeps the top byte zero, so that white becomes exactly black and black exactly white.
inline void RefInvert(TBitmap& Image) {
  for (std::int64_t Y = 0; Y < Image.Height(); ++Y)
    for (std::int64_t X = 0; X < Image.Width(); ++X)
      Image.SetPixel(X, Y, ~Image.Pixel(X, Y) & 0xFFFFFF);
}

// The sprite's cells side by side in one image, as a strip: frames, masks, hotspot maps.
inline TBitmap RefStrip(const TSprite& S) {
  // A negative frame size counts as zero and gives an empty strip.
  const std::int64_t FW = std::max(S.FrameWidth(), 0), FH = std::max(S.FrameHeight(), 0);
  const std::int64_t Cells = std::int64_t{S.FrameCount()} + S.MaskCount() + S.HotSpotCount();
  TBitmap Strip(Cells * FW, FH);
  for (std::int64_t I = 0; I < Cells; ++I) {
    // The index runs on past the frames into the masks and then the hotspot maps, so mask M sits
    // in column (FrameCount + M) * FW of the strip.
    const TBitmap& Cell = S.Cell(TSprite::TCellKind::Frame, I);
    for (std::int64_t Y = 0; Y < FH; ++Y)
      for (std::int64_t X = 0; X < FW; ++X) Strip.SetPixel(I * FW + X, Y, Cell.Pixel(X, Y));
  }
  return Strip;
}

class TReferenceCompositor {
 public:
  explicit TReferenceCompositor(std::int32_t PageToShow) : FPageToShow(PageToShow) {}

  void DrawChildren(const TSprite& Sprite, TBitmap& Image) const {
    // Goes by ZOrder, not by index. Values are looked for from 0 to the child count less one, so a
    // child outside that range is not drawn.
    for (std::int32_t Z = 0; Z < Sprite.ChildCount(); ++Z)
      for (std::int32_t I = 0; I < Sprite.ChildCount(); ++I)
        if (Sprite.Children(I).ZOrder() == Z) Draw(Sprite.Children(I), Image);
  }

  void Draw(const TSprite& S, TBitmap& Target) const {
    if (!S.Visible()) return;
    // The page filter applies to top-level sprites only; children show with their parent.
    if (S.ParentSprite() == nullptr && S.Page != FPageToShow) return;
    const std::int64_t X = S.Left(), Y = S.Top(), W = S.Width(), H = S.Height();
    const std::int64_t FW = S.FrameWidth(), FH = S.FrameHeight(), SX = S.ScrollX(),
                       SY = S.ScrollY();
    // With SingleMask, mask 0 serves all frames.
    const std::int32_t M = S.SingleMask ? 0 : S.CurrentFrame();
    const bool HasFrame = 0 <= S.CurrentFrame() && S.CurrentFrame() < S.FrameCount();
    const bool HasMask = 0 <= M && M < S.MaskCount();
    const bool Scrolled = SX != 0 || SY != 0;
    const bool HasChildren = S.ChildCount() > 0;
    if (!HasFrame && !HasChildren && S.Color() == pictures::clNone) return;
    if (W <= 0 || H <= 0) return;  // an empty rectangle shows nothing

    const TRect Whole = TRect::FromSize(X, Y, W, H);
    const TRect Local = TRect::FromSize(0, 0, W, H);
    // Scrolling shifts the picture inside the sprite. Stretched, it has the sprite's size;
    // otherwise it keeps the frame's.
    const TRect FrameRect =
        S.Stretch() ? TRect::FromSize(SX, SY, W, H) : TRect::FromSize(SX, SY, FW, FH);
    const TRect Cell = TRect::FromSize(S.CurrentFrame() * FW, 0, FW, FH);
    const TBitmap Strip = RefStrip(S);
    // Fills the part of the sprite that FrameRect leaves uncovered. Unstretched with W = 20, FW =
    // 10 and SX = 4, the left band is 4 wide and the right one 20 - 14 = 6, which leaves columns 4
    // to 13. The limits to W and H matter when the picture is scrolled right out of view.
    const auto FillBands = [&](TBitmap& Image, TPixel Pixel) {
      const std::int64_t L = std::min(SX > 0 ? SX : 0, W);
      const std::int64_t T = std::min(SY > 0 ? SY : 0, H);
      std::int64_t R = 0, B = 0;
      if (S.Stretch()) {
        R = SX < 0 ? -SX : 0;
        B = SY < 0 ? -SY : 0;
      } else {
        R = std::max<std::int64_t>(W - (SX + FW), 0);
        B = std::max<std::int64_t>(H - (SY + FH), 0);
      }
      R = std::min(R, W);
      B = std::min(B, H);
      RefFill(Image, TRect{0, 0, W, T}, Pixel);
      RefFill(Image, TRect{0, T, L, H - B}, Pixel);
      RefFill(Image, TRect{W - R, T, W, H - B}, Pixel);
      RefFill(Image, TRect{0, H - B, W, H}, Pixel);
    };
    const auto CopyBack = [&](const TBitmap& Image) {
      RefCopy(Target, Whole, Image, Local, TRefOp::Copy);
    };
    // What lies under the sprite, in the sprite's coordinates. Pixels nothing is drawn on go back
    // unchanged in CopyBack.
    const auto TargetCopy = [&] {
      TBitmap Image(W, H, pictures::WhitePixel);
      RefCopy(Image, Local, Target, Whole, TRefOp::Copy);
      return Image;
    };

    if (S.Transparent()) {
      if (!HasChildren) {
        TBitmap G(W, H, pictures::WhitePixel);
        RefCopy(G, FrameRect, Strip, Cell, TRefOp::Copy);
        // The bottom-left pixel of the current frame is the transparent colour. The bands get the
        // same colour, so the keyed copy skips them too.
        const TPixel K = Strip.Pixel(S.CurrentFrame() * FW, FH - 1);
        FillBands(G, K);
        RefKeyed(Target, Whole, G, Local, K);
      } else {
        TBitmap B = TargetCopy();
        TBitmap F(FW, FH);
        RefCopy(F, F.Bounds(), Strip, Cell, TRefOp::Copy);
        // With children the key comes from the first cell of the strip, whichever frame is shown.
        const TPixel K = Strip.Pixel(0, FH - 1);
        RefKeyed(B, FrameRect, F, F.Bounds(), K);
        // Children are drawn after the keying, so their pixels show even in the key colour.
        DrawChildren(S, B);
        CopyBack(B);
      }
    } else if (HasMask && HasFrame) {
      TBitmap B = TargetCopy();
      TBitmap F(W, H, pictures::WhitePixel);
      TBitmap Mask = S.GetMask(M);
      // Inverted, the mask cuts a hole in the background where the sprite will show. The plain
      // mask from the strip later cuts the sprite to the same shape.
      RefInvert(Mask);
      RefCopy(B, FrameRect, Mask, Mask.Bounds(), TRefOp::And);
      RefCopy(F, FrameRect, Strip, Cell, TRefOp::Copy);
      // Must come before the And below, so that the mask cuts the children as well.
      DrawChildren(S, F);
      RefCopy(F, FrameRect, Strip, TRect::FromSize((S.FrameCount() + M) * FW, 0, FW, FH),
              TRefOp::And);
      // Black adds nothing in the Or, so the background stays in the bands, and children reaching
      // into them are hidden.
      FillBands(F, pictures::BlackPixel);
      RefCopy(B, Local, F, Local, TRefOp::Or);
      CopyBack(B);
    } else if (HasMask) {
      if (!HasChildren) return;
      TBitmap B = TargetCopy();
      // Without a frame the children are drawn over a copy of the background, which then shows
      // between them inside the mask.
      TBitmap F = B;
      DrawChildren(S, F);
      TBitmap Mask = S.GetMask(M);
      RefCopy(F, FrameRect, Mask, Mask.Bounds(), TRefOp::And);
      // The mask is inverted in place, so F has to be cut before this line and B after it.
      RefInvert(Mask);
      RefCopy(B, FrameRect, Mask, Mask.Bounds(), TRefOp::And);
      FillBands(F, pictures::BlackPixel);
      RefCopy(B, Local, F, Local, TRefOp::Or);
      CopyBack(B);
    } else if (HasFrame && !HasChildren && !Scrolled) {
      if (S.Stretch()) {
        RefCopy(Target, Whole, Strip, Cell, TRefOp::Copy);
      } else {
        // Frame and sprite are cut to their common size: a frame 30 wide in a sprite 20 wide shows
        // its left 20 columns unscaled.
        const std::int64_t ShownW = std::min(FW, W), ShownH = std::min(FH, H);
        RefCopy(Target, TRect::FromSize(X, Y, ShownW, ShownH), Strip,
                TRect::FromSize(Cell.Left, 0, ShownW, ShownH), TRefOp::Copy);
      }
    } else {
      TBitmap I(W, H, pictures::WhitePixel);
      // The background is needed only where the frame's size and scroll leave a gap; otherwise the
      // image starts white.
      if (FW < W || FH < H || SX > 0 || SY > 0 || SX + FW < W || SY + FH < H) I = TargetCopy();
      if (HasFrame)
        RefCopy(I, FrameRect, Strip, Cell, TRefOp::Copy);
      else if (S.Color() != pictures::clNone)
        RefFill(I, FrameRect, pictures::ColourToPixel(S.Color()));
      DrawChildren(S, I);
      CopyBack(I);
    }
  }

  // A whole frame over Buffer as it was before the frame.
  void RenderFrame(const TSpriteView& View, TBitmap& Buffer) const {
    // Without a colour, the old contents of Buffer remain as the background.
    if (View.Color() != pictures::clNone) Buffer.Fill(pictures::ColourToPixel(View.Color()));
    // Stops at the first Z no sprite has, so the orders must run from 0 without gaps. For equal
    // orders only the sprite with the lowest index is drawn.
    for (std::int32_t Z = 0;; ++Z) {
      const TSprite* Found = nullptr;
      for (std::int32_t I = 0; I < View.SpriteCount() && Found == nullptr; ++I)
        if (View.Sprites(I).ZOrder() == Z) Found = &View.Sprites(I);
      if (Found == nullptr) break;
      Draw(*Found, Buffer);
    }
  }

 private:
  std::int32_t FPageToShow;
};

}  // namespace launcher::sprites::testing
