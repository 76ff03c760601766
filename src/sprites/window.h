#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pictures/colour.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "shapes/form_shaper.h"
#include "sprites/sprite_view.h"
#include "sprites/sprite_view_host.h"
#include "support/budget.h"

namespace launcher::sprites {

// What a script window needs of the script engine that created it.
class TWindowOwner {
 public:
  virtual ~TWindowOwner() = default;

  // Runs the procedure called Name when the script has one (names compare without regard to
  // case); false, without any message, when there is none or the name is not a procedure's.
  virtual bool RunNamedProcedure(const std::string& Name, bool Outermost) = 0;
  // The name of the first hotspot object, in the owner's name order, registered for Sprite and
  // exactly this colour; null when there is none.
  virtual const std::string* FindHotSpot(const TSprite& Sprite, pictures::TColour Colour) const = 0;
  // The script has asked the launcher to close; window events then call nothing.
  virtual bool CloseRequested() const = 0;
};

// The windows a process may have at once: each takes the window system's resources, however
// small it is.
struct TWindowCountKind {
  static constexpr std::int64_t Limit = 1000;
  // Throws ETooManyWindows.
  [[noreturn]] static void Exceeded();
};

// A borderless top-level window of a script. It holds one sprite view that fills it, a shaper
// that gives it its outline, a timer that closes it a set time after it was shown and a timer
// that notices when the pointer has left it, and it turns its showing and hiding and the mouse
// input over its sprites and hotspots into calls of script procedures named after the subject
// and the event ("Menu_Show", "Logo_Click", "Quit_MouseEnter").
class TWindow final : private TSpriteViewHost, private platform::TWindowEvents {
 public:
  // A hidden window covering the whole screen. Throws ETooManyWindows when the process has
  // as many windows as it may.
  TWindow(platform::TPlatform& Platform, TWindowOwner& Owner, std::string WindowName);
  ~TWindow() override;

  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  const std::string& WindowName() const { return FWindowName; }
  TSpriteView& SpriteView() { return *FSpriteView; }
  shapes::TFormShaper& FormShaper() { return *FFormShaper; }

  // The outer rectangle in screen coordinates.
  std::int32_t Left() const { return FLeft; }
  std::int32_t Top() const { return FTop; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
  void SetLeft(std::int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(std::int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(std::int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(std::int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

  bool Visible() const { return FVisible; }
  // Showing runs "_Show", hiding "_Hide"; nothing happens when the state does not change.
  void Show();
  void Hide();
  void SetVisible(bool Value) { Value ? Show() : Hide(); }
  void BringToFront();
  // Closing a window that is not the main form hides it.
  void Close() { Hide(); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool StayOnTop() const { return FStayOnTop; }
  void SetStayOnTop(bool Value);

  std::int32_t CloseAfter() const { return FCloseAfter; }
  void SetCloseAfter(std::int32_t Milliseconds);
  bool KeepCentered = false;

  // Runs the script procedure called Name, if there is one; true when one ran.
  bool CallScriptProcedure(const std::string& Name, bool Outermost);
  // Sizes the sprite view to the window and composes a whole frame.
  void LayoutSpriteView();
  // Places the window in the middle of the screen, keeping its size.
  void Center();
  // DRAG: the window follows the pointer while the button is held (nothing while kept
  // centred).
  void Drag();
  // The animated hide: the window shrinks toward its centre over 400 ms, is hidden, and gets
  // its old bounds back.
  void PoshHide();

  // The core is done with the window: it vanishes now, and is freed later by its owner.
  void Release();

  // The pointer shape over the window's view from now on, shown at once.
  void SetViewCursor(TCursorId Cursor);

  // Handlers, public for tests that drive them directly.
  void CloseTimerTimer();
  void MouseExitFixTimerTimer();

 private:
  // TSpriteViewHost.
  std::unique_ptr<platform::TTimer> CreateTimer() override;
  platform::TTickSource& Ticks() override;
  void SetPointerShape(TCursorId Cursor) override;
  void PaintBuffer(const pictures::TBitmap& Buffer, pictures::TPoint Origin) override;
  // Paints the window's own colour over what the view painted.
  void PaintBackground();
  // platform::TWindowEvents.
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
  void MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
               std::int32_t Y) override;
  void Moved(std::int32_t Left, std::int32_t Top) override;
  // window_contents.cpp.
  platform::TWindowInspection Inspect(std::int32_t X, std::int32_t Y) const override;

  void FormShow();
  void FormHide();
  void FormResize();
  // The subject of a sprite view event, or null when the event is to be ignored.
  const std::string* Subject(const TSpriteHit& Hit) const;
  void SpriteViewClick(const TSpriteHit& Hit);
  void SpriteViewMouseDown(const TSpriteHit& Hit);
  void SpriteViewMouseUp(const TSpriteHit& Hit);
  void SpriteViewMouseMove(const TSpriteHit& Hit);
  // Limits the view's buffer to the part of the window that lies on the screen.
  void LimitBufferToScreen();
  // After a move without a resize: a new frame only when another part of the window came onto
  // or went off the screen.
  void PositionChanged();

  platform::TPlatform& FPlatform;
  TWindowOwner& FOwner;
  std::string FMouseOverName;
  std::string FWindowName;
  std::int32_t FCloseAfter = 0;
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool FVisible = false;
  bool FEnabled = true;
  bool FStayOnTop = false;
  bool FReleased = false;
  // False during the animated hide: the view's frames are not put on the window.
  bool FViewVisible = true;
  support::TReservation<TWindowCountKind> FCounted{1};  // first: before anything is made
  std::unique_ptr<platform::TPlatformWindow> FPlatformWindow;
  std::unique_ptr<TSpriteView> FSpriteView;
  std::unique_ptr<shapes::TFormShaper> FFormShaper;
  std::unique_ptr<platform::TTimer> FCloseTimer;
  std::unique_ptr<platform::TTimer> FMouseExitFixTimer;
};

}  // namespace launcher::sprites
