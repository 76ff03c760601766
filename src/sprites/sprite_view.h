#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/colour.h"
#include "platform/timer.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view_host.h"
#include "sprites/stopwatch.h"
#include "sprites/view_input.h"

namespace launcher::sprites {

// The pixel format a view asks of its buffer. Every bitmap holds 0x00RRGGBB pixels whatever
// the format, so the format is kept for the host and changes no stored colour.
enum class TPixelFormat : std::uint8_t { Device, Bits24, Bits32 };

// The sprites under a point and their rectangles, built afresh by each hit test: for every
// sprite whose visible part contains the point, its full rectangle and its visible (clipped)
// rectangle in view coordinates, back to front.
struct TSpriteRect {
  TSprite* Sprite = nullptr;
  pictures::TRect Bounds;
  pictures::TRect VisibleRect;
};

// What the hit test found under a point.
struct TSpriteHit {
  TSprite* Sprite = nullptr;
  bool HotSpot = false;
  // The hotspot map's colour under the point, 0x00BBGGRR; 0 unless HotSpot.
  pictures::TColour HotSpotColor = 0;
};

// The drawing surface: a tree of sprites composed into an off-screen buffer in z-order once
// per frame and put on the host's screen. It owns the master clock of its sprites and paces its
// frames with a timer; a tick renders only when something changed or an animation plays. Mouse
// input is turned into sprite-level events: press, release, move, click with click repeat,
// dragging sprites and resizing selected sprites by their handles.
class TSpriteView {
 public:
  // The sprite events carry the hit the view found; a press or release also its button, a move
  // also the pointer's place in view coordinates.
  using TMouseEvent =
      std::function<void(TSpriteView& Sender, TMouseButton Button, const TSpriteHit& Hit)>;
  using TMouseMoveEvent = std::function<void(TSpriteView& Sender, std::int32_t X, std::int32_t Y,
                                             const TSpriteHit& Hit)>;
  using TFastMouseMoveEvent =
      std::function<void(TSpriteView& Sender, TShiftState Shift, std::int32_t X, std::int32_t Y)>;
  using TMouseClickEvent = std::function<void(TSpriteView& Sender, const TSpriteHit& Hit)>;
  using TDragStartEvent =
      std::function<void(TSpriteView& Sender, TSprite& Sprite, bool& AllowDragging)>;
  using TDragEvent = std::function<void(TSpriteView& Sender, TSprite& Sprite, std::int32_t& NewLeft,
                                        std::int32_t& NewTop)>;
  using TDragEndEvent = std::function<void(TSpriteView& Sender, TSprite& Sprite)>;
  using TKeyEvent = std::function<void(TSpriteView& Sender, std::uint16_t& Key, TShiftState Shift)>;
  using TKeyPressEvent = std::function<void(TSpriteView& Sender, char& Key)>;
  using TSpriteDeleteEvent = std::function<void(TSpriteView& Sender, TSprite& Sprite)>;
  using TSpriteMoveEvent = std::function<void(TSpriteView& Sender, TSprite& Sprite,
                                              std::int32_t OriginalLeft, std::int32_t OriginalTop)>;
  using TSpriteResizeEvent =
      std::function<void(TSpriteView& Sender, TSprite& Sprite, std::int32_t OriginalWidth,
                         std::int32_t OriginalHeight)>;

  explicit TSpriteView(TSpriteViewHost& Host);
  ~TSpriteView();

  TSpriteView(const TSpriteView&) = delete;
  TSpriteView& operator=(const TSpriteView&) = delete;

  // The control's size; the buffer takes it at the next render.
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  void SetSize(std::int32_t Width, std::int32_t Height);
  // Limits the buffer to the part of the view that can be seen, in view coordinates; frames
  // are composed for that part only, pixel for pixel as in a buffer of the whole view. Without
  // a limit the buffer covers the whole view.
  void SetBufferLimit(const pictures::TRect& Limit);
  void ClearBufferLimit();
  // The part of the view that the buffer holds: the view's rectangle within the limit.
  pictures::TRect BufferArea() const;

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // Background of every frame, 0x00BBGGRR; clNone: the buffer keeps the previous frame.
  pictures::TColour Color() const { return FColor; }
  void SetColor(pictures::TColour Value);
  std::int32_t PageToShow() const { return FPageToShow; }
  void SetPageToShow(std::int32_t Value);
  std::int32_t FramesPerSecond() const { return FFramesPerSecond; }
  void SetFramesPerSecond(std::int32_t Value);
  TPixelFormat PixelFormat = TPixelFormat::Bits24;
  const pictures::TBitmap* DebugBitmap = nullptr;  // held for the host, never read
  bool ShowMasterClock = false;
  bool StrictFrameRate = true;
  std::int32_t DragStartHorizontalDistance = 8;
  std::int32_t DragStartVerticalDistance = 8;
  TCursorId DragCursor = crDefault;
  // The control's own pointer shape, restored at the end of a press.
  TCursorId Cursor = crDefault;
  std::int32_t HandleWidth = 7;
  std::int32_t HandleHeight = 7;

  // Events.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TFastMouseMoveEvent OnFastMouseMove;
  TMouseClickEvent OnClick;
  TDragStartEvent OnDragStart;
  TDragEvent OnDrag;
  TDragEndEvent OnDragEnd;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TSpriteDeleteEvent OnSpriteDelete;
  TSpriteMoveEvent OnSpriteMove;
  TSpriteResizeEvent OnSpriteResize;

  // The top-level sprites, in creation order.
  std::int32_t AddSprite();
  TSprite& NewSprite();
  std::int32_t SpriteCount() const { return static_cast<std::int32_t>(FSprites.size()); }
  // Throws ESpriteIndexOutOfBounds outside 0 ... SpriteCount - 1.
  TSprite& Sprites(std::int32_t Index) const;
  // Removes a top-level sprite and its subtree, raising OnSpriteDelete for each, deepest first.
  void RemoveSprite(std::int32_t Index);
  // Renumbers the z-orders of Parent's children (the top-level sprites for null) 0 ... n - 1,
  // keeping their order; equal values keep their list order.
  void NormalizeZOrder(TSprite* Parent);

  // Milliseconds since the view was created.
  std::int64_t MasterClock() { return FMasterClock.Elapsed(); }
  // The master clock at the start of the frame being rendered: the one time of that frame.
  std::int64_t FrameTime() const { return FFrameTime; }
  // Composes a complete frame into the buffer.
  void RenderFrame();
  // Puts the buffer on the host's screen.
  void Paint();
  const pictures::TBitmap& Buffer() const { return FBuffer; }
  // Gives back the composed frame's pixels while nothing shows them (a hidden window), when the
  // next frame draws every pixel anyway: with a colour. Without one, a frame keeps what the last
  // one left where nothing is drawn, so the buffer stays.
  void ReleaseBuffer();
  bool NeedsRedraw() const { return FNeedsRedraw; }
  void SetNeedsRedraw() { FNeedsRedraw = true; }
  // The selected sprites, in the order they were selected.
  const std::vector<TSprite*>& Selection() const { return FSelection; }

  // Hit testing (hit_test.cpp).
  TSpriteHit SpriteAt(std::int32_t X, std::int32_t Y, THitKind Kind) const;
  TSprite* SelectedSpriteAt(std::int32_t X, std::int32_t Y, THitKind Kind) const;
  pictures::TPoint AbsolutePosition(const TSprite& Sprite) const;
  // Every sprite of the page shown whose rectangle shows in the view, back to front, as the
  // drawing reaches them; none is changed.
  std::vector<TSpriteRect> ShownSprites() const;
  // What a mouse event of Kind at (X, Y) names: a selected sprite over its whole rectangle,
  // otherwise the hit test's (sprite_view_mouse.cpp).
  TSpriteHit Hit(std::int32_t X, std::int32_t Y, THitKind Kind) const;

  // Mouse input for the view's rectangle, in view coordinates (sprite_view_mouse.cpp). While a
  // button is held the host keeps delivering moves and the release, also outside the view.
  void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
  void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);

  // Key input for hosts that want it; each only raises its event.
  void KeyDown(std::uint16_t& Key, TShiftState Shift);
  void KeyUp(std::uint16_t& Key, TShiftState Shift);
  void KeyPress(char& Key);

  // The frame timer's handler.
  void FrameTimerTick();
  platform::TTimer& FrameTimer() { return *FFrameTimer; }

 private:
  friend class TSprite;

  struct TResizeRecord {
    TSprite* Sprite;
    std::int32_t Left, Top, Width, Height;
  };

  void ScheduleNextFrame();
  void DrawSelection();
  void DrawHandles(const TSprite& Sprite);
  void DrawMasterClock();
  pictures::TRect HandleBox(const TSprite& Sprite, int Handle) const;
  void AddToSelection(TSprite* Sprite);
  void RemoveFromSelection(TSprite* Sprite);
  // Drops every reference of the mouse state to a sprite that is being removed.
  void ForgetSprite(TSprite* Sprite);

  // Hit testing.
  void Collect(std::vector<TSpriteRect>& List, pictures::TPoint Origin, TSprite& Sprite,
               const pictures::TRect& Clip, std::int32_t X, std::int32_t Y) const;
  void CollectShown(std::vector<TSpriteRect>& List, pictures::TPoint Origin, TSprite& Sprite,
                    const pictures::TRect& Clip) const;
  bool PixelHit(const TSpriteRect& Entry, std::int32_t X, std::int32_t Y) const;
  bool MaskedOutByAncestor(const TSpriteRect& Entry, std::int32_t X, std::int32_t Y) const;
  void LookUpHotSpot(const TSpriteRect& Entry, std::int32_t X, std::int32_t Y,
                     TSpriteHit& Hit) const;

  // Mouse handling.
  bool HandleAt(std::int32_t X, std::int32_t Y, TSprite*& Sprite, int& Handle) const;
  static TCursorId HandleCursor(int Handle);
  void TakeResizeSnapshot();
  void FreeResizeSnapshot();
  void ResizeTo(std::int32_t X, std::int32_t Y);
  void RepeatClick();

  TSpriteViewHost& FHost;
  std::int32_t FWidth = 256;
  std::int32_t FHeight = 256;
  std::optional<pictures::TRect> FBufferLimit;
  bool FActive = false;
  pictures::TColour FColor = pictures::clBlack;
  pictures::TBitmap FBuffer;
  pictures::TPoint FBufferOrigin;  // view coordinates of the buffer's top-left pixel
  std::vector<std::unique_ptr<TSprite>> FSprites;
  std::int32_t FPageToShow = 0;
  std::unique_ptr<platform::TTimer> FFrameTimer;
  std::int32_t FFramesPerSecond = 0;
  TStopwatch FMasterClock;
  std::int64_t FFrameTime = 0;

  bool FPressed = false;
  TSpriteHit FPressedHit;  // what the left press found, as its down event named it
  std::int32_t FPressX = 0;
  std::int32_t FPressY = 0;
  std::vector<TSprite*> FDraggedSprites;
  std::vector<std::int32_t> FDragStartLefts;
  std::vector<std::int32_t> FDragStartTops;
  bool FResizing = false;
  std::int32_t FResizeStartX = 0;
  std::int32_t FResizeStartY = 0;
  int FResizeHandle = 0;
  std::vector<TSprite*> FSelection;
  std::vector<TResizeRecord> FResizeSnapshot;
  std::unique_ptr<platform::TTimer> FRepeatTimer;
  TSprite* FRepeatSprite = nullptr;

  bool FNeedsRedraw = false;
};

}  // namespace launcher::sprites
