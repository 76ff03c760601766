/*
 * Plays scripted pointer events into a set of windows and composes their canvases into a picture
 * of the screen. The application's loop asks NextInputTime and calls DeliverNextInput, which
 * updates the pointer and button state and then routes the event to a running window move, to the
 * window holding the capture or to the topmost window under the pointer. SystemMove runs a nested
 * loop from inside a handler, so events can be delivered while an earlier delivery is still under
 * way.
 */
#include "backends/headless/headless_desktop.h"

#include <algorithm>
#include <limits>

namespace launcher::backends::headless {

namespace {

// A point relative to a window may lie far outside it; it is clamped to what the window's
// events can carry.
std::int32_t Relative(std::int64_t Screen, std::int32_t Origin) {
  // The difference is taken in 64 bits and clamped after: 2,000,000,000 less an origin of
  // -2,000,000,000 becomes 2,147,483,647 instead of wrapping.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(Screen - Origin, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

THeadlessDesktop::THeadlessDesktop(THeadlessApplication& Application, TTranscript& Transcript,
                                   std::int32_t ScreenWidth, std::int32_t ScreenHeight,
                                   std::vector<TInputEvent> Input)
    : FApplication(Application),
      FTranscript(Transcript),
      FScreenWidth(ScreenWidth),
      FScreenHeight(ScreenHeight),
      FInput(Input.begin(), Input.end()) {}

THeadlessDesktop::~THeadlessDesktop() = default;

bool THeadlessDesktop::PointerPosition(std::int32_t& X, std::int32_t& Y) const {
  if (!FPointerKnown) return false;
  X = FPointerX;
  Y = FPointerY;
  return true;
}

std::unique_ptr<platform::TPlatformWindow> THeadlessDesktop::CreateWindow(
    const std::string& Name, platform::TWindowEvents& Events) {
  auto Window = std::make_unique<THeadlessWindow>(*this, Name, Events);
  // The list holds plain pointers and the caller owns the window, so Forget must take it out
  // before it dies.
  FWindows.push_back(Window.get());
  return Window;
}

std::vector<THeadlessWindow*> THeadlessDesktop::ZOrder() const {
  std::vector<THeadlessWindow*> Order = FWindows;
  // Bottom window first: those that stay on top come after all others, and within each group the
  // later raised come later.
  std::stable_sort(Order.begin(), Order.end(), [](const auto* A, const auto* B) {
    if (A->StayOnTop() != B->StayOnTop()) return B->StayOnTop();
    return A->RaiseOrder() < B->RaiseOrder();
  });
  return Order;
}

THeadlessWindow* THeadlessDesktop::WindowAt(std::int64_t X, std::int64_t Y) const {
  const std::vector<THeadlessWindow*> Order = ZOrder();
  for (auto Window = Order.rbegin(); Window != Order.rend(); ++Window) {
    if ((*Window)->Contains(X, Y)) return *Window;
  }
  return nullptr;
}

void THeadlessDesktop::Forget(THeadlessWindow& Window) {
  std::erase(FWindows, &Window);
  LoseCapture(Window);
  // A move whose window is gone ends: SystemMove's loop stops on the null window.
  if (FMove != nullptr && FMove->Window == &Window) FMove->Window = nullptr;
}

void THeadlessDesktop::LoseCapture(THeadlessWindow& Window) {
  if (FCapture == &Window) FCapture = nullptr;
}

std::int64_t THeadlessDesktop::NextInputTime() const {
  return FInput.empty() ? -1 : FInput.front().TimeMs;
}

void THeadlessDesktop::DeliverNextInput() {
  if (FInput.empty()) return;
  // Copied and removed before delivery, because a handler may start a nested loop that takes the
  // next event from the same queue.
  const TInputEvent Event = FInput.front();
  FInput.pop_front();
  Deliver(Event);
}

void THeadlessDesktop::Deliver(const TInputEvent& Event) {
  FPointerKnown = true;
  FPointerX = Event.X;
  FPointerY = Event.Y;
  // The buttons change before the handlers run: a press reports its own button as held, a release
  // no longer does.
  if (Event.Kind == TInputKind::Down) FButtons |= platform::ButtonShiftState(Event.Button);
  if (Event.Kind == TInputKind::Up)
    FButtons &= static_cast<platform::TShiftState>(~platform::ButtonShiftState(Event.Button));

  if (FMove != nullptr) {
    // A moving window takes no input of its own; the first release ends the move.
    if (Event.Kind == TInputKind::Up) FMove->Ended = true;
    // The release moves the window too, so it ends up where the button was let go.
    FollowPointer(*FMove);
    return;
  }

  if (FOpenBoxes > 0) {
    // The box takes the pointer: a press held before it opened loses its capture.
    FCapture = nullptr;
    return;
  }

  // The capturing window gets the event wherever the pointer is. Without a capture, an event over
  // a disabled window is dropped, not passed to the window beneath.
  THeadlessWindow* Target = FCapture;
  if (Target == nullptr) {
    Target = WindowAt(Event.X, Event.Y);
    if (Target != nullptr && !Target->Enabled()) Target = nullptr;
  }
  if (Event.Kind == TInputKind::Down && Target != nullptr) FCapture = Target;
  // The last release ends the capture, and still goes to the window that held it.
  if (FButtons == 0) FCapture = nullptr;
  if (Target == nullptr) return;

  const std::int32_t X = Relative(Event.X, Target->Left());
  const std::int32_t Y = Relative(Event.Y, Target->Top());
  switch (Event.Kind) {
    case TInputKind::Move:
      Target->Events().MouseMove(FButtons, X, Y);
      break;
    case TInputKind::Down:
      Target->Events().MouseDown(Event.Button, FButtons, X, Y);
      break;
    case TInputKind::Up:
      Target->Events().MouseUp(Event.Button, FButtons, X, Y);
      break;
  }
}

// Returns once the button is released, the window is gone or the application has ended. FMove
// points to a local of this call, so it is cleared before returning.
void THeadlessDesktop::SystemMove(THeadlessWindow& Window) {
  if (FButtons == 0 || FMove != nullptr) return;
  TSystemMove Move{&Window, FPointerX, FPointerY, Window.Left(), Window.Top()};
  // The press that starts a move belongs to the move now.
  FCapture = nullptr;
  FMove = &Move;
  FApplication.RunWhile([&Move] { return !Move.Ended && Move.Window != nullptr; });
  FMove = nullptr;
}

// Measured from where the move began, not from the last step: a window at 40 grabbed with the
// pointer at 100 stands at 70 when the pointer is at 130.
void THeadlessDesktop::FollowPointer(TSystemMove& Move) {
  if (Move.Window == nullptr) return;
  // Positions wrap as the window system's 32-bit integers do.
  const auto Left = static_cast<std::int32_t>(Move.Left + (FPointerX - Move.PointerX));
  const auto Top = static_cast<std::int32_t>(Move.Top + (FPointerY - Move.PointerY));
  if (Left == Move.Window->Left() && Top == Move.Window->Top()) return;
  // The window is moved first, so that its Moved handler finds it at the new position.
  Move.Window->MoveTo(Left, Top);
  Move.Window->Events().Moved(Left, Top);
}

pictures::TBitmap THeadlessDesktop::RenderScreen() const {
  pictures::TBitmap Screen(FScreenWidth, FScreenHeight);
  // Painted from the bottom up, so that higher windows cover lower ones.
  for (const THeadlessWindow* Window : ZOrder()) {
    if (!Window->Shown()) continue;
    const pictures::TRect Visible = pictures::Intersect(Window->Bounds(), Screen.Bounds());
    if (Visible.Empty()) continue;
    const std::int64_t Left = Window->Left();
    const std::int64_t Top = Window->Top();
    if (!Window->Region()) {
      // The source area is in window coordinates: for a window at -10, the screen's column 0 is
      // the canvas's column 10.
      Window->Canvas().Draw(Screen, Visible.Offset(-Left, -Top), Left, Top);
      continue;
    }
    // A region without rectangles draws nothing, unlike having no region, which draws the whole
    // window.
    for (const pictures::TRect& Part : *Window->Region()) {
      const pictures::TRect Area = pictures::Intersect(Part.Offset(Left, Top), Visible);
      if (!Area.Empty()) Window->Canvas().Draw(Screen, Area.Offset(-Left, -Top), Left, Top);
    }
  }
  return Screen;
}

}  // namespace launcher::backends::headless
