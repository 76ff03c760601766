// Mouse input of the view: press, move and release turned into sprite-level events, clicks
// with click repeat, dragging sprites, and resizing the selected sprites by their handles.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pictures/geometry.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites {

using pictures::TPoint;
using pictures::TRect;

namespace {

// Corners before edges, so a corner wins where boxes overlap on a small sprite.
constexpr std::array<int, 8> HandleSearchOrder{0, 2, 5, 7, 1, 3, 4, 6};

// Whether Sprite is still part of View's tree. Compares addresses only, so it is safe for a
// pointer whose sprite an event handler has removed.
bool InSubtree(const TSprite& Root, const TSprite* Sprite) {
  if (&Root == Sprite) return true;
  for (std::int32_t I = 0; I < Root.ChildCount(); ++I) {
    if (InSubtree(Root.Children(I), Sprite)) return true;
  }
  return false;
}

bool InTree(const TSpriteView& View, const TSprite* Sprite) {
  for (std::int32_t I = 0; I < View.SpriteCount(); ++I) {
    if (InSubtree(View.Sprites(I), Sprite)) return true;
  }
  return false;
}

bool HasAncestorIn(const TSprite& Sprite, const std::vector<TSprite*>& List) {
  for (const TSprite* Each = Sprite.ParentSprite(); Each != nullptr; Each = Each->ParentSprite()) {
    if (std::find(List.begin(), List.end(), Each) != List.end()) return true;
  }
  return false;
}

bool MayBeDragged(const TSprite& Sprite) {
  return (Sprite.MouseOptions & moDraggable) != 0 ||
         ((Sprite.MouseOptions & moDraggableSelected) != 0 && Sprite.Selected());
}

}  // namespace

TRect TSpriteView::HandleBox(const TSprite& Sprite, int Handle) const {
  const TPoint Position = AbsolutePosition(Sprite);
  const std::int64_t Left = Position.X;
  const std::int64_t Top = Position.Y;
  const std::int64_t Right = Left + Sprite.Width();
  const std::int64_t Bottom = Top + Sprite.Height();
  const std::int64_t MidX = Left + (Right - Left) / 2;
  const std::int64_t MidY = Top + (Bottom - Top) / 2;
  // Centres by handle: the corners, and the middles of the edges.
  const std::array<std::int64_t, 8> CentreX{Left, MidX, Right, Left, Right, Left, MidX, Right};
  const std::array<std::int64_t, 8> CentreY{Top, Top, Top, MidY, MidY, Bottom, Bottom, Bottom};
  const auto Index = static_cast<std::size_t>(std::clamp(Handle, 0, 7));
  const TPoint Centre{CentreX[Index], CentreY[Index]};
  return TRect::FromSize(Centre.X - HandleWidth / 2, Centre.Y - HandleHeight / 2, HandleWidth,
                         HandleHeight);
}

bool TSpriteView::HandleAt(std::int32_t X, std::int32_t Y, TSprite*& Sprite, int& Handle) const {
  for (TSprite* Each : FSelection) {
    for (int Candidate : HandleSearchOrder) {
      if ((Each->Handles & (1U << Candidate)) == 0) continue;
      if (!HandleBox(*Each, Candidate).Contains(X, Y)) continue;
      Sprite = Each;
      Handle = Candidate;
      return true;
    }
  }
  Sprite = nullptr;
  Handle = 0;
  return false;
}

TCursorId TSpriteView::HandleCursor(int Handle) {
  switch (Handle) {
    case 0:
    case 7:
      return crSizeNWSE;
    case 1:
    case 6:
      return crSizeNS;
    case 2:
    case 5:
      return crSizeNESW;
    case 3:
    case 4:
      return crSizeWE;
    default:
      return crDefault;
  }
}

TSpriteHit TSpriteView::Hit(std::int32_t X, std::int32_t Y, THitKind Kind) const {
  // A selected sprite takes the pointer over its whole rectangle, without hotspots.
  if (TSprite* Selected = SelectedSpriteAt(X, Y, Kind)) return TSpriteHit{Selected, false, 0};
  return SpriteAt(X, Y, Kind);
}

// No listener of presses, releases or clicks reads the shift state, so their events omit it.
void TSpriteView::MouseDown(TMouseButton Button, TShiftState /*Shift*/, std::int32_t X,
                            std::int32_t Y) {
  TSprite* HandleSprite = nullptr;
  int Handle = 0;
  if (HandleAt(X, Y, HandleSprite, Handle) && Button == TMouseButton::Left) {
    FHost.SetPointerShape(HandleCursor(Handle));
    TakeResizeSnapshot();
    FResizing = true;
    FNeedsRedraw = true;  // the handles vanish while resizing
    FResizeStartX = X;
    FResizeStartY = Y;
    FResizeHandle = Handle;
    return;
  }
  if (!OnMouseDown && !OnClick && !OnMouseUp) return;

  TSpriteHit Found = Hit(X, Y, THitKind::ButtonDown);
  if (OnMouseDown) {
    OnMouseDown(*this, Button, Found);
    // The handler may have removed the sprite; a press on it is then a press on nothing.
    if (Found.Sprite != nullptr && !InTree(*this, Found.Sprite)) Found = TSpriteHit{};
  }
  if (Button == TMouseButton::Left) {
    FPressed = true;
    FPressedHit = Found;
    FPressX = X;
    FPressY = Y;
  }
  if (Found.Sprite != nullptr && Found.Sprite->ClickRepeatTime != 0) {
    // The first repeat comes one repeat time after the press.
    FRepeatSprite = Found.Sprite;
    if (!FRepeatTimer) FRepeatTimer = FHost.CreateTimer();
    FRepeatTimer->SetInterval(static_cast<std::uint32_t>(Found.Sprite->ClickRepeatTime));
    FRepeatTimer->SetOnTimer([this] { RepeatClick(); });
    FRepeatTimer->SetEnabled(true);
  }
}

void TSpriteView::MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (FResizing) {
    ResizeTo(X, Y);
    return;
  }
  TSprite* HandleSprite = nullptr;
  int Handle = 0;
  if (HandleAt(X, Y, HandleSprite, Handle) && FDraggedSprites.empty()) {
    FHost.SetPointerShape(HandleCursor(Handle));
    return;
  }
  const bool StartDrag = FDraggedSprites.empty() && FPressed &&
                         (std::llabs(std::int64_t{X} - FPressX) >= DragStartHorizontalDistance ||
                          std::llabs(std::int64_t{Y} - FPressY) >= DragStartVerticalDistance);

  if (OnFastMouseMove) OnFastMouseMove(*this, Shift, X, Y);

  if (OnMouseMove) {
    const TSpriteHit Found = Hit(X, Y, THitKind::Move);
    OnMouseMove(*this, X, Y, Found);
  }
  // Handlers above may have removed the pressed sprite; ForgetSprite has then cleared it.
  if (StartDrag && FPressedHit.Sprite != nullptr && MayBeDragged(*FPressedHit.Sprite)) {
    bool AllowDragging = true;
    // A refusal is asked again on every later move while the button stays down.
    if (OnDragStart) OnDragStart(*this, *FPressedHit.Sprite, AllowDragging);
    if (AllowDragging && FPressedHit.Sprite != nullptr) {
      TSprite* Pressed = FPressedHit.Sprite;
      FDraggedSprites.clear();
      FDragStartLefts.clear();
      FDragStartTops.clear();
      if (Pressed->Selected()) {
        // A child is carried by its dragged parent and is not moved on its own.
        std::vector<TSprite*> Candidates = FSelection;
        for (TSprite* Sprite : Candidates) {
          if (HasAncestorIn(*Sprite, Candidates)) continue;
          FDraggedSprites.push_back(Sprite);
          FDragStartLefts.push_back(Sprite->Left());
          FDragStartTops.push_back(Sprite->Top());
        }
      } else {
        FDraggedSprites.push_back(Pressed);
        FDragStartLefts.push_back(Pressed->Left());
        FDragStartTops.push_back(Pressed->Top());
      }
      FHost.SetPointerShape(DragCursor);
    }
  }

  if (!FDraggedSprites.empty() && FPressed) {
    // Each sprite keeps its offset to the pointer from the moment of the press.
    const std::int64_t DX = std::int64_t{X} - FPressX;
    const std::int64_t DY = std::int64_t{Y} - FPressY;
    const std::vector<TSprite*> Dragged = FDraggedSprites;
    const std::vector<std::int32_t> Lefts = FDragStartLefts;
    const std::vector<std::int32_t> Tops = FDragStartTops;
    // A handler (OnDrag, OnSpriteMove) may remove a sprite of the drag; it is then passed over.
    const auto StillDragged = [this](const TSprite* Sprite) {
      return std::find(FDraggedSprites.begin(), FDraggedSprites.end(), Sprite) !=
             FDraggedSprites.end();
    };
    for (std::size_t I = 0; I < Dragged.size(); ++I) {
      TSprite* Sprite = Dragged[I];
      if (!StillDragged(Sprite)) continue;
      std::int32_t NewLeft = static_cast<std::int32_t>(Lefts[I] + DX);
      std::int32_t NewTop = static_cast<std::int32_t>(Tops[I] + DY);
      if (OnDrag) {
        OnDrag(*this, *Sprite, NewLeft, NewTop);
        if (!StillDragged(Sprite)) continue;
      }
      Sprite->SetLeft(NewLeft);
      if (!StillDragged(Sprite)) continue;
      Sprite->SetTop(NewTop);
    }
  }
}

void TSpriteView::MouseUp(TMouseButton Button, TShiftState /*Shift*/, std::int32_t X,
                          std::int32_t Y) {
  // Click repeat ends with any button release.
  FRepeatTimer.reset();
  FRepeatSprite = nullptr;

  if (FResizing) {
    ResizeTo(X, Y);
    FResizing = false;
    FreeResizeSnapshot();
    FNeedsRedraw = true;
    return;
  }

  if ((OnMouseUp || OnClick) && FDraggedSprites.empty()) {
    const TSpriteHit Found = Hit(X, Y, THitKind::ButtonUp);
    if (OnMouseUp) {
      // The release names where the press happened: a copy, which the handler keeps however
      // it changes the press.
      const TSpriteHit Named = FPressed ? FPressedHit : Found;
      OnMouseUp(*this, Button, Named);
    }
    if (FPressed && Button == TMouseButton::Left && OnClick) {
      // A click on a hotspot needs the press and the release on the same hotspot colour.
      if (Found.Sprite != FPressedHit.Sprite) {
        OnClick(*this, TSpriteHit{});
      } else if (Found.HotSpot && FPressedHit.HotSpot &&
                 Found.HotSpotColor == FPressedHit.HotSpotColor) {
        OnClick(*this, Found);
      } else {
        OnClick(*this, TSpriteHit{Found.Sprite, false, 0});
      }
    }
  }

  // End of a drag: neither OnMouseUp nor OnClick came above.
  while (!FDraggedSprites.empty()) {
    TSprite* Sprite = FDraggedSprites.front();
    if (OnDragEnd) OnDragEnd(*this, *Sprite);
    // The handler may have removed the sprite, and ForgetSprite its entry with it.
    if (!FDraggedSprites.empty() && FDraggedSprites.front() == Sprite) {
      FDraggedSprites.erase(FDraggedSprites.begin());
      FDragStartLefts.erase(FDragStartLefts.begin());
      FDragStartTops.erase(FDragStartTops.begin());
    }
  }
  FDragStartLefts.clear();
  FDragStartTops.clear();

  FPressed = false;
  FHost.SetPointerShape(Cursor);
}

void TSpriteView::TakeResizeSnapshot() {
  FResizeSnapshot.clear();
  for (TSprite* Sprite : FSelection) {
    FResizeSnapshot.push_back(
        TResizeRecord{Sprite, Sprite->Left(), Sprite->Top(), Sprite->Width(), Sprite->Height()});
  }
}

void TSpriteView::FreeResizeSnapshot() { FResizeSnapshot.clear(); }

void TSpriteView::ResizeTo(std::int32_t X, std::int32_t Y) {
  const std::int64_t DX = std::int64_t{X} - FResizeStartX;
  const std::int64_t DY = std::int64_t{Y} - FResizeStartY;
  const std::vector<TResizeRecord> Records = FResizeSnapshot;
  // A setter's handler may remove a sprite of the snapshot; it is then left alone.
  const auto StillResized = [this](const TSprite* Sprite) {
    return std::any_of(FResizeSnapshot.begin(), FResizeSnapshot.end(),
                       [Sprite](const TResizeRecord& Record) { return Record.Sprite == Sprite; });
  };
  for (const TResizeRecord& Record : Records) {
    if (!StillResized(Record.Sprite)) continue;
    TSprite& Sprite = *Record.Sprite;
    const std::int64_t L0 = Record.Left;
    const std::int64_t T0 = Record.Top;
    const std::int64_t W0 = Record.Width;
    const std::int64_t H0 = Record.Height;
    std::int64_t L = Sprite.Left();
    std::int64_t T = Sprite.Top();
    std::int64_t W = Sprite.Width();
    std::int64_t H = Sprite.Height();
    const bool MovesTop = FResizeHandle <= 2;
    const bool MovesBottom = FResizeHandle >= 5;
    const bool MovesLeft = FResizeHandle == 0 || FResizeHandle == 3 || FResizeHandle == 5;
    const bool MovesRight = FResizeHandle == 2 || FResizeHandle == 4 || FResizeHandle == 7;
    if (MovesTop) {
      T = T0 + DY;
      H = H0 - DY;
    }
    if (MovesBottom) H = H0 + DY;
    if (MovesLeft) {
      L = L0 + DX;
      W = W0 - DX;
    }
    if (MovesRight) W = W0 + DX;
    // Past the opposite edge the rectangle flips: it spans from the fixed edge to the pointer.
    if (MovesTop && H < 0) {
      H = -H;
      T = T0 + H0;
    }
    if (MovesLeft && W < 0) {
      W = -W;
      L = L0 + W0;
    }
    if (W < 0) {
      W = -W;
      L = L0 - W;
    }
    if (H < 0) {
      H = -H;
      T = T0 - H;
    }
    Sprite.SetTop(static_cast<std::int32_t>(T));
    if (!StillResized(&Sprite)) continue;
    Sprite.SetLeft(static_cast<std::int32_t>(L));
    if (!StillResized(&Sprite)) continue;
    Sprite.SetWidth(static_cast<std::int32_t>(W));
    if (!StillResized(&Sprite)) continue;
    Sprite.SetHeight(static_cast<std::int32_t>(H));
  }
}

void TSpriteView::RepeatClick() {
  if (!OnClick || !FRepeatTimer) return;
  // Off during the event so that a nested loop cannot repeat inside it.
  FRepeatTimer->SetEnabled(false);
  OnClick(*this, TSpriteHit{FRepeatSprite, false, 0});
  // A release handled inside the event has freed the timer.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(true);
}

void TSpriteView::ForgetSprite(TSprite* Sprite) {
  for (std::size_t I = FDraggedSprites.size(); I-- > 0;) {
    if (FDraggedSprites[I] != Sprite) continue;
    const auto Offset = static_cast<std::ptrdiff_t>(I);
    FDraggedSprites.erase(FDraggedSprites.begin() + Offset);
    FDragStartLefts.erase(FDragStartLefts.begin() + Offset);
    FDragStartTops.erase(FDragStartTops.begin() + Offset);
  }
  std::erase_if(FResizeSnapshot,
                [Sprite](const TResizeRecord& Record) { return Record.Sprite == Sprite; });
  // The press stays recorded, as a press on nothing.
  if (FPressedHit.Sprite == Sprite) FPressedHit = TSpriteHit{};
  if (FRepeatSprite == Sprite) {
    FRepeatTimer.reset();
    FRepeatSprite = nullptr;
  }
}

void TSpriteView::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(*this, Key, Shift);
}

void TSpriteView::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(*this, Key, Shift);
}

void TSpriteView::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(*this, Key);
}

}  // namespace launcher::sprites
