#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "pictures/mask_runs.h"
#include "sprites/animation.h"
#include "sprites/view_input.h"

namespace launcher::sprites {

class TSpriteView;

// Where a sprite draws: an image, the part of it that may be written, and where the sprite's
// parent space lies on it (image x = parent x + Offset.X). The view's buffer with offset 0 for
// a top-level sprite; a parent's target, or a work image of the parent, for a child.
struct TDrawTarget {
  pictures::TBitmap& Image;
  pictures::TPoint Offset;
  pictures::TRect Clip;
};

// One picture element of a sprite view: a rectangle at a position in its parent that shows one
// of its frames, optionally masked, colour-keyed or stretched, or a fill colour, and
// that may hold child sprites drawn inside it and clipped by it.
//
// The sprite's pictures are its cells, each FrameWidth x FrameHeight, in one row: first the
// frames, then the masks (white where the frame is opaque), then the hotspot maps (colours that
// name hotspots). Each kind keeps its cells in a list of its own, so adding or dropping cells
// moves list entries, never pixels, and a cell costs memory only once a picture is loaded into it.
//
// Setters compare before they store; a change of what is shown sets the view's redraw flag.
class TSprite {
 public:
  // Creates a sprite of View under Parent (null for a top-level sprite); the caller appends it
  // to the parent's list. Use TSpriteView::NewSprite or TSprite::NewChild.
  TSprite(TSpriteView& View, TSprite* Parent);
  ~TSprite();

  // Deepest nesting of children under a top-level sprite; AddChild refuses one deeper with
  // ESpriteNestingTooDeep.
  static constexpr std::int32_t MaxNestingDepth = 1000;

  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // The tree.
  TSpriteView& View() const { return FView; }
  // The parent sprite, or null for a top-level sprite (whose parent is the view).
  TSprite* ParentSprite() const { return FParent; }
  std::int32_t AddChild();
  TSprite& NewChild();
  std::int32_t ChildCount() const { return static_cast<std::int32_t>(FChildren.size()); }
  // Throws ESpriteIndexOutOfBounds outside 0 ... ChildCount - 1.
  TSprite& Children(std::int32_t Index) const;
  // Removes a child and its subtree, depth first, raising the view's OnSpriteDelete for each.
  void RemoveChild(std::int32_t Index);
  // The sprites under the same parent, this one included.
  std::int32_t SiblingCount() const;
  TSprite& Siblings(std::int32_t Index) const;

  // Position and size, relative to the parent's top-left corner (the view's for a top-level
  // sprite).
  std::int32_t Left() const { return FLeft; }
  void SetLeft(std::int32_t Value);
  std::int32_t Top() const { return FTop; }
  void SetTop(std::int32_t Value);
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t Value);
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t Value);

  // Drawing order among the siblings, 0 = furthest back; always 0 ... n - 1 among them.
  std::int32_t ZOrder() const { return FZOrder; }
  void SetZOrder(std::int32_t Value);

  std::int32_t ScrollX() const { return FScrollX; }
  void SetScrollX(std::int32_t Value);
  std::int32_t ScrollY() const { return FScrollY; }
  void SetScrollY(std::int32_t Value);
  // 0-based; a value outside the frames shows no frame.
  std::int32_t CurrentFrame() const { return FCurrentFrame; }
  void SetCurrentFrame(std::int32_t Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Fill shown when no frame is shown, 0x00BBGGRR; clNone for no fill.
  pictures::TColour Color() const { return FColor; }
  void SetColor(pictures::TColour Value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);

  // The kinds of cell, in the order their cells follow each other.
  enum class TCellKind { Frame, Mask, HotSpot };

  // The cells.
  std::int32_t FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(std::int32_t Value);
  std::int32_t FrameHeight() const { return FFrameHeight; }
  void SetFrameHeight(std::int32_t Value);
  std::int32_t FrameCount() const { return FFrameCount; }
  void SetFrameCount(std::int32_t Value);
  std::int32_t MaskCount() const { return FMaskCount; }
  void SetMaskCount(std::int32_t Value);
  std::int32_t HotSpotCount() const { return FHotSpotCount; }
  void SetHotSpotCount(std::int32_t Value);
  // Cell Index of Kind. The cells lie in one row, so an index past the kind's cells goes on into
  // the kinds behind it (frame FrameCount is mask 0) and a negative one back into those before.
  // A cell no picture has been loaded into, and a place outside every cell, is an empty bitmap:
  // its pixels read and draw as black, as a black cell's do.
  const pictures::TBitmap& Cell(TCellKind Kind, std::int64_t Index) const;
  // A copy of mask Index; throws EMaskIndexOutOfBounds outside 0 ... MaskCount - 1.
  pictures::TBitmap GetMask(std::int32_t Index) const;

  // Loaders: a decoded picture into cell Index (0-based) of Kind. A picture that cannot be
  // loaded raises its error and leaves the sprite unchanged. The first picture loaded into a
  // sprite without cells gives the frame size and the sprite's size; a picture of the frame size
  // becomes the cell as it is, any other is scaled to it.
  void LoadCell(TCellKind Kind, std::int32_t Index, pictures::TBitmap Picture);
  void LoadFrame(std::int32_t Index, pictures::TBitmap Picture) {
    LoadCell(TCellKind::Frame, Index, std::move(Picture));
  }
  void LoadMask(std::int32_t Index, pictures::TBitmap Picture) {
    LoadCell(TCellKind::Mask, Index, std::move(Picture));
  }
  void LoadHotSpot(std::int32_t Index, pictures::TBitmap Picture) {
    LoadCell(TCellKind::HotSpot, Index, std::move(Picture));
  }

  // Glides: timed changes that end at master-clock time EndTime, advanced once per frame.
  void StartGlide(std::int32_t NewLeft, std::int32_t NewTop, std::int32_t NewWidth,
                  std::int32_t NewHeight, std::int64_t EndTime, bool Move, bool Resize);
  void StartScrollGlide(std::int32_t NewScrollX, std::int32_t NewScrollY, std::int64_t EndTime);
  void UpdateGlides(std::int64_t Now);
  bool Gliding() const { return FGliding; }
  bool ScrollGliding() const { return FScrollGliding; }

  // Animation. The sprite refers to the animation it plays without owning it; an animation
  // that has been freed stops the sprite at its next drawing.
  bool Playing() const { return FPlaying; }
  void SetPlaying(bool Value);
  void PlayAnimation() { SetPlaying(true); }
  void StopAnimation() { SetPlaying(false); }
  std::shared_ptr<TAnimation> Animation() const { return FAnimation.lock(); }
  void SetAnimation(std::weak_ptr<TAnimation> Value) { FAnimation = std::move(Value); }
  // Steps the animation to time Now and shows the frame of the step that is due.
  void AdvanceAnimation(std::int64_t Now);
  std::int64_t NextFrameDue() const { return FNextFrameDue; }

  // Paints the sprite and its subtree into Target (sprite_compositing.cpp).
  void Draw(const TDrawTarget& Target);

  // Plain stores.
  bool SingleMask = false;
  bool SingleHotSpot = false;
  std::int32_t ClickRepeatTime = 0;
  std::string Name;
  std::int32_t Page = 0;
  std::uint8_t MouseOptions = DefaultMouseOptions;
  std::uint8_t Handles = 255;

 private:
  friend class TSpriteView;

  // The cells of one kind. An entry is empty, or the list shorter than the kind's count, where
  // no picture has been loaded: such cells are black. The entries count against the pixel
  // budget with the pixels, so that many cells of a tiny picture cannot take memory beyond it.
  using TCellList = std::vector<pictures::TBitmap, pictures::TBudgetedAllocator<pictures::TBitmap>>;

  void Redraw();
  // The sprites of List whose z-order lies in 0 ... Limit - 1, by z-order, ties in list order.
  static std::vector<TSprite*> SortedByZOrder(const std::vector<std::unique_ptr<TSprite>>& List,
                                              std::int64_t Limit);
  std::int64_t CellCount() const;
  TCellList& CellList(TCellKind Kind);
  void CheckStripSize(std::int64_t Cells) const;
  void ResizeCells(TCellList& Cells, std::int32_t& Count, std::int32_t NewCount);
  void EmptyStrip();
  std::vector<std::unique_ptr<TSprite>>& SiblingList() const;

  // Compositing (sprite_compositing.cpp).
  // Draw once the animation has been advanced.
  void DrawAdvanced(const TDrawTarget& Target);
  // Whether drawing the sprite as it stands sets every pixel of Target's clip without reading
  // what lay below, so that a fill under it would be overwritten whole.
  bool CoversOpaquely(const TDrawTarget& Target) const;
  bool FrameSizeLeavesGaps() const;
  void DrawChildren(const TDrawTarget& Target);
  void AdvanceHiddenSubtree();
  void DrawPlain(const TDrawTarget& Target, const pictures::TRect& Visible);
  void DrawComposed(const TDrawTarget& Target, const pictures::TRect& Visible, bool HasFrame);
  void DrawKeyed(const TDrawTarget& Target, const pictures::TRect& Visible);
  void DrawMasked(const TDrawTarget& Target, const pictures::TRect& Visible, std::int32_t Mask,
                  bool HasFrame);

  TSpriteView& FView;
  TSprite* FParent;
  std::int32_t FZOrder = 0;
  std::vector<std::unique_ptr<TSprite>> FChildren;
  bool FTransparent = false;
  std::int32_t FFrameWidth = 0;
  std::int32_t FWidth = 0;
  std::int32_t FMaskCount = 0;
  std::int32_t FScrollX = 0;
  std::int32_t FFrameCount = 0;
  std::int32_t FScrollY = 0;
  std::int32_t FHeight = 0;
  std::int32_t FFrameHeight = 0;
  std::int32_t FCurrentFrame = 0;
  std::int32_t FHotSpotCount = 0;
  bool FStretch = false;
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  pictures::TColour FColor = pictures::clBlack;
  bool FSelected = false;
  bool FVisible = false;

  bool FPlaying = false;
  std::weak_ptr<TAnimation> FAnimation;
  std::int64_t FNextFrameDue = 0;
  std::int64_t FStepStart = 0;
  std::int32_t FStep = 0;
  std::int32_t FStepDirection = 1;
  bool FLooping = false;

  std::int32_t FGlideTargetLeft = 0;
  std::int32_t FGlideTargetTop = 0;
  std::int32_t FGlideTargetWidth = 0;
  std::int32_t FGlideTargetHeight = 0;
  std::int64_t FGlideEnd = 0;
  std::int32_t FGlideStartLeft = 0;
  std::int32_t FGlideStartTop = 0;
  std::int32_t FGlideStartWidth = 0;
  std::int32_t FGlideStartHeight = 0;
  std::int64_t FGlideStart = 0;
  bool FGlideMove = false;
  bool FGlideResize = false;
  bool FGliding = false;
  std::int32_t FScrollStartX = 0;
  std::int32_t FScrollStartY = 0;
  std::int32_t FScrollTargetX = 0;
  std::int32_t FScrollTargetY = 0;
  std::int64_t FScrollGlideStart = 0;
  std::int64_t FScrollGlideEnd = 0;
  bool FScrollGliding = false;

  TCellList FFrames;
  TCellList FMasks;
  // The compact form of each black-and-white mask cell, made when the cell is loaded; empty
  // for a grey one and for a cell not loaded (a black mask).
  std::vector<std::optional<pictures::TMaskRuns>> FMaskRuns;
  TCellList FHotSpots;
};

}  // namespace launcher::sprites
