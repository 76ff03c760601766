#include "sprites/sprite_view.h"

#include <algorithm>

#include "sprites/clock_digits.h"
#include "sprites/sprite_errors.h"

namespace launcher::sprites {

using pictures::TRect;

namespace {

// A new timer of the desktop class library ticks once a second until told otherwise.
constexpr std::uint32_t NewTimerInterval = 1000;

// Visits a sprite and its subtree, depth first, children in list order.
template <typename TVisit>
void VisitSubtree(TSprite& Sprite, const TVisit& Visit) {
  Visit(Sprite);
  for (std::int32_t Child = 0; Child < Sprite.ChildCount(); ++Child)
    VisitSubtree(Sprite.Children(Child), Visit);
}

// Milliseconds per frame, rounded down: 25 gives 40 and 60 gives 16. Above 1000 the quotient is 0
// and is raised to 1. Callers must rule out values below 1 first, since 0 would divide by zero.
std::uint32_t FrameInterval(std::int32_t FramesPerSecond) {
  return static_cast<std::uint32_t>(std::max(1000 / FramesPerSecond, 1));
}

}  // namespace

// The clock starts before the first render, which reads it, and the timer must exist before
// SetFramesPerSecond, which uses it.
TSpriteView::TSpriteView(TSpriteViewHost& Host) : FHost(Host), FMasterClock(Host.Ticks()) {
  FMasterClock.Start();
  RenderFrame();
  FFrameTimer = FHost.CreateTimer();
  FFrameTimer->SetInterval(NewTimerInterval);
  FFrameTimer->SetOnTimer([this] { FrameTimerTick(); });
  SetFramesPerSecond(25);
}

TSpriteView::~TSpriteView() {
  // No tick may come while the tree is taken down.
  FRepeatTimer.reset();
  FFrameTimer.reset();
  FResizeSnapshot.clear();
  // A delete handler sees every sprite go, deepest first. Without one nothing can watch, and
  // the tree goes at once: renumbering z-orders after each removal would cost the square of
  // the sprite count.
  if (OnSpriteDelete) {
    while (!FSprites.empty()) RemoveSprite(0);
  }
  // The selection holds plain pointers into the tree, so it is emptied before the sprites go.
  FSelection.clear();
  FSprites.clear();
}

void TSpriteView::SetSize(std::int32_t Width, std::int32_t Height) {
  FWidth = Width;
  FHeight = Height;
}

void TSpriteView::SetBufferLimit(const TRect& Limit) { FBufferLimit = Limit; }

void TSpriteView::ClearBufferLimit() { FBufferLimit.reset(); }

// The part of the view that is rendered, in view coordinates. A view of 800 x 600 with a limit
// spanning x 700 to 900 and y 0 to 100 gives x 700 to 800, y 0 to 100. Negative sizes count as 0.
TRect TSpriteView::BufferArea() const {
  const TRect Whole = TRect::FromSize(0, 0, std::max(FWidth, 0), std::max(FHeight, 0));
  if (!FBufferLimit) return Whole;
  TRect Area = pictures::Intersect(Whole, *FBufferLimit);
  if (Area.Empty()) Area = TRect{0, 0, 0, 0};
  return Area;
}

// Properties.

void TSpriteView::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  FFrameTimer->SetEnabled(Value);
}

void TSpriteView::SetColor(pictures::TColour Value) {
  if (Value == FColor) return;
  FColor = Value;
  FNeedsRedraw = true;
}

void TSpriteView::SetPageToShow(std::int32_t Value) {
  if (Value == FPageToShow) return;
  FPageToShow = Value;
  FNeedsRedraw = true;
}

void TSpriteView::SetFramesPerSecond(std::int32_t Value) {
  if (Value == FFramesPerSecond) return;
  FFramesPerSecond = Value;
  if (Value < 1) {
    FFrameTimer->SetEnabled(false);
    return;
  }
  // A shorter interval takes effect at once; a longer one at the next tick, which sets it.
  const std::uint32_t Interval = FrameInterval(Value);
  if (Interval < FFrameTimer->Interval()) FFrameTimer->SetInterval(Interval);
  FFrameTimer->SetEnabled(FActive);
}

// The sprite list.

std::int32_t TSpriteView::AddSprite() {
  FSprites.push_back(std::make_unique<TSprite>(*this, nullptr));
  return SpriteCount() - 1;
}

TSprite& TSpriteView::NewSprite() { return Sprites(AddSprite()); }

TSprite& TSpriteView::Sprites(std::int32_t Index) const {
  if (Index < 0 || Index >= SpriteCount()) throw ESpriteIndexOutOfBounds();
  return *FSprites[static_cast<std::size_t>(Index)];
}

void TSpriteView::RemoveSprite(std::int32_t Index) {
  TSprite& Sprite = Sprites(Index);
  Sprite.SetSelected(false);
  while (Sprite.ChildCount() > 0) Sprite.RemoveChild(0);
  // The handler gets the sprite while it still exists and is in the list, but after its children
  // have gone.
  if (OnSpriteDelete) OnSpriteDelete(*this, Sprite);
  ForgetSprite(&Sprite);
  // The handler may have changed the list; remove the sprite wherever it now is.
  const auto Found = std::find_if(FSprites.begin(), FSprites.end(),
                                  [&](const auto& Entry) { return Entry.get() == &Sprite; });
  if (Found != FSprites.end()) FSprites.erase(Found);
  NormalizeZOrder(nullptr);
}

// Renumbers the children of Parent, or the top-level sprites for null, to 0 ... n - 1: z-orders 0,
// 2, 2, 5 become 0, 1, 2, 3. RenderFrame would stop at a gap and skip a repeated number.
void TSpriteView::NormalizeZOrder(TSprite* Parent) {
  const auto& Children = Parent != nullptr ? Parent->FChildren : FSprites;
  // Stable: equal z-orders keep their list order.
  std::vector<TSprite*> Ordered;
  Ordered.reserve(Children.size());
  for (const auto& Child : Children) Ordered.push_back(Child.get());
  std::stable_sort(Ordered.begin(), Ordered.end(),
                   [](const TSprite* A, const TSprite* B) { return A->FZOrder < B->FZOrder; });
  for (std::size_t Position = 0; Position < Ordered.size(); ++Position)
    Ordered[Position]->FZOrder = static_cast<std::int32_t>(Position);
}

void TSpriteView::AddToSelection(TSprite* Sprite) {
  if (std::find(FSelection.begin(), FSelection.end(), Sprite) == FSelection.end())
    FSelection.push_back(Sprite);
}

void TSpriteView::RemoveFromSelection(TSprite* Sprite) {
  FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), Sprite), FSelection.end());
}

// Frames.

void TSpriteView::FrameTimerTick() {
  FFrameTimer->SetEnabled(false);
  if (FNeedsRedraw) {
    FNeedsRedraw = false;
    RenderFrame();
    Paint();
  }
  // The previous tick may have left a shortened interval, so the full one is restored before
  // ScheduleNextFrame takes it as its upper bound.
  if (FFramesPerSecond >= 1) FFrameTimer->SetInterval(FrameInterval(FFramesPerSecond));
  ScheduleNextFrame();
  FFrameTimer->SetEnabled(FActive);
}

// Brings the next tick forward to the earliest animation step due, unless StrictFrameRate is set.
// At time 5000 with an interval of 40, a step due at 5015 gives 15, and one overdue since 4990
// gives 1.
void TSpriteView::ScheduleNextFrame() {
  const std::int64_t Now = MasterClock();
  std::int64_t Deadline = Now + FFrameTimer->Interval();
  for (const auto& Sprite : FSprites)
    VisitSubtree(*Sprite, [&](TSprite& Each) {
      if (!Each.Playing()) return;
      // Set even when the step is not due yet, because animations advance only while drawing.
      FNeedsRedraw = true;
      if (!StrictFrameRate && Each.NextFrameDue() < Deadline) Deadline = Each.NextFrameDue();
    });
  FFrameTimer->SetInterval(static_cast<std::uint32_t>(std::max<std::int64_t>(Deadline - Now, 1)));
}

void TSpriteView::RenderFrame() {
  FFrameTime = MasterClock();
  const TRect Area = BufferArea();
  // With a colour, every pixel is drawn below (the colour, or a first sprite that covers the
  // buffer): a new size needs no black fill first.
  if (FColor != pictures::clNone) {
    FBuffer.SetSizeUnfilled(Area.Width(), Area.Height());
  } else {
    FBuffer.SetSize(Area.Width(), Area.Height());
  }
  FBufferOrigin = {Area.Left, Area.Top};

  bool Gliding = false;
  for (const auto& Sprite : FSprites)
    VisitSubtree(*Sprite, [&](TSprite& Each) {
      Each.UpdateGlides(FFrameTime);
      Gliding = Gliding || Each.Gliding() || Each.ScrollGliding();
    });

  const TDrawTarget Target{FBuffer, {-Area.Left, -Area.Top}, FBuffer.Bounds()};
  // The first sprite of each z-order from 0 up, until one is missing.
  std::vector<TSprite*> Shown;
  std::int32_t Z = 0;
  for (TSprite* Sprite : TSprite::SortedByZOrder(FSprites, SpriteCount())) {
    if (Sprite->FZOrder != Z) {
      if (Sprite->FZOrder < Z) continue;  // a second sprite of the same z-order
      break;
    }
    Shown.push_back(Sprite);
    ++Z;
  }

  // The view's colour is left out under a first sprite that covers the whole buffer opaquely
  // (a full-screen picture), which is known once its animation has stepped.
  bool Covered = false;
  if (!Shown.empty()) {
    Shown.front()->AdvanceAnimation(FFrameTime);
    Covered = Shown.front()->CoversOpaquely(Target);
  }
  if (FColor != pictures::clNone && !Covered) FBuffer.Fill(pictures::ColourToPixel(FColor));
  for (std::size_t I = 0; I < Shown.size(); ++I) {
    if (I == 0)
      Shown[I]->DrawAdvanced(Target);
    else
      Shown[I]->Draw(Target);
  }

  DrawSelection();
  if (ShowMasterClock) DrawClockValue(FBuffer, MasterClock());
  FNeedsRedraw = Gliding;
}

void TSpriteView::Paint() { FHost.PaintBuffer(FBuffer, FBufferOrigin); }

void TSpriteView::ReleaseBuffer() {
  if (FColor != pictures::clNone) FBuffer = pictures::TBitmap();
}

namespace {

// A one-pixel frame along the inside of Rect.
void DrawFrame(pictures::TBitmap& Image, const TRect& Rect, pictures::TPixel Pixel) {
  if (Rect.Empty()) return;
  // Right and Bottom are exclusive, hence the - 1 for the far edges.
  Image.Fill(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Top + 1}, Pixel);
  Image.Fill(TRect{Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom}, Pixel);
  Image.Fill(TRect{Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom}, Pixel);
  Image.Fill(TRect{Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom}, Pixel);
}

}  // namespace

// Walks the selection list alone, so a selected sprite gets its frame even when it is hidden or on
// another page.
void TSpriteView::DrawSelection() {
  for (TSprite* Sprite : FSelection) {
    pictures::TPoint Position = AbsolutePosition(*Sprite);
    Position.X -= FBufferOrigin.X;
    Position.Y -= FBufferOrigin.Y;
    DrawFrame(FBuffer, TRect::FromSize(Position.X, Position.Y, Sprite->Width(), Sprite->Height()),
              pictures::BlackPixel);
    if (!FResizing) DrawHandles(*Sprite);
  }
}

void TSpriteView::DrawHandles(const TSprite& Sprite) {
  // Where boxes overlap on a small sprite, the later ones cover the earlier, so 0, 2, 5 and 7 stay
  // on top.
  static constexpr int DrawingOrder[] = {1, 3, 4, 6, 0, 2, 5, 7};
  for (const int Handle : DrawingOrder) {
    // Bit n enables handle n: 255 shows all eight, 5 only handles 0 and 2.
    if ((Sprite.Handles & (1 << Handle)) == 0) continue;
    const TRect Box = HandleBox(Sprite, Handle).Offset(-FBufferOrigin.X, -FBufferOrigin.Y);
    FBuffer.Fill(Box, pictures::WhitePixel);
    DrawFrame(FBuffer, Box, pictures::BlackPixel);
  }
}

}  // namespace launcher::sprites
