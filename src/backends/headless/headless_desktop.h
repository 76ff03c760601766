#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/headless_window.h"
#include "backends/headless/input_events.h"
#include "backends/headless/transcript.h"
#include "pictures/bitmap.h"
#include "platform/window.h"

namespace launcher::backends::headless {

// The virtual screen: its windows in z-order, the pointer and its buttons, and the scripted
// input, which it routes as a window system does. Stay-on-top windows lie above the normal
// ones; in each layer the window shown or brought to the front last is on top.
class THeadlessDesktop final : public platform::TDesktop, public THeadlessInputSource {
 public:
  THeadlessDesktop(THeadlessApplication& Application, TTranscript& Transcript,
                   std::int32_t ScreenWidth, std::int32_t ScreenHeight,
                   std::vector<TInputEvent> Input = {});
  ~THeadlessDesktop() override;

  THeadlessDesktop(const THeadlessDesktop&) = delete;
  THeadlessDesktop& operator=(const THeadlessDesktop&) = delete;

  std::int32_t ScreenWidth() const override { return FScreenWidth; }
  std::int32_t ScreenHeight() const override { return FScreenHeight; }
  // False until the first input event.
  bool PointerPosition(std::int32_t& X, std::int32_t& Y) const override;
  std::unique_ptr<platform::TPlatformWindow> CreateWindow(const std::string& Name,
                                                          platform::TWindowEvents& Events) override;

  std::int64_t NextInputTime() const override;
  void DeliverNextInput() override;

  // Routes one pointer event: it moves the pointer, then goes to the window that holds the
  // capture, else to the top-most window under the pointer unless that one is disabled. While
  // a message box is open it goes to no window, as the box is modal to them all.
  void Deliver(const TInputEvent& Event);
  // A message box opens and closes; boxes may stack.
  void BoxOpened() { ++FOpenBoxes; }
  void BoxClosed() { --FOpenBoxes; }
  // The screen as it looks: black, then the shown windows from the bottom up, each clipped
  // to the screen, its bounds and its shape.
  pictures::TBitmap RenderScreen() const;
  // The windows in the z-order, bottom first, shown or not; released ones are gone.
  std::vector<THeadlessWindow*> ZOrder() const;
  // The top-most window whose shape holds the screen point, or null.
  THeadlessWindow* WindowAt(std::int64_t X, std::int64_t Y) const;

 private:
  friend class THeadlessWindow;

  // A window follows the pointer while a button is held.
  struct TSystemMove {
    THeadlessWindow* Window;
    std::int64_t PointerX;
    std::int64_t PointerY;
    std::int64_t Left;
    std::int64_t Top;
    bool Ended = false;
  };

  // For the windows.
  TTranscript& Transcript() { return FTranscript; }
  std::uint64_t NextRaiseOrder() { return ++FRaiseCount; }
  void Forget(THeadlessWindow& Window);
  void LoseCapture(THeadlessWindow& Window);
  void SystemMove(THeadlessWindow& Window);
  void FollowPointer(TSystemMove& Move);

  THeadlessApplication& FApplication;
  TTranscript& FTranscript;
  std::int32_t FScreenWidth;
  std::int32_t FScreenHeight;
  std::deque<TInputEvent> FInput;
  std::vector<THeadlessWindow*> FWindows;  // not released, in creation order
  std::uint64_t FRaiseCount = 0;
  int FOpenBoxes = 0;
  bool FPointerKnown = false;
  std::int32_t FPointerX = 0;
  std::int32_t FPointerY = 0;
  platform::TShiftState FButtons = 0;  // ssLeft, ssRight and ssMiddle of the buttons held
  THeadlessWindow* FCapture = nullptr;
  TSystemMove* FMove = nullptr;
};

}  // namespace launcher::backends::headless
