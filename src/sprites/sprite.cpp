#include "sprites/sprite.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pictures/picture_errors.h"
#include "pictures/picture_limits.h"
#include "pictures/raster.h"
#include "sprites/sprite_errors.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites {

using pictures::TBitmap;
using pictures::TRect;

TSprite::TSprite(TSpriteView& View, TSprite* Parent) : FView(View), FParent(Parent) {
  // Above every sibling. Siblings' z-orders are always 0 ... count - 1 (creating, ordering and
  // removing keep them so), and this sprite is not in the list yet.
  FZOrder = static_cast<std::int32_t>(SiblingList().size());
  SetWidth(32);
  SetHeight(32);
  SetFrameWidth(32);
  SetFrameHeight(32);
  SetVisible(true);
  Redraw();
}

// A sprite's children go with it. Removing a sprite through its parent or view raises the
// delete events first; a whole tree taken down with its view goes without them.
TSprite::~TSprite() = default;

// Nothing is drawn here; further changes just set the same flag again.
void TSprite::Redraw() { FView.FNeedsRedraw = true; }

// The result holds plain pointers that own nothing, so it is good only while the sprites live.
// Sprites with a z-order below 0 or from Limit up are left out, and the stable sort keeps ties in
// list order.
std::vector<TSprite*> TSprite::SortedByZOrder(const std::vector<std::unique_ptr<TSprite>>& List,
                                              std::int64_t Limit) {
  std::vector<TSprite*> Sorted;
  Sorted.reserve(List.size());
  for (const auto& Sprite : List) {
    if (Sprite->FZOrder >= 0 && Sprite->FZOrder < Limit) Sorted.push_back(Sprite.get());
  }
  std::stable_sort(Sorted.begin(), Sorted.end(),
                   [](const TSprite* A, const TSprite* B) { return A->FZOrder < B->FZOrder; });
  return Sorted;
}

// The tree.

std::int32_t TSprite::AddChild() {
  // Called on a top-level sprite the loop does not run and the child's depth is 1; called on that
  // child, the next one gets 2. The check comes before the list changes, so a refused child leaves
  // no trace.
  std::int32_t Depth = 1;  // of the new child; a top-level sprite is at depth 0
  for (const TSprite* Ancestor = this; Ancestor->FParent != nullptr; Ancestor = Ancestor->FParent)
    ++Depth;
  if (Depth > MaxNestingDepth) throw ESpriteNestingTooDeep();
  // The constructor runs before push_back enlarges the list, so the list's size, which it takes as
  // z-order, is still the number of older siblings.
  FChildren.push_back(std::make_unique<TSprite>(FView, this));
  return ChildCount() - 1;
}

TSprite& TSprite::NewChild() { return Children(AddChild()); }

TSprite& TSprite::Children(std::int32_t Index) const {
  if (Index < 0 || Index >= ChildCount()) throw ESpriteIndexOutOfBounds();
  return *FChildren[static_cast<std::size_t>(Index)];
}

void TSprite::RemoveChild(std::int32_t Index) {
  TSprite& Child = Children(Index);
  // Descendants go first, each through this same method, so their delete events come before the
  // child's own and the handler still finds the child alive. ForgetSprite must run before the
  // erase below, which destroys the object the view may still point to.
  Child.SetSelected(false);
  while (!Child.FChildren.empty()) Child.RemoveChild(0);
  if (FView.OnSpriteDelete) FView.OnSpriteDelete(FView, Child);
  FView.ForgetSprite(&Child);
  // The handler may have changed the list; remove the child wherever it now is.
  const auto Found = std::find_if(FChildren.begin(), FChildren.end(),
                                  [&](const auto& Entry) { return Entry.get() == &Child; });
  if (Found != FChildren.end()) FChildren.erase(Found);
  // Removing z-order 1 from 0, 1, 2 leaves 0 and 2. The next new child would take 2 from the
  // list's size and tie with the last one, so the gap has to be closed.
  FView.NormalizeZOrder(this);
}

// Lets the ordering code treat children and top-level sprites alike: the list is the parent's, or
// the view's when there is no parent. It is the live list, not a copy.
std::vector<std::unique_ptr<TSprite>>& TSprite::SiblingList() const {
  return FParent != nullptr ? FParent->FChildren : FView.FSprites;
}

std::int32_t TSprite::SiblingCount() const {
  return static_cast<std::int32_t>(SiblingList().size());
}

TSprite& TSprite::Siblings(std::int32_t Index) const {
  return FParent != nullptr ? FParent->Children(Index) : FView.Sprites(Index);
}

// Property setters.

void TSprite::SetLeft(std::int32_t Value) {
  if (Value == FLeft) return;
  const std::int32_t Original = FLeft;
  FLeft = Value;
  Redraw();
  // The handler runs last, when the sprite already holds the new left, and is given the old left
  // with the unchanged top. SetTop, SetWidth and SetHeight follow the same pattern.
  if (FView.OnSpriteMove) FView.OnSpriteMove(FView, *this, Original, FTop);
}

void TSprite::SetTop(std::int32_t Value) {
  if (Value == FTop) return;
  const std::int32_t Original = FTop;
  FTop = Value;
  Redraw();
  if (FView.OnSpriteMove) FView.OnSpriteMove(FView, *this, FLeft, Original);
}

void TSprite::SetWidth(std::int32_t Value) {
  if (Value == FWidth) return;
  const std::int32_t Original = FWidth;
  FWidth = Value;
  Redraw();
  if (FView.OnSpriteResize) FView.OnSpriteResize(FView, *this, Original, FHeight);
}

void TSprite::SetHeight(std::int32_t Value) {
  if (Value == FHeight) return;
  const std::int32_t Original = FHeight;
  FHeight = Value;
  Redraw();
  if (FView.OnSpriteResize) FView.OnSpriteResize(FView, *this, FWidth, Original);
}

namespace {

// Tells the setters below whether anything changed, so that storing an equal value asks for no
// redraw.
template <typename T>
bool Store(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

void TSprite::SetScrollX(std::int32_t Value) {
  if (Store(FScrollX, Value)) Redraw();
}
void TSprite::SetScrollY(std::int32_t Value) {
  if (Store(FScrollY, Value)) Redraw();
}
void TSprite::SetCurrentFrame(std::int32_t Value) {
  if (Store(FCurrentFrame, Value)) Redraw();
}
void TSprite::SetTransparent(bool Value) {
  if (Store(FTransparent, Value)) Redraw();
}
void TSprite::SetStretch(bool Value) {
  if (Store(FStretch, Value)) Redraw();
}
void TSprite::SetVisible(bool Value) {
  if (Store(FVisible, Value)) Redraw();
}
void TSprite::SetColor(pictures::TColour Value) {
  if (Store(FColor, Value)) Redraw();
}

void TSprite::SetSelected(bool Value) {
  // Keeps the flag and the view's selection in step: the view is called only on a real change, so
  // selecting twice adds the sprite once.
  if (Value == FSelected) return;
  FSelected = Value;
  if (Value)
    FView.AddToSelection(this);
  else
    FView.RemoveFromSelection(this);
  Redraw();
}

void TSprite::SetZOrder(std::int32_t Value) {
  if (Value == FZOrder) return;
  const auto& Siblings = SiblingList();
  std::int32_t Highest = 0;
  for (const auto& Sibling : Siblings) Highest = std::max(Highest, Sibling->FZOrder);
  // Any request is brought into 0 ... Highest, so a huge value means "to the front" and a negative
  // one "to the back". The second comparison is needed because the frontmost sprite asked to go
  // higher ends up at its own place.
  Value = std::max(std::min(Value, Highest), 0);
  if (Value == FZOrder) return;

  // The other siblings by z-order, ties in sibling order; then this sprite goes to position
  // Value and everybody is renumbered by position.
  std::vector<TSprite*> Ordered = SortedByZOrder(Siblings, std::int64_t{Highest} + 1);
  std::erase(Ordered, this);
  auto At = std::find_if(Ordered.begin(), Ordered.end(),
                         [&](const TSprite* Sibling) { return Sibling->FZOrder == Value; });
  // Moving up, the sprite goes behind the holder of Value in the list; moving down, before it.
  // With A, B, C, D at 0 to 3, moving B to 3 gives A, C, D, B, and moving D to 1 gives A, D, B, C.
  // The renumbering waits until the search is over, as the search compares the old z-orders.
  if (At != Ordered.end() && FZOrder < Value) ++At;
  Ordered.insert(At, this);
  for (std::size_t Position = 0; Position < Ordered.size(); ++Position)
    Ordered[Position]->FZOrder = static_cast<std::int32_t>(Position);
  Redraw();
}

// The cells.

std::int64_t TSprite::CellCount() const {
  // The first term is widened so that the sum of three 32-bit counts cannot overflow.
  return std::int64_t{FFrameCount} + FMaskCount + FHotSpotCount;
}

namespace {

// What every cell without pixels reads as.
const TBitmap BlankCell;

}  // namespace

const TBitmap& TSprite::Cell(TCellKind Kind, std::int64_t Index) const {
  // Treats the cells as one strip: frames, then masks, then hotspots. An index beyond its own kind
  // runs on into the neighbouring one: with 2 frames and 3 masks, frame 3 is mask 1, and mask -1
  // is frame 1. Only a position outside the whole strip reads as blank.
  std::int64_t Position = Index;
  if (Kind != TCellKind::Frame) Position += FFrameCount;
  if (Kind == TCellKind::HotSpot) Position += FMaskCount;
  const TCellList* List = nullptr;
  if (Position < 0) return BlankCell;
  if (Position < FFrameCount) {
    List = &FFrames;
  } else if ((Position -= FFrameCount) < FMaskCount) {
    List = &FMasks;
  } else if ((Position -= FMaskCount) < FHotSpotCount) {
    List = &FHotSpots;
  } else {
    return BlankCell;
  }
  const auto At = static_cast<std::size_t>(Position);
  // A list may be shorter than its count, since raising a count adds no entries; the cells not yet
  // stored read as blank.
  return At < List->size() ? (*List)[At] : BlankCell;
}

TSprite::TCellList& TSprite::CellList(TCellKind Kind) {
  switch (Kind) {
    case TCellKind::Frame:
      return FFrames;
    case TCellKind::Mask:
      return FMasks;
    case TCellKind::HotSpot:
      break;
  }
  return FHotSpots;
}

namespace {

// Refuses Cells cells of CellWidth x CellHeight whose pixels together break the limit of one
// bitmap (the strip the cells make side by side), before anything is allocated.
void CheckStrip(std::int64_t Cells, std::int64_t CellWidth, std::int64_t CellHeight) {
  CellWidth = std::max<std::int64_t>(CellWidth, 0);
  CellHeight = std::max<std::int64_t>(CellHeight, 0);
  if (Cells <= 0 || CellWidth == 0 || CellHeight == 0) return;
  // Dividing the limit instead of multiplying the sizes avoids overflow, and the second product is
  // formed only once the first test has bounded it. With a limit of 100, 4 cells of 5 x 6 pass the
  // first test (4 <= 20) and fail the second (20 > 16), as 120 pixels would be too many.
  if (Cells > pictures::MaxBitmapPixels / CellWidth ||
      Cells * CellWidth > pictures::MaxBitmapPixels / CellHeight)
    throw pictures::EPictureTooLarge("Image strip too large: " + std::to_string(Cells) +
                                     " pictures of " + std::to_string(CellWidth) + " x " +
                                     std::to_string(CellHeight) +
                                     " pixels exceed the limit of 256 MiB of pixels");
}

}  // namespace

void TSprite::CheckStripSize(std::int64_t Cells) const {
  CheckStrip(Cells, FFrameWidth, FFrameHeight);
}

// Grows or shrinks one kind of cell. New cells are black, which costs nothing until a picture
// is loaded into one; shrinking drops the highest-numbered cells.
void TSprite::ResizeCells(TCellList& Cells, std::int32_t& Count, std::int32_t NewCount) {
  NewCount = std::max(NewCount, 0);
  if (NewCount == Count) return;
  if (NewCount > Count) {
    // The limit covers the cells of all three kinds together. The check runs before Count changes,
    // so a refused growth keeps the old count.
    CheckStripSize(CellCount() + (NewCount - Count));
  } else if (Cells.size() > static_cast<std::size_t>(NewCount)) {
    Cells.resize(static_cast<std::size_t>(NewCount));
    // Give the list's memory back once three quarters of it lie unused; waiting that long keeps
    // a count that shrinks step by step linear.
    if (Cells.size() < Cells.capacity() / 4) Cells.shrink_to_fit();
  }
  Count = NewCount;
}

void TSprite::SetFrameCount(std::int32_t Value) {
  if (Value == FFrameCount) return;
  ResizeCells(FFrames, FFrameCount, Value);
  Redraw();
}

void TSprite::SetMaskCount(std::int32_t Value) {
  if (Value == FMaskCount) return;
  ResizeCells(FMasks, FMaskCount, Value);
  if (FMaskRuns.size() > FMasks.size()) FMaskRuns.resize(FMasks.size());
  Redraw();
}

void TSprite::SetHotSpotCount(std::int32_t Value) {
  if (Value == FHotSpotCount) return;
  // Hotspots serve hit testing, not drawing, so no redraw is requested here.
  ResizeCells(FHotSpots, FHotSpotCount, Value);
}

void TSprite::EmptyStrip() {
  SetHotSpotCount(0);
  SetMaskCount(0);
  SetFrameCount(0);
}

void TSprite::SetFrameWidth(std::int32_t Value) {
  // Stored cells have the size of the frame, so a change of width or height drops all of them,
  // while setting the same value again keeps them.
  if (Value == FFrameWidth) return;
  EmptyStrip();
  FFrameWidth = Value;
}

void TSprite::SetFrameHeight(std::int32_t Value) {
  if (Value == FFrameHeight) return;
  EmptyStrip();
  FFrameHeight = Value;
}

TBitmap TSprite::GetMask(std::int32_t Index) const {
  if (Index < 0 || Index >= FMaskCount) throw EMaskIndexOutOfBounds();
  const TBitmap& Mask = Cell(TCellKind::Mask, Index);
  // A mask that was never loaded is returned as a bitmap of the frame's size, not as an empty one.
  // The caller gets its own copy.
  return Mask.Empty() ? TBitmap(FFrameWidth, FFrameHeight) : Mask;
}

// Loaders.

void TSprite::LoadCell(TCellKind Kind, std::int32_t Index, TBitmap Picture) {
  if (Picture.Empty()) throw pictures::EInvalidPicture("Bitmap image is not valid");
  pictures::CheckPictureSize(Picture.Width(), Picture.Height());

  // Check the cells this load makes before anything changes, so that a refused load leaves
  // the sprite as it was.
  const bool TakesPictureSize = CellCount() == 0 || FFrameWidth <= 0;
  std::int64_t CellWidth = FFrameWidth;
  std::int64_t CellHeight = FFrameHeight;
  std::int64_t Counts[3] = {FFrameCount, FMaskCount, FHotSpotCount};
  if (TakesPictureSize) {
    if (Picture.Width() != FFrameWidth || Picture.Height() != FFrameHeight)
      Counts[0] = Counts[1] = Counts[2] = 0;
    CellWidth = Picture.Width();
    CellHeight = Picture.Height();
  }
  std::int64_t& KindCount = Counts[static_cast<int>(Kind)];
  if (Index >= KindCount) KindCount = std::int64_t{Index} + 1;
  CheckStrip(Counts[0] + Counts[1] + Counts[2], CellWidth, CellHeight);

  // The cell's pixels, also before anything changes: a picture that the pixel budget refuses
  // leaves the sprite as it was too. A picture of the cell's size is the cell's content itself.
  TBitmap Content;
  if (Index >= 0 && CellWidth > 0 && CellHeight > 0) {
    if (Picture.Width() == CellWidth && Picture.Height() == CellHeight) {
      Content = std::move(Picture);
    } else {
      Content = TBitmap(CellWidth, CellHeight);
      pictures::CopyRect(Content, Content.Bounds(), Picture, Picture.Bounds(),
                         pictures::TRasterOp::Copy, Content.Bounds());
    }
  }

  if (TakesPictureSize) {
    SetFrameWidth(static_cast<std::int32_t>(CellWidth));
    SetFrameHeight(static_cast<std::int32_t>(CellHeight));
    SetWidth(FFrameWidth);
    SetHeight(FFrameHeight);
  }
  TCellList& Cells = CellList(Kind);
  const auto At = static_cast<std::size_t>(Index);
  if (!Content.Empty() && Cells.size() <= At) {
    // Room for the entry first, growing by halves so that loading cell after cell stays linear;
    // once the count grows nothing can fail.
    if (Cells.capacity() <= At) Cells.reserve(std::max(At + 1, Cells.capacity() * 2));
  }
  switch (Kind) {
    case TCellKind::Frame:
      if (Index >= FFrameCount) SetFrameCount(Index + 1);
      break;
    case TCellKind::Mask:
      if (Index >= FMaskCount) SetMaskCount(Index + 1);
      break;
    case TCellKind::HotSpot:
      if (Index >= FHotSpotCount) SetHotSpotCount(Index + 1);
      break;
  }
  if (Index < 0) return;
  if (!Content.Empty()) {
    if (Cells.size() <= At) Cells.resize(At + 1);
    Cells[At] = std::move(Content);
    if (Kind == TCellKind::Mask) {
      if (FMaskRuns.size() <= At) FMaskRuns.resize(At + 1);
      FMaskRuns[At] = pictures::TMaskRuns::Of(Cells[At]);
    }
  }
  if (Kind != TCellKind::HotSpot) Redraw();
}

// Glides.

void TSprite::StartGlide(std::int32_t NewLeft, std::int32_t NewTop, std::int32_t NewWidth,
                         std::int32_t NewHeight, std::int64_t EndTime, bool Move, bool Resize) {
  FGliding = false;
  if (Move || Resize) {
    // The start is wherever the sprite stands now, so a glide begun in the middle of another
    // continues from there without a jump.
    FGlideStartLeft = FLeft;
    FGlideStartTop = FTop;
    FGlideStartWidth = FWidth;
    FGlideStartHeight = FHeight;
    FGlideTargetLeft = NewLeft;
    FGlideTargetTop = NewTop;
    FGlideTargetWidth = NewWidth;
    FGlideTargetHeight = NewHeight;
    FGlideMove = Move;
    FGlideResize = Resize;
    FGlideEnd = EndTime;
    FGlideStart = FView.MasterClock();
    // An end time already past makes a glide of no length: at clock 5000 with an end of 4000, both
    // become 5000 and the next update from then on lands on the target.
    if (FGlideEnd < FGlideStart) FGlideEnd = FGlideStart;
    Redraw();
  }
  FGliding = true;
}

void TSprite::StartScrollGlide(std::int32_t NewScrollX, std::int32_t NewScrollY,
                               std::int64_t EndTime) {
  // Scrolling has its own flag, times and targets, so it can run beside a glide of position or
  // size without either disturbing the other.
  FScrollGliding = false;
  FScrollStartX = FScrollX;
  FScrollStartY = FScrollY;
  FScrollTargetX = NewScrollX;
  FScrollTargetY = NewScrollY;
  FScrollGlideEnd = EndTime;
  FScrollGlideStart = FView.MasterClock();
  if (FScrollGlideEnd < FScrollGlideStart) FScrollGlideEnd = FScrollGlideStart;
  Redraw();
  FScrollGliding = true;
}

namespace {

// Where a glide of one value stands at fraction Fraction of its way.
std::int32_t GlideValue(std::int32_t Start, std::int32_t Target, double Fraction) {
  // The difference is taken in double because that of two 32-bit values may not fit in 32 bits.
  // The cast drops the fraction: halfway from 10 to 21 is 15.5 and gives 15. The clamp keeps the
  // value within the range where the cast is defined.
  const double Value =
      (static_cast<double>(Target) - static_cast<double>(Start)) * Fraction + Start;
  return static_cast<std::int32_t>(std::clamp(Value, -2147483648.0, 2147483647.0));
}

struct TGlideProgress {
  double Fraction;
  bool Done;
};

TGlideProgress Progress(std::int64_t Now, std::int64_t Start, std::int64_t End) {
  // From 1000 to 3000, a clock of 1500 gives a fraction of 0.25; 3500 is cut to 3000 and gives 1
  // and Done. Equal start and end are handled apart, as they would divide by zero.
  const std::int64_t T = Now > End ? End : Now;
  const double Fraction =
      End == Start ? 1.0 : static_cast<double>(T - Start) / static_cast<double>(End - Start);
  return {Fraction, T == End};
}

}  // namespace

void TSprite::UpdateGlides(std::int64_t Now) {
  if (FGliding) {
    const TGlideProgress Step = Progress(Now, FGlideStart, FGlideEnd);
    if (FGlideMove) {
      // The last step sets the target itself, so rounding cannot leave the sprite a pixel short.
      // Left and top are set one after the other, so a diagonal step can raise two move events,
      // the first with the old top.
      SetLeft(Step.Done ? FGlideTargetLeft
                        : GlideValue(FGlideStartLeft, FGlideTargetLeft, Step.Fraction));
      SetTop(Step.Done ? FGlideTargetTop
                       : GlideValue(FGlideStartTop, FGlideTargetTop, Step.Fraction));
    }
    if (FGlideResize) {
      SetWidth(Step.Done ? FGlideTargetWidth
                         : GlideValue(FGlideStartWidth, FGlideTargetWidth, Step.Fraction));
      SetHeight(Step.Done ? FGlideTargetHeight
                          : GlideValue(FGlideStartHeight, FGlideTargetHeight, Step.Fraction));
    }
    FGliding = !Step.Done;
  }
  if (FScrollGliding) {
    const TGlideProgress Step = Progress(Now, FScrollGlideStart, FScrollGlideEnd);
    SetScrollX(Step.Done ? FScrollTargetX
                         : GlideValue(FScrollStartX, FScrollTargetX, Step.Fraction));
    SetScrollY(Step.Done ? FScrollTargetY
                         : GlideValue(FScrollStartY, FScrollTargetY, Step.Fraction));
    FScrollGliding = !Step.Done;
  }
}

}  // namespace launcher::sprites
