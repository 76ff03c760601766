/*
 * Lets tests drive a virtual loop and desktop, either from a script of input events or by hand,
 * and records what the windows receive as lines of text. The desktop is set as the loop's input
 * source, so scripted events arrive while the loop runs, whereas Move, Down and Up hand an event
 * straight to the desktop. Each window made by Window reports to its own TFakeEvents, and these
 * append to the one log of the fixture, so the order across windows can be compared. TakeLog hands
 * out that log and empties it for the next step.
 */
#pragma once

// A virtual loop and screen, and windows whose events write into one shared log.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/headless_desktop.h"

namespace launcher::backends::headless::testing {

// The letters follow the order of the tests here, not the order of pressing: left and middle
// together always give "LM". No button gives "-", so the field in a log line is never blank.
inline std::string ShiftText(platform::TShiftState Shift) {
  std::string Text;
  if (Shift & platform::ssLeft) Text += "L";
  if (Shift & platform::ssRight) Text += "R";
  if (Shift & platform::ssMiddle) Text += "M";
  return Text.empty() ? "-" : Text;
}

inline const char* ButtonText(platform::TMouseButton Button) {
  switch (Button) {
    case platform::TMouseButton::Right:
      return "right";
    case platform::TMouseButton::Middle:
      return "middle";
    // Left shares the return below with any value outside the enumerators, so the function cannot
    // run off its end.
    case platform::TMouseButton::Left:
      break;
  }
  return "left";
}

// Records every call as "NAME what SHIFT X,Y" in Log.
class TFakeEvents final : public platform::TWindowEvents {
 public:
  // The log is kept by reference and must outlive this object.
  TFakeEvents(std::string Name, std::vector<std::string>& Log)
      : FName(std::move(Name)), FLog(Log) {}

  std::function<void()> OnDown;  // runs after a press is logged

  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override {
    // Logged before OnDown runs, so the press stands in the log ahead of anything a nested loop
    // adds, and even when OnDown throws.
    Add(std::string("down ") + ButtonText(Button), Shift, X, Y);
    if (OnDown) OnDown();
  }
  void MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) override {
    Add("move", Shift, X, Y);
  }
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
               std::int32_t Y) override {
    Add(std::string("up ") + ButtonText(Button), Shift, X, Y);
  }
  void Moved(std::int32_t Left, std::int32_t Top) override {
    FLog.push_back(FName + " moved " + std::to_string(Left) + "," + std::to_string(Top));
  }

 private:
  // Builds the common line, for example "S down left L 3,3"; Moved has no shift state and writes
  // its own form.
  void Add(const std::string& What, platform::TShiftState Shift, std::int32_t X, std::int32_t Y) {
    FLog.push_back(FName + " " + What + " " + ShiftText(Shift) + " " + std::to_string(X) + "," +
                   std::to_string(Y));
  }

  std::string FName;
  std::vector<std::string>& FLog;
};

class HeadlessScreen : public ::testing::Test {
 protected:
  explicit HeadlessScreen(std::vector<TInputEvent> Input = {}, std::int64_t UntilMs = 10000,
                          std::int32_t Width = 640, std::int32_t Height = 480)
      : FLoop(FTranscript, "D:\\Launcher.exe", {}, UntilMs),
        FDesktop(FLoop, FTranscript, Width, Height, std::move(Input)) {
    // The desktop needs the loop in its constructor, so the link back can only be made once both
    // exist.
    FLoop.SetInputSource(&FDesktop);
  }

  struct TTestWindow {
    // Declared before Window and so destroyed after it: the window never outlives the events
    // object it was given. Being on the heap, that object also keeps its address when this struct
    // is moved.
    std::unique_ptr<TFakeEvents> Events;
    std::unique_ptr<platform::TPlatformWindow> Window;
    platform::TPlatformWindow* operator->() { return Window.get(); }
  };

  // A shown window with the given bounds.
  TTestWindow Window(const std::string& Name, std::int32_t Left, std::int32_t Top,
                     std::int32_t Width, std::int32_t Height, bool Shown = true) {
    TTestWindow Result;
    Result.Events = std::make_unique<TFakeEvents>(Name, FLog);
    Result.Window = FDesktop.CreateWindow(Name, *Result.Events);
    Result.Window->SetBounds(Left, Top, Width, Height);
    if (Shown) Result.Window->Show();
    return Result;
  }

  void Move(std::int32_t X, std::int32_t Y) { FDesktop.Deliver({0, TInputKind::Move, X, Y}); }
  void Down(std::int32_t X, std::int32_t Y,
            platform::TMouseButton Button = platform::TMouseButton::Left) {
    FDesktop.Deliver({0, TInputKind::Down, X, Y, Button});
  }
  void Up(std::int32_t X, std::int32_t Y,
          platform::TMouseButton Button = platform::TMouseButton::Left) {
    FDesktop.Deliver({0, TInputKind::Up, X, Y, Button});
  }

  // The names of the windows in the z-order, bottom first.
  std::vector<std::string> Order() const {
    std::vector<std::string> Names;
    for (const THeadlessWindow* Window : FDesktop.ZOrder()) {
      // Hidden windows are skipped here, so a test sees only what is shown.
      if (Window->Shown()) Names.push_back(Window->Name());
    }
    return Names;
  }
  std::string At(std::int64_t X, std::int64_t Y) const {
    const THeadlessWindow* Window = FDesktop.WindowAt(X, Y);
    return Window == nullptr ? "none" : Window->Name();
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> Log;
    // Swapping empties FLog but leaves it the same object, so the references held by the windows
    // stay valid.
    Log.swap(FLog);
    return Log;
  }

  std::ostringstream FOut;
  // The lambda names FLoop, which is built after this member, so the clock must not be asked
  // before then. The declaration order of these members is their construction order and has to
  // stay.
  TTranscript FTranscript{FOut, [this] { return FLoop.Now(); }};
  THeadlessApplication FLoop;
  THeadlessDesktop FDesktop;
  std::vector<std::string> FLog;
};

}  // namespace launcher::backends::headless::testing
