// Hit testing: which sprite lies on top under a point of the view for a kind of mouse event,
// and which hotspot colour of it the point falls on.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pictures/colour.h"
#include "pictures/geometry.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites {

using pictures::TPoint;
using pictures::TRect;

namespace {

bool TakesKind(const TSprite& Sprite, THitKind Kind) {
  return ((Sprite.MouseOptions >> static_cast<unsigned>(Kind)) & 1U) != 0;
}

// The point (LX, LY) of a sprite's rectangle mapped onto its frame when the frame is stretched
// over the rectangle; unchanged otherwise.
TPoint ToFrame(const TSprite& Sprite, std::int64_t LX, std::int64_t LY) {
  if (!Sprite.Stretch()) return TPoint{LX, LY};
  return TPoint{pictures::ScaleOffset(LX, Sprite.FrameWidth(), Sprite.Width()),
                pictures::ScaleOffset(LY, Sprite.FrameHeight(), Sprite.Height())};
}

bool InsideFrame(const TSprite& Sprite, const TPoint& Local) {
  return Local.X >= 0 && Local.Y >= 0 && Local.X < Sprite.FrameWidth() &&
         Local.Y < Sprite.FrameHeight();
}

// The mask that serves the current frame, or -1 when there is none.
std::int32_t UsableMask(const TSprite& Sprite) {
  const std::int32_t Mask = Sprite.SingleMask ? 0 : Sprite.CurrentFrame();
  return Mask >= 0 && Mask < Sprite.MaskCount() ? Mask : -1;
}

bool MaskWhiteAt(const TSprite& Sprite, std::int32_t Mask, const TPoint& Local) {
  return Sprite.Cell(TSprite::TCellKind::Mask, Mask).Pixel(Local.X, Local.Y) ==
         pictures::WhitePixel;
}

}  // namespace

TPoint TSpriteView::AbsolutePosition(const TSprite& Sprite) const {
  TPoint Position;
  for (const TSprite* Each = &Sprite; Each != nullptr; Each = Each->ParentSprite()) {
    Position.X += Each->Left();
    Position.Y += Each->Top();
  }
  return Position;
}

TSpriteHit TSpriteView::SpriteAt(std::int32_t X, std::int32_t Y, THitKind Kind) const {
  TSpriteHit Hit;
  std::vector<TSpriteRect> List;
  const TRect ViewRect{0, 0, FWidth, FHeight};
  // Back to front; z-orders outside 0 ... n - 1 take no part, as the drawing never reaches them.
  for (TSprite* Sprite : TSprite::SortedByZOrder(FSprites, SpriteCount())) {
    Collect(List, TPoint{}, *Sprite, ViewRect, X, Y);
  }
  // Front to back: the first candidate that takes the event and is opaque under the point wins.
  for (auto Entry = List.rbegin(); Entry != List.rend(); ++Entry) {
    if (!TakesKind(*Entry->Sprite, Kind)) continue;
    if (!PixelHit(*Entry, X, Y)) continue;
    if (MaskedOutByAncestor(*Entry, X, Y)) continue;
    Hit.Sprite = Entry->Sprite;
    LookUpHotSpot(*Entry, X, Y, Hit);
    return Hit;
  }
  return Hit;
}

void TSpriteView::Collect(std::vector<TSpriteRect>& List, TPoint Origin, TSprite& Sprite,
                          const TRect& Clip, std::int32_t X, std::int32_t Y) const {
  if (!Sprite.Visible() || Sprite.Page != FPageToShow) return;
  const TRect Bounds = TRect::FromSize(Origin.X + Sprite.Left(), Origin.Y + Sprite.Top(),
                                       Sprite.Width(), Sprite.Height());
  const TRect VisibleRect = pictures::Intersect(Bounds, Clip);
  // Whole subtrees are skipped at the first rectangle that misses: children are clipped by it.
  if (VisibleRect.Empty() || !VisibleRect.Contains(X, Y)) return;
  List.push_back(TSpriteRect{&Sprite, Bounds, VisibleRect});
  const TPoint ChildOrigin{Bounds.Left, Bounds.Top};
  for (TSprite* Child : TSprite::SortedByZOrder(Sprite.FChildren, Sprite.ChildCount())) {
    Collect(List, ChildOrigin, *Child, VisibleRect, X, Y);
  }
}

std::vector<TSpriteRect> TSpriteView::ShownSprites() const {
  std::vector<TSpriteRect> List;
  const TRect ViewRect{0, 0, FWidth, FHeight};
  for (TSprite* Sprite : TSprite::SortedByZOrder(FSprites, SpriteCount())) {
    CollectShown(List, TPoint{}, *Sprite, ViewRect);
  }
  return List;
}

// As Collect, for every point of the view at once.
void TSpriteView::CollectShown(std::vector<TSpriteRect>& List, TPoint Origin, TSprite& Sprite,
                               const TRect& Clip) const {
  if (!Sprite.Visible() || Sprite.Page != FPageToShow) return;
  const TRect Bounds = TRect::FromSize(Origin.X + Sprite.Left(), Origin.Y + Sprite.Top(),
                                       Sprite.Width(), Sprite.Height());
  const TRect VisibleRect = pictures::Intersect(Bounds, Clip);
  if (VisibleRect.Empty()) return;
  List.push_back(TSpriteRect{&Sprite, Bounds, VisibleRect});
  const TPoint ChildOrigin{Bounds.Left, Bounds.Top};
  for (TSprite* Child : TSprite::SortedByZOrder(Sprite.FChildren, Sprite.ChildCount())) {
    CollectShown(List, ChildOrigin, *Child, VisibleRect);
  }
}

bool TSpriteView::PixelHit(const TSpriteRect& Entry, std::int32_t X, std::int32_t Y) const {
  const TSprite& Sprite = *Entry.Sprite;
  // Where the image lies: at the scroll offset, the rectangle's size when stretched, else the
  // frame's own size.
  const TRect Image =
      TRect::FromSize(Entry.Bounds.Left + Sprite.ScrollX(), Entry.Bounds.Top + Sprite.ScrollY(),
                      Sprite.Stretch() ? Sprite.Width() : Sprite.FrameWidth(),
                      Sprite.Stretch() ? Sprite.Height() : Sprite.FrameHeight());
  const TRect Shown =
      pictures::Intersect(pictures::Intersect(Entry.Bounds, Image), Entry.VisibleRect);
  if (Shown.Empty() || !Shown.Contains(X, Y)) return false;
  const TPoint Local = ToFrame(Sprite, X - Image.Left, Y - Image.Top);

  if (const std::int32_t Mask = UsableMask(Sprite); Mask >= 0) {
    // Only pure white is opaque; near-white is outside the shape.
    return InsideFrame(Sprite, Local) && MaskWhiteAt(Sprite, Mask, Local);
  }
  if (Sprite.Transparent()) {
    // The frame's bottom-left pixel is its transparent colour.
    const pictures::TBitmap& Frame = Sprite.Cell(TSprite::TCellKind::Frame, Sprite.CurrentFrame());
    const pictures::TPixel Key = Frame.Pixel(0, Sprite.FrameHeight() - 1);
    return InsideFrame(Sprite, Local) && Frame.Pixel(Local.X, Local.Y) != Key;
  }
  return true;
}

bool TSpriteView::MaskedOutByAncestor(const TSpriteRect& Entry, std::int32_t X,
                                      std::int32_t Y) const {
  std::vector<const TSprite*> Ancestors;
  for (const TSprite* Each = Entry.Sprite->ParentSprite(); Each != nullptr;
       Each = Each->ParentSprite()) {
    Ancestors.push_back(Each);
  }
  // From the top-level sprite down, P is each ancestor's top-left corner in view coordinates.
  TPoint P;
  for (auto Each = Ancestors.rbegin(); Each != Ancestors.rend(); ++Each) {
    const TSprite& Ancestor = **Each;
    P.X += Ancestor.Left();
    P.Y += Ancestor.Top();
    const std::int32_t Mask = UsableMask(Ancestor);
    if (Mask < 0) continue;
    const TPoint Local =
        ToFrame(Ancestor, X - P.X - Ancestor.ScrollX(), Y - P.Y - Ancestor.ScrollY());
    if (!InsideFrame(Ancestor, Local) || !MaskWhiteAt(Ancestor, Mask, Local)) return true;
  }
  return false;
}

void TSpriteView::LookUpHotSpot(const TSpriteRect& Entry, std::int32_t X, std::int32_t Y,
                                TSpriteHit& Hit) const {
  const TSprite& Sprite = *Entry.Sprite;
  const std::int32_t Map = Sprite.SingleHotSpot ? 0 : Sprite.CurrentFrame();
  if (Map < 0 || Map >= Sprite.HotSpotCount()) return;
  const TPoint Local = ToFrame(Sprite, X - Entry.Bounds.Left - Sprite.ScrollX(),
                               Y - Entry.Bounds.Top - Sprite.ScrollY());
  if (!InsideFrame(Sprite, Local)) return;
  Hit.HotSpot = true;
  Hit.HotSpotColor = pictures::PixelToColour(
      Sprite.Cell(TSprite::TCellKind::HotSpot, Map).Pixel(Local.X, Local.Y));
}

TSprite* TSpriteView::SelectedSpriteAt(std::int32_t X, std::int32_t Y, THitKind Kind) const {
  TSprite* Best = nullptr;
  std::int64_t BestArea = 0;
  for (TSprite* Sprite : FSelection) {
    if (!TakesKind(*Sprite, Kind)) continue;
    const TPoint Position = AbsolutePosition(*Sprite);
    if (!TRect::FromSize(Position.X, Position.Y, Sprite->Width(), Sprite->Height())
             .Contains(X, Y)) {
      continue;
    }
    // Among equal areas the first selected wins.
    const std::int64_t Area = std::int64_t{Sprite->Width()} * Sprite->Height();
    if (Best == nullptr || Area < BestArea) {
      Best = Sprite;
      BestArea = Area;
    }
  }
  return Best;
}

}  // namespace launcher::sprites
