// The Windows loop, timers, windows and message boxes, on a real display: wine's, under an X
// server. Pixels are read back from the screen; input is synthesized through the system's
// input queue. Without a display every test is skipped.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/win32/win32_application.h"
#include "backends/win32/win32_desktop.h"
#include "backends/win32/win32_message_boxes.h"
#include "backends/win32/win32_window.h"
#include "backends/win32/windows_api.h"
#include "shapes/region_payload.h"

namespace launcher::backends::win32::testing {
namespace {

constexpr std::uint32_t Red = 0x00FF0000;
constexpr std::uint32_t Green = 0x0000FF00;
constexpr std::uint32_t Blue = 0x000000FF;

// The screen's colour for a pixel of the core's 0x00RRGGBB.
COLORREF ScreenColour(std::uint32_t Pixel) {
  return RGB((Pixel >> 16) & 0xFF, (Pixel >> 8) & 0xFF, Pixel & 0xFF);
}

bool DisplayReachable() {
  HWND Probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  if (Probe == nullptr) return false;
  DestroyWindow(Probe);
  return GetSystemMetrics(SM_CXSCREEN) > 0;
}

// A picture of one colour, or of colours by column ranges.
struct TTestImage {
  std::vector<std::uint32_t> Pixels;
  std::int32_t Width;
  std::int32_t Height;

  TTestImage(std::int32_t W, std::int32_t H, std::uint32_t Colour)
      : Pixels(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), Colour),
        Width(W),
        Height(H) {}
  void FillColumns(std::int32_t From, std::int32_t To, std::uint32_t Colour) {
    for (std::int32_t Y = 0; Y < Height; ++Y) {
      for (std::int32_t X = From; X < To; ++X) {
        Pixels[static_cast<std::size_t>(Y * Width + X)] = Colour;
      }
    }
  }
  platform::TPixelImage View() const { return {Pixels.data(), Width, Height}; }
};

struct TEvent {
  std::string Kind;  // "down", "up", "move", "moved"
  platform::TMouseButton Button = platform::TMouseButton::Left;
  platform::TShiftState Shift = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const TEvent&, const TEvent&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TEvent& Event) {
  return Out << Event.Kind << " b" << static_cast<int>(Event.Button) << " s"
             << static_cast<int>(Event.Shift) << " (" << Event.X << ", " << Event.Y << ")";
}

class TRecordingEvents final : public platform::TWindowEvents {
 public:
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override {
    Events.push_back({"down", Button, Shift, X, Y});
    if (OnDown) OnDown();
  }
  void MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) override {
    Events.push_back({"move", platform::TMouseButton::Left, Shift, X, Y});
  }
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
               std::int32_t Y) override {
    Events.push_back({"up", Button, Shift, X, Y});
  }
  void Moved(std::int32_t Left, std::int32_t Top) override {
    Events.push_back({"moved", platform::TMouseButton::Left, 0, Left, Top});
  }

  // The events without the moves, which the system adds where it likes.
  std::vector<TEvent> Presses() const {
    std::vector<TEvent> Result;
    for (const TEvent& Event : Events) {
      if (Event.Kind == "down" || Event.Kind == "up") Result.push_back(Event);
    }
    return Result;
  }

  std::vector<TEvent> Events;
  std::function<void()> OnDown;
};

// Keeps the first visible message box among a thread's windows. A named function: a callback
// of the system is called with its own convention (stdcall on 32-bit Windows), not a lambda's.
BOOL CALLBACK KeepVisibleMessageBox(HWND Window, LPARAM Found) {
  char Class[16] = {};
  GetClassNameA(Window, Class, sizeof(Class));
  if (std::string(Class) != "#32770" || IsWindowVisible(Window) == FALSE) return TRUE;
  *reinterpret_cast<HWND*>(Found) = Window;
  return FALSE;
}

// The message box of this thread that is open now, if any.
HWND OpenMessageBox() {
  HWND Found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), KeepVisibleMessageBox, reinterpret_cast<LPARAM>(&Found));
  return Found;
}

std::string WindowText(HWND Window) {
  char Text[256] = {};
  GetWindowTextA(Window, Text, sizeof(Text));
  return Text;
}

void SendMouse(DWORD Flags) {
  INPUT Input{};
  Input.type = INPUT_MOUSE;
  Input.mi.dwFlags = Flags;
  SendInput(1, &Input, sizeof(Input));
}

void SendKey(WORD Key, bool Up) {
  INPUT Input{};
  Input.type = INPUT_KEYBOARD;
  Input.ki.wVk = Key;
  Input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &Input, sizeof(Input));
}

class Win32GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayReachable()) GTEST_SKIP() << "no display for wine (set DISPLAY)";
    Application =
        std::make_unique<TWin32Application>("C:\\Disc\\Launcher.exe", std::vector<std::string>{});
    Desktop = std::make_unique<TWin32Desktop>(*Application);
    // The pointer starts where no test puts a window.
    SetCursorPos(1000, 750);
    Pump(20);
  }

  void TearDown() override {
    Windows.clear();
    Desktop.reset();
    Application.reset();
  }

  TWin32Window& NewWindow(platform::TWindowEvents& Events, std::int32_t Left, std::int32_t Top,
                          std::int32_t Width, std::int32_t Height, const char* Name = "Test") {
    std::unique_ptr<platform::TPlatformWindow> Window = Desktop->CreateWindow(Name, Events);
    auto& Win32 = dynamic_cast<TWin32Window&>(*Window);
    Windows.push_back(std::move(Window));
    Win32.SetBounds(Left, Top, Width, Height);
    return Win32;
  }

  // A shown window at (Left, Top) painted all in Colour.
  TWin32Window& PaintedWindow(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                              std::int32_t Height, std::uint32_t Colour) {
    TWin32Window& Window = NewWindow(Ignored, Left, Top, Width, Height);
    Window.Show();
    Window.Paint(TTestImage(Width, Height, Colour).View(), 0, 0);
    return Window;
  }

  void Pump(DWORD Milliseconds) {
    const DWORD Start = GetTickCount();
    while (GetTickCount() - Start < Milliseconds) Application->ProcessMessages();
  }

  bool PumpUntil(const std::function<bool()>& Done, DWORD Milliseconds = 3000) {
    const DWORD Start = GetTickCount();
    while (!Done()) {
      if (GetTickCount() - Start >= Milliseconds) return false;
      Application->ProcessMessages();
    }
    return true;
  }

  static COLORREF ScreenPixel(int X, int Y) {
    HDC Screen = GetDC(nullptr);
    const COLORREF Colour = GetPixel(Screen, X, Y);
    ReleaseDC(nullptr, Screen);
    return Colour;
  }

  // The screen shows Colour at (X, Y) once the display has caught up; what it shows then.
  COLORREF PixelOnceSettled(int X, int Y, COLORREF Colour) {
    COLORREF Seen = CLR_INVALID;
    PumpUntil([&] { return (Seen = ScreenPixel(X, Y)) == Colour; }, 1500);
    return Seen;
  }

  void MovePointer(int X, int Y) {
    SetCursorPos(X, Y);
    Pump(30);
  }

  std::unique_ptr<TWin32Application> Application;
  std::unique_ptr<TWin32Desktop> Desktop;
  std::vector<std::unique_ptr<platform::TPlatformWindow>> Windows;
  TRecordingEvents Ignored;
};

// Shape and pixels.

std::vector<std::uint8_t> Payload(const std::vector<pictures::TRect>& Rects) {
  return shapes::MakeRegionPayload(Rects);
}

TEST_F(Win32GuiTest, AShapedWindowShowsItsPixelsOnlyInsideItsRegion) {
  const COLORREF Desktop0 = ScreenPixel(220, 150);
  const COLORREF Desktop1 = ScreenPixel(280, 180);
  TWin32Window& Window = NewWindow(Ignored, 100, 100, 200, 100);
  TTestImage Image(200, 100, Red);
  Image.FillColumns(100, 200, Green);
  Window.Paint(Image.View(), 0, 0);
  Window.SetRegion(Payload({{0, 0, 100, 100}, {150, 0, 200, 50}}));
  Window.Show();

  EXPECT_EQ(PixelOnceSettled(150, 150, ScreenColour(Red)), ScreenColour(Red));
  EXPECT_EQ(PixelOnceSettled(280, 120, ScreenColour(Green)), ScreenColour(Green));
  EXPECT_EQ(ScreenPixel(220, 150), Desktop0);  // between the two rectangles
  EXPECT_EQ(ScreenPixel(280, 180), Desktop1);  // below the second

  // Without a shape, or with one the system cannot take, the whole rectangle shows.
  std::vector<std::uint8_t> WrongHeader = Payload({{0, 0, 10, 10}});
  WrongHeader[0] = 28;
  std::vector<std::uint8_t> Truncated = Payload({{0, 0, 10, 10}, {20, 20, 30, 30}});
  Truncated.resize(Truncated.size() - 4);
  for (const std::vector<std::uint8_t>& Unshaped :
       {std::vector<std::uint8_t>{}, WrongHeader, Truncated}) {
    Window.SetRegion(Payload({{0, 0, 100, 100}}));
    Pump(50);
    Window.SetRegion(Unshaped);
    EXPECT_EQ(PixelOnceSettled(280, 180, ScreenColour(Green)), ScreenColour(Green))
        << Unshaped.size() << " bytes";
  }

  // A region that covers nothing leaves nothing of the window.
  Window.SetRegion(Payload({}));
  EXPECT_EQ(PixelOnceSettled(150, 150, Desktop0), Desktop0);
}

TEST_F(Win32GuiTest, PaintKeepsThePictureAndRepaintsItFromTheCopy) {
  TWin32Window& Window = NewWindow(Ignored, 200, 100, 100, 80);
  // Painted while hidden: shown when shown.
  Window.Paint(TTestImage(100, 80, Red).View(), 0, 0);
  Window.Show();
  EXPECT_EQ(PixelOnceSettled(250, 140, ScreenColour(Red)), ScreenColour(Red));

  // A patch, partly outside the window: only its part inside changes.
  Window.Paint(TTestImage(20, 20, Blue).View(), 90, -10);
  EXPECT_EQ(PixelOnceSettled(295, 105, ScreenColour(Blue)), ScreenColour(Blue));
  EXPECT_EQ(ScreenPixel(285, 105), ScreenColour(Red));
  EXPECT_EQ(ScreenPixel(295, 115), ScreenColour(Red));

  // Covered by another window and uncovered, then hidden and shown again: the system asks for
  // the pixels, which come from the window's copy.
  TWin32Window& Cover = PaintedWindow(180, 90, 140, 100, Green);
  EXPECT_EQ(PixelOnceSettled(250, 140, ScreenColour(Green)), ScreenColour(Green));
  Cover.Hide();
  EXPECT_EQ(PixelOnceSettled(250, 140, ScreenColour(Red)), ScreenColour(Red));
  EXPECT_EQ(PixelOnceSettled(295, 105, ScreenColour(Blue)), ScreenColour(Blue));
  const COLORREF Background = ScreenPixel(500, 500);
  Window.Hide();
  EXPECT_EQ(PixelOnceSettled(250, 140, Background), Background);
  Window.Show();
  EXPECT_EQ(PixelOnceSettled(295, 105, ScreenColour(Blue)), ScreenColour(Blue));
  EXPECT_EQ(PixelOnceSettled(250, 140, ScreenColour(Red)), ScreenColour(Red));
}

// A long job: what a window showed comes back when a covering window goes, while timers wait
// and input is dropped.
TEST_F(Win32GuiTest, AJobKeepsTheWindowsPaintedAndHoldsTimersAndInputBack) {
  TRecordingEvents Events;
  TWin32Window& Back = NewWindow(Events, 200, 100, 100, 80);
  Back.Show();
  Back.Paint(TTestImage(100, 80, Red).View(), 0, 0);
  TWin32Window& Cover = PaintedWindow(180, 90, 140, 100, Green);
  ASSERT_EQ(PixelOnceSettled(250, 140, ScreenColour(Green)), ScreenColour(Green));
  int Ticks = 0;
  std::unique_ptr<platform::TTimer> Ticking = Application->CreateTimer();
  Ticking->SetInterval(10);
  Ticking->SetOnTimer([&Ticks] { ++Ticks; });

  bool Repainted = false;
  HWND CoverHandle = Cover.Handle();
  HWND BackHandle = Back.Handle();
  // On the job's thread: the cover goes, the window under it is clicked, and the screen is
  // watched until the window shows again.
  Application->RunKeepingWindowsPainted([&] {
    ShowWindow(CoverHandle, SW_HIDE);
    PostMessageA(BackHandle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40));
    PostMessageA(BackHandle, WM_LBUTTONUP, 0, MAKELPARAM(50, 40));
    const DWORD Start = GetTickCount();
    while (!Repainted && GetTickCount() - Start < 3000) {
      Repainted = ScreenPixel(250, 140) == ScreenColour(Red);
      Sleep(10);
    }
    Sleep(100);
  });
  EXPECT_TRUE(Repainted);
  EXPECT_EQ(Ticks, 0);
  EXPECT_TRUE(PumpUntil([&] { return Ticks > 0; }));
  Pump(50);
  EXPECT_TRUE(Events.Presses().empty());  // dropped, not delivered late

  EXPECT_THROW(Application->RunKeepingWindowsPainted([] { throw std::runtime_error("failed"); }),
               std::runtime_error);
}

TEST_F(Win32GuiTest, SetBoundsMovesTheWindowWithItsPicture) {
  const COLORREF Background = ScreenPixel(130, 130);
  TWin32Window& Window = PaintedWindow(100, 100, 60, 60, Red);
  EXPECT_EQ(PixelOnceSettled(130, 130, ScreenColour(Red)), ScreenColour(Red));

  Window.SetBounds(400, 300, 60, 60);
  EXPECT_EQ(PixelOnceSettled(430, 330, ScreenColour(Red)), ScreenColour(Red));
  EXPECT_EQ(PixelOnceSettled(130, 130, Background), Background);
  RECT Placed{};
  GetWindowRect(Window.Handle(), &Placed);
  EXPECT_EQ(Placed.left, 400);
  EXPECT_EQ(Placed.top, 300);

  // No size, or a negative one, shows nothing; the window's own placing reports no move.
  for (const std::int32_t Size : {0, -5}) {
    Window.SetBounds(400, 300, Size, Size);
    EXPECT_EQ(PixelOnceSettled(400, 300, Background), Background) << Size;
  }
  EXPECT_TRUE(Ignored.Events.empty());
}

TEST_F(Win32GuiTest, StayOnTopWindowsLieAboveTheOthers) {
  TWin32Window& Lower = PaintedWindow(100, 100, 100, 100, Red);
  TWin32Window& Upper = PaintedWindow(150, 150, 100, 100, Green);
  EXPECT_EQ(PixelOnceSettled(175, 175, ScreenColour(Green)), ScreenColour(Green));
  // The system's stacking, which decides where input goes. (Without a window manager, wine
  // does not always restack its X windows to match: the screen is not read back for it.)
  const auto OnTop = [] { return WindowFromPoint(POINT{175, 175}); };

  Lower.BringToFront();
  EXPECT_EQ(OnTop(), Lower.Handle());
  EXPECT_EQ(PixelOnceSettled(175, 175, ScreenColour(Red)), ScreenColour(Red));

  Upper.SetStayOnTop(true);
  EXPECT_EQ(OnTop(), Upper.Handle());
  // A normal window comes to the front of its own layer only, also when shown again.
  Lower.BringToFront();
  EXPECT_EQ(OnTop(), Upper.Handle());
  Lower.Hide();
  Lower.Show();
  EXPECT_EQ(OnTop(), Upper.Handle());
  EXPECT_EQ(GetWindowLongPtrA(Upper.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);

  Upper.SetStayOnTop(false);
  EXPECT_EQ(GetWindowLongPtrA(Upper.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  Lower.BringToFront();
  EXPECT_EQ(OnTop(), Lower.Handle());
}

// The application window and the task bar.

TEST_F(Win32GuiTest, ScriptWindowsBelongToTheOneApplicationWindow) {
  Application->SetTitle("Demo Disc");
  EXPECT_EQ(WindowText(Application->Window()), "Demo Disc");
  TWin32Window& First = NewWindow(Ignored, 10, 10, 20, 20, "First");
  TWin32Window& Second = NewWindow(Ignored, 40, 10, 20, 20, "Second");
  EXPECT_EQ(GetWindow(First.Handle(), GW_OWNER), Application->Window());
  EXPECT_EQ(WindowText(First.Handle()), "First");

  // The task-bar entry is there while a script window is shown.
  EXPECT_FALSE(IsWindowVisible(Application->Window()));
  First.Show();
  Second.Show();
  EXPECT_TRUE(IsWindowVisible(Application->Window()));
  First.Hide();
  EXPECT_TRUE(IsWindowVisible(Application->Window()));
  Second.Release();
  EXPECT_FALSE(IsWindowVisible(Application->Window()));
  EXPECT_EQ(Second.Handle(), nullptr);
  // A released window takes no more calls to the system.
  Second.Show();
  Second.SetBounds(0, 0, 5, 5);
  EXPECT_FALSE(IsWindowVisible(Application->Window()));
}

// Timers and the loop.

TEST_F(Win32GuiTest, TimersFireWhileEnabledWithAnIntervalAndAHandler) {
  struct TCase {
    const char* Name;
    std::uint32_t Interval;
    bool Enabled;
    bool Fires;
  };
  for (const TCase& Case : {TCase{"running", 20, true, true}, TCase{"no interval", 0, true, false},
                            TCase{"disabled", 20, false, false}}) {
    SCOPED_TRACE(Case.Name);
    int Ticks = 0;
    std::unique_ptr<platform::TTimer> Timer = Application->CreateTimer();
    EXPECT_EQ(Timer->Interval(), 1000u);
    EXPECT_TRUE(Timer->Enabled());
    Timer->SetInterval(Case.Interval);
    Timer->SetEnabled(Case.Enabled);
    Timer->SetOnTimer([&Ticks] { ++Ticks; });
    Pump(200);
    EXPECT_EQ(Ticks >= 3, Case.Fires) << Ticks;
    if (!Case.Fires) {
      EXPECT_EQ(Ticks, 0);
    }
  }

  // A timer that stops itself, or destroys itself, in its handler fires once.
  int Ticks = 0;
  std::unique_ptr<platform::TTimer> Stopping = Application->CreateTimer();
  Stopping->SetInterval(10);
  Stopping->SetOnTimer([&] {
    ++Ticks;
    Stopping->SetEnabled(false);
  });
  std::unique_ptr<platform::TTimer> Destroying = Application->CreateTimer();
  Destroying->SetInterval(10);
  Destroying->SetOnTimer([&] {
    ++Ticks;
    Destroying.reset();
  });
  Pump(150);
  EXPECT_EQ(Ticks, 2);
  EXPECT_EQ(Destroying, nullptr);
}

TEST_F(Win32GuiTest, EnablingAgainOrANewIntervalStartsTheCountAfresh) {
  // Ticks come late on a busy machine, never early: each check looks only for early ticks.
  for (const bool ChangeInterval : {false, true}) {
    SCOPED_TRACE(ChangeInterval ? "new interval" : "enabled again");
    int Ticks = 0;
    std::unique_ptr<platform::TTimer> Timer = Application->CreateTimer();
    Timer->SetInterval(200);
    Timer->SetOnTimer([&Ticks] { ++Ticks; });
    Pump(140);
    if (ChangeInterval) {
      Timer->SetInterval(210);
    } else {
      Timer->SetEnabled(false);
      Timer->SetEnabled(true);
    }
    // The same interval, or enabling a running timer, changes nothing.
    Timer->SetInterval(Timer->Interval());
    Timer->SetEnabled(true);
    Pump(120);
    EXPECT_EQ(Ticks, 0);
    EXPECT_TRUE(PumpUntil([&Ticks] { return Ticks > 0; }));
  }
}

TEST_F(Win32GuiTest, ProcessMessagesGivesEachTimerOneTickAPass) {
  // Handlers slower than their timers: the queue is never empty, yet each pass ends.
  int Ticks = 0;
  std::vector<std::unique_ptr<platform::TTimer>> Slow;
  for (int Index = 0; Index < 2; ++Index) {
    Slow.push_back(Application->CreateTimer());
    Slow.back()->SetInterval(10);
    Slow.back()->SetOnTimer([&Ticks] {
      ++Ticks;
      Sleep(25);
    });
  }
  Sleep(30);
  for (int Pass = 1; Pass <= 5; ++Pass) {
    const int Before = Ticks;
    Application->ProcessMessages();
    EXPECT_LE(Ticks - Before, 2) << "pass " << Pass;
  }
  EXPECT_GE(Ticks, 5);
}

TEST_F(Win32GuiTest, TimersKeepFiringInNestedLoopsAndMessageBoxes) {
  int Ticks = 0;
  std::unique_ptr<platform::TTimer> Fast = Application->CreateTimer();
  Fast->SetInterval(15);
  Fast->SetOnTimer([&Ticks] { ++Ticks; });

  // A handler that waits in a loop of its own.
  int TicksInside = -1;
  std::unique_ptr<platform::TTimer> Waiting = Application->CreateTimer();
  Waiting->SetInterval(10);
  Waiting->SetOnTimer([&] {
    Waiting->SetEnabled(false);
    const int Before = Ticks;
    const DWORD Start = GetTickCount();
    while (GetTickCount() - Start < 200) Application->ProcessMessages();
    TicksInside = Ticks - Before;
  });
  Pump(300);
  EXPECT_GE(TicksInside, 4);

  // A message box, closed from a timer once the other timer has fired inside it.
  int TicksAtOpen = 0;
  int TicksAtClose = 0;
  std::unique_ptr<platform::TTimer> Closer = Application->CreateTimer();
  Closer->SetInterval(20);
  Closer->SetOnTimer([&] {
    HWND Box = OpenMessageBox();
    if (Box == nullptr) return;
    if (TicksAtOpen == 0) TicksAtOpen = Ticks;
    if (Ticks - TicksAtOpen < 5) return;
    TicksAtClose = Ticks;
    PostMessageA(Box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ShowMessageBox(*Application, platform::TMessageKind::Plain, "Box", "Waiting",
                           platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  EXPECT_GE(TicksAtClose - TicksAtOpen, 5);
}

TEST_F(Win32GuiTest, DeferredReleasesWaitForTheOutermostHandler) {
  std::vector<std::string> Log;
  std::unique_ptr<platform::TTimer> Other = Application->CreateTimer();
  Other->SetInterval(10);
  Other->SetOnTimer([&Log] {
    if (Log.empty() || Log.back() != "other") Log.push_back("other");
  });
  std::unique_ptr<platform::TTimer> Outer = Application->CreateTimer();
  Outer->SetInterval(10);
  Outer->SetOnTimer([&] {
    Outer->SetEnabled(false);
    Application->DeferRelease([&Log] { Log.push_back("released"); });
    // A nested loop in which other handlers run and return: the release still waits.
    const DWORD Start = GetTickCount();
    while (GetTickCount() - Start < 100) Application->ProcessMessages();
    Log.push_back("outer returns");
  });
  ASSERT_TRUE(PumpUntil([&Log] { return !Log.empty() && Log.back() == "released"; }));
  ASSERT_GE(Log.size(), 3u);
  EXPECT_EQ(Log[Log.size() - 2], "outer returns");
  EXPECT_EQ(Log[Log.size() - 3], "other");
  Other.reset();

  // Asked for outside any handler, a release runs from the loop; one still waiting when the
  // application goes runs then.
  bool FromLoop = false;
  Application->DeferRelease([&FromLoop] { FromLoop = true; });
  EXPECT_TRUE(PumpUntil([&FromLoop] { return FromLoop; }));
  bool AtTheEnd = false;
  Application->DeferRelease([&AtTheEnd] { AtTheEnd = true; });
  Outer.reset();
  Desktop.reset();
  Application.reset();
  EXPECT_TRUE(AtTheEnd);
}

TEST_F(Win32GuiTest, AFailureInAHandlerIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> Reports;
  Application->SetReportHook([&Reports](const std::string& Text) { Reports.push_back(Text); });
  int Ticks = 0;
  std::unique_ptr<platform::TTimer> Failing = Application->CreateTimer();
  Failing->SetInterval(10);
  Failing->SetOnTimer([&Ticks] {
    if (++Ticks <= 2) throw std::runtime_error("Sprite index out of bounds");
  });
  EXPECT_TRUE(PumpUntil([&Ticks] { return Ticks >= 4; }));
  EXPECT_EQ(Reports,
            (std::vector<std::string>{"Sprite index out of bounds", "Sprite index out of bounds"}));
  Failing.reset();

  // A failure of a window's event, and one that is no exception of the library.
  TRecordingEvents Events;
  Events.OnDown = [] { throw 42; };
  TWin32Window& Window = NewWindow(Events, 100, 100, 50, 50);
  Window.Show();
  Pump(50);
  SendMessageA(Window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(Window.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_EQ(Reports.size(), 3u);
  EXPECT_EQ(Reports[2], "Unknown failure");
  EXPECT_EQ(Events.Presses().size(), 2u);

  // Without the hook, the error box shows the text under the title.
  Application->SetReportHook({});
  Application->SetTitle("Demo Disc");
  std::string Caption;
  std::string Text;
  std::unique_ptr<platform::TTimer> Closer = Application->CreateTimer();
  Closer->SetInterval(20);
  Closer->SetOnTimer([&] {
    HWND Box = OpenMessageBox();
    if (Box == nullptr) return;
    Caption = WindowText(Box);
    Text = WindowText(GetDlgItem(Box, 0xFFFF));
    PostMessageA(Box, WM_COMMAND, IDOK, 0);
  });
  std::unique_ptr<platform::TTimer> Failing2 = Application->CreateTimer();
  Failing2->SetInterval(10);
  Failing2->SetOnTimer([&] {
    Failing2->SetEnabled(false);
    throw std::runtime_error("Region data is either invalid or corrupt");
  });
  EXPECT_TRUE(PumpUntil([&Caption] { return !Caption.empty(); }));
  EXPECT_EQ(Caption, "Demo Disc");
  EXPECT_EQ(Text, "Region data is either invalid or corrupt");
}

TEST_F(Win32GuiTest, ABoxShowsTheFirstFourThousandCharactersOfAVeryLongText) {
  std::string Words;
  while (Words.size() < 200000) Words += "W ";
  std::string Shown;
  std::unique_ptr<platform::TTimer> Closer = Application->CreateTimer();
  Closer->SetInterval(20);
  Closer->SetOnTimer([&] {
    HWND Box = OpenMessageBox();
    if (Box == nullptr) return;
    HWND Label = GetDlgItem(Box, 0xFFFF);
    Shown.assign(static_cast<std::size_t>(GetWindowTextLengthA(Label)) + 1, '\0');
    Shown.resize(static_cast<std::size_t>(
        GetWindowTextA(Label, Shown.data(), static_cast<int>(Shown.size()))));
    PostMessageA(Box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ShowMessageBox(*Application, platform::TMessageKind::Plain, "Box", Words,
                           platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  EXPECT_EQ(Shown, Words.substr(0, 4096) + "\x85");
}

TEST_F(Win32GuiTest, TerminateEndsTheLoopAndAnOpenMessageBox) {
  std::unique_ptr<platform::TTimer> Ending = Application->CreateTimer();
  Ending->SetInterval(30);
  platform::TMessageAnswer Answer = platform::TMessageAnswer::Retry;
  bool BoxWasOpen = false;
  Ending->SetOnTimer([&] {
    if (OpenMessageBox() == nullptr) {
      // The timer's first tick opens the box; its next one, inside the box, terminates.
      Answer = ShowMessageBox(*Application, platform::TMessageKind::Warning, "Box", "Open",
                              platform::TMessageButtons::RetryCancel);
      return;
    }
    BoxWasOpen = true;
    Application->Terminate();
  });
  Application->Run();
  EXPECT_TRUE(BoxWasOpen);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Answer, platform::TMessageAnswer::Cancel);
  // Once terminated, no box is shown.
  EXPECT_EQ(ShowMessageBox(*Application, platform::TMessageKind::Plain, "Box", "Late",
                           platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  Application->ProcessMessages();
}

// Message boxes.

TEST_F(Win32GuiTest, MessageBoxesAnswerWithTheirButtons) {
  struct TCase {
    platform::TMessageButtons Buttons;
    UINT Command;  // 0: the box is closed with WM_CLOSE
    platform::TMessageAnswer Answer;
  };
  const TCase Cases[] = {
      {platform::TMessageButtons::OK, IDOK, platform::TMessageAnswer::OK},
      {platform::TMessageButtons::OK, 0, platform::TMessageAnswer::OK},
      {platform::TMessageButtons::OKCancel, IDOK, platform::TMessageAnswer::OK},
      {platform::TMessageButtons::OKCancel, IDCANCEL, platform::TMessageAnswer::Cancel},
      {platform::TMessageButtons::OKCancel, 0, platform::TMessageAnswer::Cancel},
      {platform::TMessageButtons::RetryCancel, IDRETRY, platform::TMessageAnswer::Retry},
      {platform::TMessageButtons::RetryCancel, 0, platform::TMessageAnswer::Cancel},
  };
  TWin32Window& Script = PaintedWindow(100, 100, 50, 50, Red);
  TWin32Window& Disabled = PaintedWindow(200, 100, 50, 50, Green);
  Disabled.SetEnabled(false);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Buttons) * 100 + static_cast<int>(Case.Command));
    bool ScriptEnabledInside = true;
    std::string Caption;
    std::unique_ptr<platform::TTimer> Answering = Application->CreateTimer();
    Answering->SetInterval(20);
    Answering->SetOnTimer([&] {
      HWND Box = OpenMessageBox();
      if (Box == nullptr) return;
      Answering->SetEnabled(false);
      ScriptEnabledInside = IsWindowEnabled(Script.Handle()) != FALSE;
      // A window the core enables while the box is open still waits for the box.
      Disabled.SetEnabled(true);
      Caption = WindowText(Box);
      if (Case.Command == 0) {
        PostMessageA(Box, WM_CLOSE, 0, 0);
      } else {
        PostMessageA(Box, WM_COMMAND, Case.Command, 0);
      }
    });
    EXPECT_EQ(ShowMessageBox(*Application, platform::TMessageKind::Warning, "Question", "Text",
                             Case.Buttons),
              Case.Answer);
    EXPECT_EQ(Caption, "Question");
    EXPECT_FALSE(ScriptEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(Script.Handle()));
    EXPECT_TRUE(IsWindowEnabled(Disabled.Handle()));
    Disabled.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Disabled.Handle()));
  }
}

// Mouse input.

TEST_F(Win32GuiTest, APressKeepsTheCaptureUntilTheRelease) {
  TRecordingEvents Events;
  TWin32Window& Window = NewWindow(Events, 100, 100, 100, 100);
  Window.Show();
  Window.Paint(TTestImage(100, 100, Red).View(), 0, 0);
  Pump(50);

  MovePointer(150, 160);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  Pump(30);
  MovePointer(40, 30);  // outside, above and to the left
  SendMouse(MOUSEEVENTF_LEFTUP);
  Pump(30);
  MovePointer(45, 35);  // no capture: the window hears nothing
  Pump(30);

  EXPECT_EQ(Events.Presses(),
            (std::vector<TEvent>{{"down", platform::TMouseButton::Left, platform::ssLeft, 50, 60},
                                 {"up", platform::TMouseButton::Left, 0, -60, -70}}));
  ASSERT_FALSE(Events.Events.empty());
  EXPECT_EQ(Events.Events.back(), (TEvent{"up", platform::TMouseButton::Left, 0, -60, -70}));
  bool MovedOutside = false;
  for (const TEvent& Event : Events.Events) {
    if (Event == TEvent{"move", platform::TMouseButton::Left, platform::ssLeft, -60, -70})
      MovedOutside = true;
  }
  EXPECT_TRUE(MovedOutside);
  EXPECT_EQ(GetCapture(), nullptr);

  // A disabled window takes no input.
  Events.Events.clear();
  Window.SetEnabled(false);
  MovePointer(150, 150);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
  Pump(50);
  EXPECT_TRUE(Events.Events.empty());
}

TEST_F(Win32GuiTest, ButtonsModifiersAndDoubleClicksReachTheWindow) {
  TRecordingEvents Events;
  TWin32Window& Window = NewWindow(Events, 100, 100, 100, 100);
  Window.Show();
  Pump(50);

  std::int32_t X = 0;
  struct TCase {
    DWORD Down;
    DWORD Up;
    WORD Key;  // held during the click; 0 for none
    platform::TMouseButton Button;
    platform::TShiftState Shift;
  };
  for (const TCase& Case : {
           TCase{MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, platform::TMouseButton::Right,
                 platform::ssRight},
           TCase{MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, VK_SHIFT,
                 platform::TMouseButton::Middle, platform::ssMiddle | platform::ssShift},
           TCase{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_CONTROL, platform::TMouseButton::Left,
                 platform::ssLeft | platform::ssCtrl},
           TCase{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_MENU, platform::TMouseButton::Left,
                 platform::ssLeft | platform::ssAlt},
       }) {
    SCOPED_TRACE(static_cast<int>(Case.Shift));
    // Each click somewhere else, so that no two make a double click.
    X += 10;
    MovePointer(100 + X, 120);
    Events.Events.clear();
    if (Case.Key != 0) SendKey(Case.Key, false);
    SendMouse(Case.Down);
    SendMouse(Case.Up);
    if (Case.Key != 0) SendKey(Case.Key, true);
    Pump(50);
    const auto Modifiers = static_cast<platform::TShiftState>(
        Case.Shift & (platform::ssShift | platform::ssCtrl | platform::ssAlt));
    EXPECT_EQ(Events.Presses(), (std::vector<TEvent>{{"down", Case.Button, Case.Shift, X, 20},
                                                     {"up", Case.Button, Modifiers, X, 20}}));
  }

  // The second press of a double click says so.
  MovePointer(110, 120);
  Events.Events.clear();
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
  Pump(50);
  EXPECT_EQ(Events.Presses(),
            (std::vector<TEvent>{{"down", platform::TMouseButton::Left, platform::ssLeft, 10, 20},
                                 {"up", platform::TMouseButton::Left, 0, 10, 20},
                                 {"down", platform::TMouseButton::Left,
                                  platform::ssLeft | platform::ssDouble, 10, 20},
                                 {"up", platform::TMouseButton::Left, 0, 10, 20}}));
}

TEST_F(Win32GuiTest, AWindowMayGoInsideItsOwnEvent) {
  for (const bool Destroyed : {false, true}) {
    SCOPED_TRACE(Destroyed ? "destroyed" : "released");
    TRecordingEvents Events;
    TWin32Window& Window = NewWindow(Events, 100, 100, 100, 100);
    Window.Show();
    Pump(50);
    Events.OnDown = [&] {
      if (Destroyed) {
        Windows.clear();
      } else {
        Window.Release();
      }
    };
    MovePointer(150, 150);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Pump(30);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(30);
    EXPECT_EQ(Events.Presses().size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(IsWindowVisible(Application->Window()));
    Windows.clear();
  }
}

TEST_F(Win32GuiTest, TheCursorShapeShowsAtOnceOverTheWindow) {
  TWin32Window& Window = NewWindow(Ignored, 100, 100, 100, 100);
  Window.Show();
  Pump(50);
  MovePointer(150, 150);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  Window.SetCursor(platform::TCursorShape::Busy);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  Window.SetCursor(platform::TCursorShape::SizeNWSE);
  MovePointer(151, 150);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENWSE));
}

TEST_F(Win32GuiTest, ASystemMoveFollowsThePointerWhileTheButtonIsHeld) {
  TRecordingEvents Events;
  TWin32Window& Window = NewWindow(Events, 100, 100, 100, 100);
  Window.Show();
  Window.Paint(TTestImage(100, 100, Red).View(), 0, 0);
  Pump(50);

  // The steps of the drag come from a timer, which keeps firing inside the system's loop.
  int Step = 0;
  bool Moving = false;
  std::unique_ptr<platform::TTimer> Driver = Application->CreateTimer();
  Driver->SetInterval(50);
  Driver->SetOnTimer([&] {
    if (!Moving) return;
    switch (Step++) {
      case 0:
        SetCursorPos(180, 170);
        break;
      case 1:
        SetCursorPos(230, 200);
        break;
      case 2:
        SendMouse(MOUSEEVENTF_LEFTUP);
        break;
      default:
        break;
    }
  });
  Events.OnDown = [&] {
    Moving = true;
    Window.BeginSystemMove();
    Moving = false;
  };
  MovePointer(150, 150);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return Step >= 3 && !Moving; }));

  RECT Placed{};
  GetWindowRect(Window.Handle(), &Placed);
  EXPECT_EQ(Placed.left, 180);
  EXPECT_EQ(Placed.top, 150);
  // Each step of the pointer moved the window, as the steps came.
  std::vector<TEvent> Moves;
  for (const TEvent& Event : Events.Events) {
    if (Event.Kind == "moved") Moves.push_back(Event);
  }
  EXPECT_EQ(Moves, (std::vector<TEvent>{{"moved", platform::TMouseButton::Left, 0, 130, 120},
                                        {"moved", platform::TMouseButton::Left, 0, 180, 150}}));
  EXPECT_EQ(PixelOnceSettled(260, 230, ScreenColour(Red)), ScreenColour(Red));

  // Without the button held there is nothing to follow.
  Events.Events.clear();
  Window.BeginSystemMove();
  EXPECT_TRUE(Events.Events.empty());
}

}  // namespace
}  // namespace launcher::backends::win32::testing
