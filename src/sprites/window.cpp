#include "sprites/window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sprites/sprite_errors.h"
#include "sprites/stopwatch.h"

namespace launcher::sprites {

namespace {

// A new timer of the desktop class library ticks once a second until told otherwise.
constexpr std::uint32_t CloseTimerDefaultInterval = 1000;
// How late a "_MouseExit" may come when the pointer leaves the window quickly.
constexpr std::uint32_t MouseExitFixInterval = 250;
// Length of the animated hide.
constexpr double PoshHideMilliseconds = 400.0;

platform::TCursorShape CursorShape(TCursorId Cursor) {
  switch (Cursor) {
    case crArrow:
      return platform::TCursorShape::Arrow;
    case crHourGlass:
      return platform::TCursorShape::Busy;
    case crSizeNESW:
      return platform::TCursorShape::SizeNESW;
    case crSizeNS:
      return platform::TCursorShape::SizeNS;
    case crSizeNWSE:
      return platform::TCursorShape::SizeNWSE;
    case crSizeWE:
      return platform::TCursorShape::SizeWE;
    default:
      return platform::TCursorShape::Default;
  }
}

std::int64_t Truncated(double Value) { return static_cast<std::int64_t>(std::trunc(Value)); }

// Sums of bounds that may lie past the 32-bit range wrap as the platform's integers do.
std::int32_t Wrapped(std::int64_t Value) { return static_cast<std::int32_t>(Value); }

}  // namespace

void TWindowCountKind::Exceeded() { throw ETooManyWindows(); }

TWindow::TWindow(platform::TPlatform& Platform, TWindowOwner& Owner, std::string WindowName)
    : FPlatform(Platform), FOwner(Owner), FWindowName(std::move(WindowName)) {
  platform::TDesktop& Desktop = FPlatform.Desktop();
  FPlatformWindow = Desktop.CreateWindow(FWindowName, static_cast<platform::TWindowEvents&>(*this));
  FWidth = Desktop.ScreenWidth();
  FHeight = Desktop.ScreenHeight();
  FPlatformWindow->SetBounds(FLeft, FTop, FWidth, FHeight);

  FSpriteView = std::make_unique<TSpriteView>(static_cast<TSpriteViewHost&>(*this));
  FSpriteView->SetActive(true);
  FSpriteView->SetColor(pictures::clBlack);
  FSpriteView->SetPageToShow(0);
  FSpriteView->SetFramesPerSecond(25);
  FSpriteView->PixelFormat = TPixelFormat::Device;
  FSpriteView->ShowMasterClock = false;
  FSpriteView->DragStartHorizontalDistance = 8;
  FSpriteView->DragStartVerticalDistance = 8;
  FSpriteView->DragCursor = crDefault;
  FSpriteView->HandleWidth = 7;
  FSpriteView->HandleHeight = 7;
  FSpriteView->OnClick = [this](TSpriteView&, const TSpriteHit& Hit) { SpriteViewClick(Hit); };
  FSpriteView->OnMouseDown = [this](TSpriteView&, TMouseButton, const TSpriteHit& Hit) {
    SpriteViewMouseDown(Hit);
  };
  FSpriteView->OnMouseUp = [this](TSpriteView&, TMouseButton, const TSpriteHit& Hit) {
    SpriteViewMouseUp(Hit);
  };
  FSpriteView->OnMouseMove = [this](TSpriteView&, std::int32_t, std::int32_t,
                                    const TSpriteHit& Hit) { SpriteViewMouseMove(Hit); };

  // Inactive with an empty region; a new platform window has no shape to take off.
  FFormShaper = std::make_unique<shapes::TFormShaper>(FPlatformWindow.get());

  platform::TApplication& Application = FPlatform.Application();
  FCloseTimer = Application.CreateTimer();
  FCloseTimer->SetEnabled(false);
  FCloseTimer->SetInterval(CloseTimerDefaultInterval);
  FCloseTimer->SetOnTimer([this] { CloseTimerTimer(); });
  FMouseExitFixTimer = Application.CreateTimer();
  FMouseExitFixTimer->SetInterval(MouseExitFixInterval);
  FMouseExitFixTimer->SetOnTimer([this] { MouseExitFixTimerTimer(); });
  FMouseExitFixTimer->SetEnabled(true);

  LayoutSpriteView();
}

// The members go in reverse order: the timers first, so that no tick comes while the rest is
// taken down, then the shaper, the view, and the platform window last.
TWindow::~TWindow() = default;

// Bounds.

void TWindow::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                        std::int32_t Height) {
  if (Left == FLeft && Top == FTop && Width == FWidth && Height == FHeight) return;
  const bool Resized = Width != FWidth || Height != FHeight;
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  if (FReleased) return;
  FPlatformWindow->SetBounds(Left, Top, Width, Height);
  if (Resized) {
    FormResize();
  } else {
    PositionChanged();
  }
}

void TWindow::Moved(std::int32_t Left, std::int32_t Top) {
  if (FReleased || (Left == FLeft && Top == FTop)) return;
  FLeft = Left;
  FTop = Top;
  PositionChanged();
}

void TWindow::PositionChanged() {
  const pictures::TRect Before = FSpriteView->BufferArea();
  LimitBufferToScreen();
  if (FSpriteView->BufferArea() == Before) return;
  FSpriteView->RenderFrame();
  FSpriteView->Paint();
}

void TWindow::Center() {
  platform::TDesktop& Desktop = FPlatform.Desktop();
  const std::int64_t Left = (std::int64_t{Desktop.ScreenWidth()} - FWidth) / 2;
  const std::int64_t Top = (std::int64_t{Desktop.ScreenHeight()} - FHeight) / 2;
  SetBounds(static_cast<std::int32_t>(Left), static_cast<std::int32_t>(Top), FWidth, FHeight);
}

void TWindow::FormResize() { LayoutSpriteView(); }

void TWindow::LimitBufferToScreen() {
  // The screen in window coordinates: a huge window composes only what can be seen.
  platform::TDesktop& Desktop = FPlatform.Desktop();
  FSpriteView->SetBufferLimit(pictures::TRect::FromSize(
      -std::int64_t{FLeft}, -std::int64_t{FTop}, Desktop.ScreenWidth(), Desktop.ScreenHeight()));
}

void TWindow::LayoutSpriteView() {
  FSpriteView->SetSize(std::max(FWidth, 0), std::max(FHeight, 0));
  LimitBufferToScreen();
  // The platform repaints a resized or newly shown window: the new frame must be there now. A
  // hidden window is composed when it is shown (a script sizes and places its windows before
  // it shows them: composing each step of that would be thrown away).
  if (!FVisible) return;
  FSpriteView->RenderFrame();
  FSpriteView->Paint();
}

// Showing and hiding.

void TWindow::Show() {
  if (FVisible || FReleased) return;
  FVisible = true;
  FPlatformWindow->Show();
  FormShow();
}

void TWindow::Hide() {
  if (!FVisible || FReleased) return;
  FVisible = false;
  FPlatformWindow->Hide();
  FormHide();
}

void TWindow::FormShow() {
  LayoutSpriteView();
  FSpriteView->SetActive(true);
  CallScriptProcedure(FWindowName + "_Show", true);
  // The countdown starts when the window becomes visible; a running one goes on unchanged.
  if (FCloseAfter > 0) FCloseTimer->SetEnabled(true);
}

void TWindow::FormHide() {
  CallScriptProcedure(FWindowName + "_Hide", true);
  FSpriteView->SetActive(false);
  // Showing the window again composes and paints a whole frame.
  if (!FVisible) FSpriteView->ReleaseBuffer();
}

void TWindow::BringToFront() {
  if (!FReleased) FPlatformWindow->BringToFront();
}

void TWindow::SetEnabled(bool Value) {
  FEnabled = Value;
  if (!FReleased) FPlatformWindow->SetEnabled(Value);
}

void TWindow::SetStayOnTop(bool Value) {
  FStayOnTop = Value;
  if (!FReleased) FPlatformWindow->SetStayOnTop(Value);
}

// The close countdown.

void TWindow::SetCloseAfter(std::int32_t Milliseconds) {
  FCloseTimer->SetEnabled(false);
  // Only a positive value counts down; 0 switches the close off, and so does a negative value,
  // which would otherwise fire after whatever interval an earlier value left.
  if (Milliseconds > 0) {
    FCloseTimer->SetInterval(static_cast<std::uint32_t>(Milliseconds));
    if (FVisible) FCloseTimer->SetEnabled(true);
  }
  FCloseAfter = Milliseconds;
}

void TWindow::CloseTimerTimer() {
  if (FReleased) return;
  FCloseTimer->SetEnabled(false);
  Close();
}

// Script procedures.

bool TWindow::CallScriptProcedure(const std::string& Name, bool Outermost) {
  if (Name.empty()) return false;
  return FOwner.RunNamedProcedure(Name, Outermost);
}

const std::string* TWindow::Subject(const TSpriteHit& Hit) const {
  if (FReleased || FOwner.CloseRequested()) return nullptr;
  if (Hit.Sprite == nullptr) return &FWindowName;
  // A hotspot colour without a hotspot object is nobody's: no fall-back to the sprite.
  if (Hit.HotSpot) return FOwner.FindHotSpot(*Hit.Sprite, Hit.HotSpotColor);
  return &Hit.Sprite->Name;
}

void TWindow::SpriteViewClick(const TSpriteHit& Hit) {
  if (const std::string* Name = Subject(Hit)) CallScriptProcedure(*Name + "_Click", true);
}

void TWindow::SpriteViewMouseDown(const TSpriteHit& Hit) {
  if (const std::string* Name = Subject(Hit)) CallScriptProcedure(*Name + "_MouseDown", true);
}

void TWindow::SpriteViewMouseUp(const TSpriteHit& Hit) {
  if (const std::string* Name = Subject(Hit)) CallScriptProcedure(*Name + "_MouseUp", true);
}

void TWindow::SpriteViewMouseMove(const TSpriteHit& Hit) {
  const std::string* Found = Subject(Hit);
  if (Found == nullptr) return;
  // A copy: the procedures run below may remove the sprite or the hotspot that owns the name.
  const std::string Name = *Found;
  if (FMouseOverName != Name) {
    if (!FMouseOverName.empty()) CallScriptProcedure(FMouseOverName + "_MouseExit", true);
    CallScriptProcedure(Name + "_MouseEnter", true);
  }
  CallScriptProcedure(Name + "_MouseMove", true);
  FMouseOverName = Name;
}

void TWindow::MouseExitFixTimerTimer() {
  if (FReleased) return;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  if (FPlatform.Desktop().PointerPosition(X, Y)) {
    // The outer rectangle with its right and bottom lines; no sum may overflow.
    const std::int64_t Right = std::int64_t{FLeft} + FWidth;
    const std::int64_t Bottom = std::int64_t{FTop} + FHeight;
    if (X < FLeft || X > Right || Y < FTop || Y > Bottom) {
      // The exit is sent even while a close is requested.
      if (!FMouseOverName.empty()) CallScriptProcedure(FMouseOverName + "_MouseExit", true);
      FMouseOverName.clear();
    }
  }
  if (KeepCentered) Center();
}

// Window movement.

void TWindow::Drag() {
  if (KeepCentered || FReleased) return;
  FPlatformWindow->ReleaseCapture();
  FPlatformWindow->BeginSystemMove();
}

void TWindow::PoshHide() {
  FViewVisible = false;
  FSpriteView->SetActive(false);
  PaintBackground();
  const std::int32_t W = FWidth;
  const std::int32_t H = FHeight;
  const std::int32_t T = FTop;
  const std::int32_t L = FLeft;
  const double HalfW = W / 2;
  const double HalfH = H / 2;
  platform::TApplication& Application = FPlatform.Application();

  // The old bounds and the view come back even when the "_Hide" run fails, so that a later
  // SHOW does not bring back an empty, shrunken window.
  const auto Restore = [&] {
    SetWidth(W);
    SetHeight(H);
    SetTop(T);
    SetLeft(L);
    FViewVisible = true;
    FSpriteView->SetActive(true);
  };
  try {
    {
      TStopwatch Stopwatch(FPlatform.Ticks());
      Stopwatch.Reset();
      Stopwatch.Start();
      do {
        const double X = static_cast<double>(Stopwatch.Elapsed()) / PoshHideMilliseconds;
        SetBounds(Wrapped(L + Truncated(X * HalfW)), Wrapped(T + Truncated(X * HalfH)),
                  Wrapped(Truncated((1 - X) * W)), Wrapped(Truncated((1 - X) * H)));
        Application.ProcessMessages();
        // A terminated loop may let no more time pass: the animation ends with it.
      } while (static_cast<double>(Stopwatch.Elapsed()) < PoshHideMilliseconds &&
               !Application.Terminated());
    }
    Hide();
    Application.ProcessMessages();
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
}

// Release.

void TWindow::Release() {
  if (FReleased) return;
  FReleased = true;
  FCloseTimer->SetEnabled(false);
  FMouseExitFixTimer->SetEnabled(false);
  FSpriteView->SetActive(false);
  FPlatformWindow->Release();
}

// The view's host.

std::unique_ptr<platform::TTimer> TWindow::CreateTimer() {
  return FPlatform.Application().CreateTimer();
}

platform::TTickSource& TWindow::Ticks() { return FPlatform.Ticks(); }

void TWindow::SetPointerShape(TCursorId Cursor) {
  if (!FReleased) FPlatformWindow->SetCursor(CursorShape(Cursor));
}

void TWindow::SetViewCursor(TCursorId Cursor) {
  FSpriteView->Cursor = Cursor;
  SetPointerShape(Cursor);
}

void TWindow::PaintBackground() {
  // Without its view the window shows its own colour, black, where it can be seen.
  const pictures::TRect Area = FSpriteView->BufferArea();
  if (FReleased || Area.Empty()) return;
  const pictures::TBitmap Black(Area.Width(), Area.Height(), pictures::BlackPixel);
  const platform::TPixelImage Image{Black.Pixels().data(), static_cast<std::int32_t>(Black.Width()),
                                    static_cast<std::int32_t>(Black.Height())};
  FPlatformWindow->Paint(Image, static_cast<std::int32_t>(Area.Left),
                         static_cast<std::int32_t>(Area.Top));
}

void TWindow::PaintBuffer(const pictures::TBitmap& Buffer, pictures::TPoint Origin) {
  if (FReleased || !FViewVisible || Buffer.Empty()) return;
  const platform::TPixelImage Image{Buffer.Pixels().data(),
                                    static_cast<std::int32_t>(Buffer.Width()),
                                    static_cast<std::int32_t>(Buffer.Height())};
  FPlatformWindow->Paint(Image, static_cast<std::int32_t>(Origin.X),
                         static_cast<std::int32_t>(Origin.Y));
}

// Input from the platform window, in window coordinates: the view fills the window.

void TWindow::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                        std::int32_t Y) {
  if (!FReleased) FSpriteView->MouseDown(Button, Shift, X, Y);
}

void TWindow::MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (!FReleased) FSpriteView->MouseMove(Shift, X, Y);
}

void TWindow::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                      std::int32_t Y) {
  if (!FReleased) FSpriteView->MouseUp(Button, Shift, X, Y);
}

}  // namespace launcher::sprites
