// Drawing a sprite and its subtree into a target image.
//
// A sprite is drawn by one of five methods, chosen by its state: keyed, masked, masked
// children, plain and composed. Each method is defined as a sequence of rectangle operations on
// work images the size of the sprite; here every method computes the same pixels directly on
// the target, and only for the part of the sprite that can reach it (the visible rectangle), so
// that a sprite millions of pixels wide costs what its visible part costs. Work images remain
// only where the children must be composed apart from the target before a mask combines them,
// and they too cover only the visible part.
#include <algorithm>

#include "pictures/raster.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites {

using pictures::TBitmap;
using pictures::TRasterOp;
using pictures::TRect;

void TSprite::Draw(const TDrawTarget& Target) {
  AdvanceAnimation(FView.FFrameTime);
  DrawAdvanced(Target);
}

void TSprite::DrawAdvanced(const TDrawTarget& Target) {
  if (!FVisible) return;
  if (FParent == nullptr && Page != FView.FPageToShow) return;

  const bool HasFrame = 0 <= FCurrentFrame && FCurrentFrame < FFrameCount;
  const std::int32_t Mask = SingleMask ? 0 : FCurrentFrame;
  const bool HasMask = 0 <= Mask && Mask < FMaskCount;
  const bool Scrolled = FScrollX != 0 || FScrollY != 0;
  const bool HasChildren = !FChildren.empty();
  if (!HasFrame && !HasChildren && FColor == pictures::clNone) return;

  const TRect Rect =
      TRect::FromSize(Target.Offset.X + FLeft, Target.Offset.Y + FTop, FWidth, FHeight);
  const TRect Visible = Intersect(Intersect(Rect, Target.Clip), Target.Image.Bounds());
  if (Visible.Empty()) {
    // Nothing of the sprite reaches the target, but its children are still drawn as far as
    // their animations are concerned.
    if (HasChildren) AdvanceHiddenSubtree();
    return;
  }

  if (FTransparent)
    DrawKeyed(Target, Visible);
  else if (HasMask)
    DrawMasked(Target, Visible, Mask, HasFrame);
  else if (HasFrame && !HasChildren && !Scrolled)
    DrawPlain(Target, Visible);
  else
    DrawComposed(Target, Visible, HasFrame);
}

void TSprite::DrawChildren(const TDrawTarget& Target) {
  if (FChildren.empty()) return;
  for (TSprite* Child : SortedByZOrder(FChildren, ChildCount())) Child->Draw(Target);
}

// What drawing the children does to them when none of their pixels can be seen: each advances
// its animation, and a visible child passes that on to its own children.
void TSprite::AdvanceHiddenSubtree() {
  if (FChildren.empty()) return;
  for (TSprite* Child : SortedByZOrder(FChildren, ChildCount())) {
    Child->AdvanceAnimation(FView.FFrameTime);
    if (Child->FVisible) Child->AdvanceHiddenSubtree();
  }
}

namespace {

// The sprite's geometry in the target image for one drawing.
struct TPlacement {
  std::int64_t X;  // the rectangle's top-left corner
  std::int64_t Y;
  TRect FrameRect;       // where the frame, its mask and its fill go
  TRect Cell;            // the whole of a cell
  const TBitmap* Frame;  // the current frame's cell
};

TPlacement Place(const TSprite& Sprite, const TDrawTarget& Target) {
  TPlacement Result;
  Result.X = Target.Offset.X + Sprite.Left();
  Result.Y = Target.Offset.Y + Sprite.Top();
  const std::int64_t FrameLeft = Result.X + Sprite.ScrollX();
  const std::int64_t FrameTop = Result.Y + Sprite.ScrollY();
  Result.FrameRect =
      Sprite.Stretch()
          ? TRect::FromSize(FrameLeft, FrameTop, Sprite.Width(), Sprite.Height())
          : TRect::FromSize(FrameLeft, FrameTop, Sprite.FrameWidth(), Sprite.FrameHeight());
  Result.Cell = TRect::FromSize(0, 0, Sprite.FrameWidth(), Sprite.FrameHeight());
  Result.Frame = &Sprite.Cell(TSprite::TCellKind::Frame, Sprite.CurrentFrame());
  return Result;
}

}  // namespace

// Whether the frame-sized area, where a composed sprite's frame goes, leaves part of its
// rectangle uncovered.
bool TSprite::FrameSizeLeavesGaps() const {
  return FFrameWidth < FWidth || FFrameHeight < FHeight || FScrollX > 0 || FScrollY > 0 ||
         std::int64_t{FScrollX} + FFrameWidth < FWidth ||
         std::int64_t{FScrollY} + FFrameHeight < FHeight;
}

// Follows the choice of method in DrawAdvanced: the plain and the composed methods with a frame
// are opaque over what their frame (or a composed sprite's white) covers.
bool TSprite::CoversOpaquely(const TDrawTarget& Target) const {
  if (!FVisible) return false;
  if (FParent == nullptr && Page != FView.FPageToShow) return false;
  const bool HasFrame = 0 <= FCurrentFrame && FCurrentFrame < FFrameCount;
  const std::int32_t Mask = SingleMask ? 0 : FCurrentFrame;
  if (FTransparent || (0 <= Mask && Mask < FMaskCount) || !HasFrame) return false;
  const TRect Area = Intersect(Target.Clip, Target.Image.Bounds());
  const auto Covers = [&Area](const TRect& Rect) { return Intersect(Rect, Area) == Area; };
  const auto [X, Y, FrameRect, Cell, Frame] = Place(*this, Target);
  (void)Cell;
  (void)Frame;
  if (!Covers(TRect::FromSize(X, Y, FWidth, FHeight))) return false;
  const bool Scrolled = FScrollX != 0 || FScrollY != 0;
  if (FChildren.empty() && !Scrolled)  // plain
    return FStretch || Covers(TRect::FromSize(X, Y, std::min(FFrameWidth, FWidth),
                                              std::min(FFrameHeight, FHeight)));
  return !FrameSizeLeavesGaps() || Covers(FrameRect);  // composed
}

// The frame cell straight into the target: scaled to the whole rectangle with Stretch, else
// the part of the cell that fits the rectangle, at its top-left corner.
void TSprite::DrawPlain(const TDrawTarget& Target, const TRect& Visible) {
  const auto [X, Y, FrameRect, Cell, Frame] = Place(*this, Target);
  (void)FrameRect;
  if (FStretch) {
    pictures::CopyRect(Target.Image, TRect::FromSize(X, Y, FWidth, FHeight), *Frame, Cell,
                       TRasterOp::Copy, Visible);
    return;
  }
  const std::int64_t ShownWidth = std::min(FFrameWidth, FWidth);
  const std::int64_t ShownHeight = std::min(FFrameHeight, FHeight);
  pictures::CopyRect(Target.Image, TRect::FromSize(X, Y, ShownWidth, ShownHeight), *Frame,
                     TRect::FromSize(0, 0, ShownWidth, ShownHeight), TRasterOp::Copy, Visible);
}

// The frame or the fill over the background, then the children, all clipped to the rectangle.
// When the frame-sized area covers the whole rectangle the background is white rather than
// what lay below (a fresh work image), which only shows where a stretched frame is scrolled.
void TSprite::DrawComposed(const TDrawTarget& Target, const TRect& Visible, bool HasFrame) {
  const auto [X, Y, FrameRect, Cell, Frame] = Place(*this, Target);
  // The white is left out where the frame covers it anyway.
  const bool FrameCoversVisible = HasFrame && Intersect(FrameRect, Visible) == Visible;
  if (!FrameSizeLeavesGaps() && !FrameCoversVisible)
    Target.Image.Fill(Visible, pictures::WhitePixel);
  if (HasFrame)
    pictures::CopyRect(Target.Image, FrameRect, *Frame, Cell, TRasterOp::Copy, Visible);
  else if (FColor != pictures::clNone)
    Target.Image.Fill(Intersect(FrameRect, Visible), pictures::ColourToPixel(FColor));
  DrawChildren(TDrawTarget{Target.Image, {X, Y}, Visible});
}

// Every frame pixel of the key colour, and the rest of the rectangle, shows what lay below.
// Without children the key is the current frame's bottom-left pixel, with children the first
// cell's; the children are drawn over the keyed frame and are not keyed themselves.
void TSprite::DrawKeyed(const TDrawTarget& Target, const TRect& Visible) {
  const auto [X, Y, FrameRect, Cell, Frame] = Place(*this, Target);
  const bool HasChildren = !FChildren.empty();
  const TBitmap& KeyCell = HasChildren ? this->Cell(TCellKind::Frame, 0) : *Frame;
  const pictures::TPixel Key = KeyCell.Pixel(0, std::int64_t{FFrameHeight} - 1);
  pictures::CopyKeyed(Target.Image, FrameRect, *Frame, Cell, Key, Visible);
  if (HasChildren) DrawChildren(TDrawTarget{Target.Image, {X, Y}, Visible});
}

// Inside the frame rectangle each pixel becomes (background AND NOT mask) OR (picture AND
// mask), the picture being the frame with the children over it, or, without a frame, the
// background with the children over it; outside the frame rectangle the background stays.
// A masked sprite without frame and children paints nothing.
void TSprite::DrawMasked(const TDrawTarget& Target, const TRect& Visible, std::int32_t Mask,
                         bool HasFrame) {
  const auto [X, Y, FrameRect, Cell, Frame] = Place(*this, Target);
  const TBitmap& MaskCell = this->Cell(TCellKind::Mask, Mask);
  const bool HasChildren = !FChildren.empty();
  // The compact form of a black-and-white mask serves where the mask is not scaled.
  const auto At = static_cast<std::size_t>(Mask);
  const pictures::TMaskRuns* Runs = At < FMaskRuns.size() && FMaskRuns[At].has_value() &&
                                            FMaskRuns[At]->Width() == MaskCell.Width() &&
                                            FMaskRuns[At]->Height() == MaskCell.Height() &&
                                            FrameRect.Width() == Cell.Width() &&
                                            FrameRect.Height() == Cell.Height()
                                        ? &*FMaskRuns[At]
                                        : nullptr;
  if (!HasChildren) {
    if (!HasFrame) return;
    if (Runs != nullptr)
      pictures::CopyMasked(Target.Image, FrameRect, *Frame, Cell, *Runs, Visible);
    else
      pictures::CopyMasked(Target.Image, FrameRect, *Frame, Cell, MaskCell, Cell, Visible);
    return;
  }
  const TRect Area = Intersect(FrameRect, Visible);
  if (Area.Empty()) {
    AdvanceHiddenSubtree();
    return;
  }
  // The picture, for the visible part of the frame rectangle only.
  TBitmap Picture(Area.Width(), Area.Height());
  const TRect FrameRectInPicture = FrameRect.Offset(-Area.Left, -Area.Top);
  if (HasFrame)
    pictures::CopyRect(Picture, FrameRectInPicture, *Frame, Cell, TRasterOp::Copy,
                       Picture.Bounds());
  else
    pictures::CopyRect(Picture, Picture.Bounds(), Target.Image, Area, TRasterOp::Copy,
                       Picture.Bounds());
  DrawChildren(TDrawTarget{Picture, {X - Area.Left, Y - Area.Top}, Picture.Bounds()});
  if (Runs != nullptr)
    pictures::CopyMasked(Target.Image, FrameRect, Picture, FrameRectInPicture, *Runs, Area);
  else
    pictures::CopyMasked(Target.Image, FrameRect, Picture, FrameRectInPicture, MaskCell, Cell,
                         Area);
}

}  // namespace launcher::sprites
