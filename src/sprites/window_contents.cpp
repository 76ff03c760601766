// What a script window shows and what lies under a point of it, for the inspector that menu
// authors turn on: read from the view and the owner's hotspot names, changing neither.

#include <cstdint>

#include "pictures/geometry.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "sprites/window.h"

namespace launcher::sprites {

namespace {

platform::TWindowRect WindowRect(const pictures::TRect& Rect) {
  return platform::TWindowRect{Rect.Left, Rect.Top, Rect.Width(), Rect.Height()};
}

platform::TInspectedGraphic InspectedGraphic(const TSpriteRect& Entry) {
  const TSprite& Sprite = *Entry.Sprite;
  platform::TInspectedGraphic Graphic;
  Graphic.Name = Sprite.Name;
  Graphic.Outline = WindowRect(Entry.VisibleRect);
  // The map the hit test reads: the frame's own, or the one map of them all.
  const std::int32_t Map = Sprite.SingleHotSpot ? 0 : Sprite.CurrentFrame();
  if (Map < 0 || Map >= Sprite.HotSpotCount()) return Graphic;
  const pictures::TBitmap& Cell = Sprite.Cell(TSprite::TCellKind::HotSpot, Map);
  if (Cell.Empty()) return Graphic;
  Graphic.HotSpotMap =
      platform::TPixelImage{Cell.Pixels().data(), static_cast<std::int32_t>(Cell.Width()),
                            static_cast<std::int32_t>(Cell.Height())};
  // At the scroll offset, over the rectangle when stretched, else at the frame's own size.
  Graphic.HotSpotPlace = platform::TWindowRect{
      Entry.Bounds.Left + Sprite.ScrollX(), Entry.Bounds.Top + Sprite.ScrollY(),
      Sprite.Stretch() ? Sprite.Width() : Sprite.FrameWidth(),
      Sprite.Stretch() ? Sprite.Height() : Sprite.FrameHeight()};
  return Graphic;
}

}  // namespace

platform::TWindowInspection TWindow::Inspect(std::int32_t X, std::int32_t Y) const {
  platform::TWindowInspection Inspection;
  Inspection.WindowName = FWindowName;
  if (FReleased) return Inspection;
  for (const TSpriteRect& Entry : FSpriteView->ShownSprites()) {
    Inspection.Graphics.push_back(InspectedGraphic(Entry));
  }
  if (!pictures::TRect{0, 0, FWidth, FHeight}.Contains(X, Y)) return Inspection;
  // What a pointer move there would name.
  const TSpriteHit Hit = FSpriteView->Hit(X, Y, THitKind::Move);
  if (Hit.Sprite == nullptr) return Inspection;
  Inspection.OverGraphic = true;
  Inspection.GraphicName = Hit.Sprite->Name;
  if (!Hit.HotSpot) return Inspection;
  Inspection.OverHotSpot = true;
  Inspection.HotSpotColour = Hit.HotSpotColor;
  if (const std::string* Name = FOwner.FindHotSpot(*Hit.Sprite, Hit.HotSpotColor)) {
    Inspection.HotSpotName = *Name;
  }
  return Inspection;
}

}  // namespace launcher::sprites
