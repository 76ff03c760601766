// The GTK loop, windows and message boxes on a real X server (the test runs under xvfb-run):
// timers and nested loops, failure reports and deferred releases, message dialogs, and windows
// whose pixels are read back from the server and whose input comes from the XTEST extension.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/gtk/gtk_application.h"
#include "backends/gtk/gtk_desktop.h"
#include "backends/gtk/gtk_message_boxes.h"
#include "backends/gtk/gtk_window.h"
#include "shapes/region_payload.h"

// After everything else: X11's headers define short macros (None, Bool) that others use.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace launcher::backends::gtk {
namespace {

// Lets the loop run until Done holds or Milliseconds have passed; false on the time-out.
bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 3000) {
  // The deadline is kept in microseconds, the unit of the monotonic clock: 3000 ms become
  // 3,000,000. The milliseconds are widened to 64 bits before the multiplication, so a long wait
  // cannot overflow an int.
  const gint64 End = g_get_monotonic_time() + gint64{Milliseconds} * 1000;
  while (!Done()) {
    if (g_get_monotonic_time() >= End) return false;
    // The iteration below blocks until some source is ready. This 5 ms one-shot guarantees a
    // wake-up even when nothing else happens; without it an idle loop would never come back to
    // test Done or the deadline.
    const guint Wake = g_timeout_add(
        5, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // The wake-up may already have fired, which removes it, or another source may have ended the
    // iteration first. Looking it up by id destroys it only if it still exists, so unused wake-ups
    // do not pile up in the loop.
    if (GSource* Source = g_main_context_find_source_by_id(nullptr, Wake)) g_source_destroy(Source);
  }
  return true;
}

void Pump(int Milliseconds) {
  // The condition never holds, so the loop runs for the whole time and the time-out is the
  // expected result. Tests use this to show that something does not happen.
  WaitFor([] { return false; }, Milliseconds);
}

double SecondsSince(gint64 Start) {
  return static_cast<double>(g_get_monotonic_time() - Start) / 1e6;
}

// The X server's pixel at a screen point, 0x00RRGGBB.
std::uint32_t ScreenPixel(int X, int Y) {
  // Reading from the root window gives what is visible on the screen at that point, whichever
  // window lies on top, not what one window believes it has drawn.
  GdkPixbuf* Pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), X, Y, 1, 1);
  // A failed read gives a value with a non-zero top byte, which no 0x00RRGGBB colour can equal, so
  // a comparison fails instead of matching by chance.
  if (Pixel == nullptr) return 0xFFFFFFFF;
  const guchar* Bytes = gdk_pixbuf_get_pixels(Pixel);
  const std::uint32_t Value =
      (std::uint32_t{Bytes[0]} << 16) | (std::uint32_t{Bytes[1]} << 8) | std::uint32_t{Bytes[2]};
  g_object_unref(Pixel);
  return Value;
}

::Display* XServer() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void PointerTo(int X, int Y) {
  // Screen -1 means the one the pointer is on, and the final 0 asks for no delay. The flush sends
  // the request out of Xlib's buffer but does not wait for the event, so tests must run the loop
  // before they look for its effect.
  XTestFakeMotionEvent(XServer(), -1, X, Y, 0);
  XFlush(XServer());
}

void Button(unsigned Number, bool Down) {
  XTestFakeButtonEvent(XServer(), Number, Down ? 1 : 0, 0);
  XFlush(XServer());
}

void ClickAt(int X, int Y) {
  // The three requests reach the server in this order, so the press lands at the new position.
  // Both button events may be queued before the window's press handler has run.
  PointerTo(X, Y);
  Button(1, true);
  Button(1, false);
}

// One reported mouse call. Shift is the state as the window passed it on, and X and Y are in the
// window's own coordinates.
struct TInput {
  char Kind;  // 'd'own, 'u'p, 'm'ove
  platform::TMouseButton Button;
  platform::TShiftState Shift;
  std::int32_t X;
  std::int32_t Y;
};

// Writes down what a window reports.
class TRecorder : public platform::TWindowEvents {
 public:
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override {
    // The press is recorded before OnDown runs, because that handler may run a nested loop (a
    // system move) or change the window, and the record has to be there by then.
    Input.push_back({'d', Button, Shift, X, Y});
    if (OnDown) OnDown();
  }
  void MouseMove(platform::TShiftState Shift, std::int32_t X, std::int32_t Y) override {
    // A move has no button of its own; Left only fills the field and should not be checked.
    Input.push_back({'m', platform::TMouseButton::Left, Shift, X, Y});
  }
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, std::int32_t X,
               std::int32_t Y) override {
    Input.push_back({'u', Button, Shift, X, Y});
  }
  void Moved(std::int32_t Left, std::int32_t Top) override { Moves.push_back({Left, Top}); }

  std::size_t Count(char Kind) const {
    std::size_t Result = 0;
    for (const TInput& Each : Input) Result += Each.Kind == Kind ? 1 : 0;
    return Result;
  }
  const TInput* Last(char Kind) const {
    // Searches from the newest entry back. The pointer leads into the vector, so it is valid only
    // until the next event is recorded; fetch it again after running the loop.
    for (auto Each = Input.rbegin(); Each != Input.rend(); ++Each) {
      if (Each->Kind == Kind) return &*Each;
    }
    return nullptr;
  }

  std::vector<TInput> Input;
  std::vector<std::pair<std::int32_t, std::int32_t>> Moves;
  std::function<void()> OnDown;
};

// The message dialog on the screen, or null.
GtkWidget* OpenDialog() {
  GtkWidget* Found = nullptr;
  GList* Windows = gtk_window_list_toplevels();
  for (GList* Each = Windows; Each != nullptr; Each = Each->next) {
    auto* Widget = static_cast<GtkWidget*>(Each->data);
    // Hidden dialogs do not count, so a null result also means that an answered box has left the
    // screen. With several visible, the last one in the list wins.
    if (GTK_IS_MESSAGE_DIALOG(Widget) && gtk_widget_get_visible(Widget)) Found = Widget;
  }
  // Only the list belongs to the caller; the widgets in it are not referenced and must not be
  // released here.
  g_list_free(Windows);
  return Found;
}

std::string DialogText(GtkWidget* Dialog) {
  gchar* Text = nullptr;
  // Reading a string property this way hands over a copy, which is why it is freed below, after
  // its content has gone into the result.
  g_object_get(Dialog, "text", &Text, nullptr);
  std::string Result = Text == nullptr ? "" : Text;
  g_free(Text);
  return Result;
}

std::string ButtonLabel(GtkWidget* Dialog, gint Response) {
  GtkWidget* Button = gtk_dialog_get_widget_for_response(GTK_DIALOG(Dialog), Response);
  // A missing button gives an empty label, so the comparison in the test fails with a readable
  // message. Labels keep the underscore that marks their mnemonic, as in "_OK".
  return Button == nullptr ? "" : gtk_button_get_label(GTK_BUTTON(Button));
}

// Gives each test a fresh application and desktop on the X display. The desktop is built on the
// application, so it is created after it and has to be destroyed before it.
class GtkGui : public ::testing::Test {
 protected:
  // The choice of backend only counts before the display is opened, so it is made before the first
  // gtk_init_check.
  static void SetUpTestSuite() { gdk_set_allowed_backends("x11"); }

  void SetUp() override {
    // After a skip TearDown still runs, with no watchdog and no application; its checks for zero
    // and null exist for this case.
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no X display";
    FApplication =
        std::make_unique<TGtkApplication>("C:\\Launcher.exe", std::vector<std::string>{"menu.kdm"});
    FDesktop = std::make_unique<TGtkDesktop>(*FApplication);
    // A fault that keeps a dialog or a nested loop waiting fails the test instead of hanging it.
    FWatchdog = g_timeout_add(
        8000,
        [](gpointer Data) -> gboolean {
          *static_cast<bool*>(Data) = true;
          // Closing the open dialog lets a blocked Show return, so that the test can go on to
          // fail. The source stays installed and does the same every 8 seconds in case another box
          // follows.
          if (GtkWidget* Dialog = OpenDialog()) {
            gtk_dialog_response(GTK_DIALOG(Dialog), GTK_RESPONSE_DELETE_EVENT);
          }
          return G_SOURCE_CONTINUE;
        },
        &FWatchdogFired);
  }

  void TearDown() override {
    // The watchdog holds a pointer to a member of this fixture, so it is removed before anything
    // else can return early.
    if (FWatchdog != 0) g_source_remove(FWatchdog);
    EXPECT_FALSE(FWatchdogFired) << "something kept waiting";
    if (!FApplication) return;
    // The button state lives in the X server and outlasts a test. A test that stopped between
    // press and release would otherwise leave the button held for the next one.
    Button(1, false);
    FDesktop.reset();
    FApplication.reset();
    // Gives the loop 20 ms to handle what the destroyed windows left behind before the next test
    // starts.
    Pump(20);
  }

  // A shown window of one colour.
  std::unique_ptr<platform::TPlatformWindow> Window(TRecorder& Events, std::int32_t Left,
                                                    std::int32_t Top, std::int32_t Width,
                                                    std::int32_t Height, std::uint32_t Colour) {
    // The window reports to Events for as long as it lives, so the recorder must outlive it; the
    // tests declare the recorder first, which destroys it last.
    auto Result = FDesktop->CreateWindow("W", Events);
    Result->SetBounds(Left, Top, Width, Height);
    const std::vector<std::uint32_t> Pixels(
        static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), Colour);
    Result->Paint({Pixels.data(), Width, Height}, 0, 0);
    Result->Show();
    return Result;
  }

  bool ShowsColour(int X, int Y, std::uint32_t Colour) {
    // Drawing reaches the screen some time after the call, so the pixel is polled until it has the
    // colour. A colour that is already there passes at once, which matters when a test expects no
    // change.
    return WaitFor([&] { return ScreenPixel(X, Y) == Colour; });
  }

  std::unique_ptr<platform::TTimer> Timer(std::uint32_t Interval, std::function<void()> Handler) {
    // The timer is never enabled here: a new one counts as soon as it has an interval and a
    // handler. The caller must keep the result, since destroying it ends the ticking.
    auto Result = FApplication->CreateTimer();
    Result->SetInterval(Interval);
    Result->SetOnTimer(std::move(Handler));
    return Result;
  }

  std::unique_ptr<TGtkApplication> FApplication;
  std::unique_ptr<TGtkDesktop> FDesktop;
  guint FWatchdog = 0;
  bool FWatchdogFired = false;
};

// Timers.

TEST_F(GtkGui, TimerFiresEachIntervalUntilItsHandlerStopsIt) {
  int Fired = 0;
  std::unique_ptr<platform::TTimer> Ticking;
  // The pointer is declared empty and filled afterwards so that the handler can capture it by
  // reference and stop the very timer that called it.
  Ticking = Timer(20, [&] {
    if (++Fired == 3) Ticking->SetEnabled(false);
  });
  const gint64 Start = g_get_monotonic_time();
  ASSERT_TRUE(WaitFor([&] { return Fired == 3; }));
  // Three intervals at least: no tick comes early.
  EXPECT_GE(SecondsSince(Start), 0.060);
  // 150 ms would hold seven more intervals of 20 ms, enough for a timer that had not really
  // stopped to show itself.
  Pump(150);
  EXPECT_EQ(Fired, 3);
  EXPECT_FALSE(Ticking->Enabled());
}

TEST_F(GtkGui, ZeroIntervalNeverFiresAndANewIntervalOrEnablingStartsTheCountAfresh) {
  int Zero = 0;
  auto Never = Timer(0, [&] { ++Zero; });

  gint64 Fired = 0;
  // Keeps the time of the first tick only; later ticks leave it alone until the test sets Fired
  // back to 0.
  auto Restarted = Timer(150, [&] { Fired = Fired == 0 ? g_get_monotonic_time() : Fired; });
  gint64 Changed = 0;
  std::unique_ptr<platform::TTimer> Changer;
  Changer = Timer(100, [&] {
    // Asked for about 100 ms into the 150 ms count. If the old count went on, the tick would come
    // some 50 ms after the change, well under the 150,000 microseconds expected below. Changed is
    // read just after the restart, and the extra millisecond of 151 makes up for that.
    Restarted->SetInterval(151);
    Changed = g_get_monotonic_time();
    Changer->SetEnabled(false);
  });
  ASSERT_TRUE(WaitFor([&] { return Fired != 0; }));
  EXPECT_GE(Fired - Changed, 150000);

  Fired = 0;
  Restarted->SetEnabled(false);
  // Longer than the 151 ms interval, so a disabled timer that still counted would fire within it.
  Pump(200);
  EXPECT_EQ(Fired, 0);
  // Read before enabling, so the measured time can only be longer than the interval, never
  // shorter.
  const gint64 Enabled = g_get_monotonic_time();
  Restarted->SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return Fired != 0; }));
  EXPECT_GE(Fired - Enabled, 150000);
  EXPECT_EQ(Zero, 0);
}

TEST_F(GtkGui, TimerDestroyedInsideItsOwnHandlerGoesQuietlyWhileOthersGoOn) {
  int Fired = 0;
  std::unique_ptr<platform::TTimer> Once;
  Once = Timer(10, [&] {
    ++Fired;
    // This destroys the timer while its handler is still running. It has to be the last statement,
    // because the closure may go with the timer and its captures must not be used afterwards.
    Once.reset();
  });
  int Other = 0;
  auto Steady = Timer(10, [&] { ++Other; });
  // Five ticks of a timer with the same interval show that the loop survived and that the
  // destroyed timer had ample time to fire again.
  ASSERT_TRUE(WaitFor([&] { return Other >= 5; }));
  EXPECT_EQ(Fired, 1);
  EXPECT_EQ(Once, nullptr);
}

TEST_F(GtkGui, NestedLoopInAHandlerFiresOtherTimersAndItsOwnOncePerInterval) {
  int Depth = 0;
  int Reentries = 0;
  bool NestedDone = false;
  gint64 NestedStart = 0;
  double NestedSeconds = 0;
  auto Nesting = Timer(20, [&] {
    // Ticks that arrive inside the nested loop are only counted. Without this return each of them
    // would start a loop of its own, one inside the other.
    if (Depth > 0) {
      ++Reentries;
      return;
    }
    ++Depth;
    NestedStart = g_get_monotonic_time();
    // The watchdog flag is part of the condition so that the nested loop also ends when the other
    // timer never fires.
    FApplication->RunWhile([&] { return !NestedDone && !FWatchdogFired; });
    NestedSeconds = SecondsSince(NestedStart);
    --Depth;
  });
  int Others = 0;
  auto Other = Timer(150, [&] {
    ++Others;
    NestedDone = true;
  });
  ASSERT_TRUE(WaitFor([&] { return NestedDone && Depth == 0; }));
  EXPECT_EQ(Others, 1);
  // Its own timer came back inside the loop, never more often than its interval allows.
  EXPECT_GE(Reentries, 1);
  // The limit follows from the time measured: a nested loop of 0.150 s has room for 7 whole
  // intervals of 20 ms, and one more tick may have been due at its start, which makes 8.
  EXPECT_LE(Reentries, static_cast<int>(NestedSeconds / 0.020) + 1);
}

TEST_F(GtkGui, ProcessMessagesReturnsThoughATimerIsAlwaysDueAndSleepsWhenIdle) {
  int Fired = 0;
  // Each tick takes longer than the interval: the timer is due again when it returns.
  auto Slow = Timer(1, [&] {
    ++Fired;
    usleep(3000);
  });
  for (int Call = 0; Call < 20; ++Call) FApplication->ProcessMessages();
  EXPECT_GE(Fired, 1);
  // Twenty calls and at most 40 ticks: on average a call may run the overdue timer twice, but it
  // must not stay with it.
  EXPECT_LE(Fired, 40);

  // The slow timer has to go before idle calls can be measured, since it would always have work
  // ready.
  Slow.reset();
  Pump(10);
  // Waiting for 50 ms by calling it: it sleeps a little each time instead of spinning.
  int Calls = 0;
  const gint64 Start = g_get_monotonic_time();
  while (SecondsSince(Start) < 0.050) {
    FApplication->ProcessMessages();
    ++Calls;
  }
  // 5000 calls in 50 ms would be 10 microseconds each; staying below that shows that an idle call
  // gives up some time.
  EXPECT_LT(Calls, 5000);
}

TEST_F(GtkGui, TerminateEndsRunAndProcessMessagesDoesNothingAfterwards) {
  int Fired = 0;
  auto Ender = Timer(30, [&] {
    ++Fired;
    FApplication->MainFormClosed();
  });
  FApplication->Run();
  EXPECT_TRUE(FApplication->Terminated());
  EXPECT_EQ(Fired, 1);
  // The shorter interval and the sleep make the timer overdue. The count that stays at 1 therefore
  // comes from the ended application and not from a timer that was not yet due.
  Ender->SetInterval(1);
  usleep(5000);
  FApplication->ProcessMessages();
  EXPECT_EQ(Fired, 1);
}

// Failures and deferred releases.

TEST_F(GtkGui, FailureOfAHandlerIsReportedAndReleasesWaitForTheOutermostHandler) {
  // Text goes in with one byte per character, where 0xE9 is an e with an acute accent. GTK holds
  // UTF-8, so the dialog is expected to show the two bytes C3 A9 below.
  FApplication->SetTitle("My Disc \xe9");
  bool Released = false;
  bool ReleasedWhileReporting = true;
  std::string Caption;
  std::string Text;
  int Ticks = 0;
  // Answers the report once it is up; it runs inside the report's own loop.
  auto Answerer = Timer(20, [&] {
    ++Ticks;
    GtkWidget* Dialog = OpenDialog();
    // Waiting for the third tick leaves the report open for a while, so a release that came too
    // early would have happened by the time it is checked.
    if (Dialog == nullptr || Ticks < 3) return;
    Caption = gtk_window_get_title(GTK_WINDOW(Dialog));
    Text = DialogText(Dialog);
    gint Type = 0;
    g_object_get(Dialog, "message-type", &Type, nullptr);
    EXPECT_EQ(Type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(ButtonLabel(Dialog, GTK_RESPONSE_OK), "_OK");
    // A snapshot taken while the report is still up, inside the failing handler's turn; the
    // release must not have run yet.
    ReleasedWhileReporting = Released;
    gtk_dialog_response(GTK_DIALOG(Dialog), GTK_RESPONSE_OK);
  });
  std::unique_ptr<platform::TTimer> Failing;
  Failing = Timer(10, [&] {
    // Stopped first, because the report runs a loop in which this timer would otherwise fail again
    // and again. The release is queued before the throw, so it also shows that a failure does not
    // lose it.
    Failing->SetEnabled(false);
    FApplication->DeferRelease([&] { Released = true; });
    throw std::runtime_error("Sprite index out of bounds \xe9");
  });
  ASSERT_TRUE(WaitFor([&] { return Released; }));
  EXPECT_FALSE(ReleasedWhileReporting);
  EXPECT_EQ(Caption, "My Disc \xc3\xa9");
  EXPECT_EQ(Text, "Sprite index out of bounds \xc3\xa9");
  EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(GtkGui, ReleasesStillWaitingRunWhenTheApplicationGoes) {
  bool Released = false;
  FApplication->DeferRelease([&] { Released = true; });
  EXPECT_FALSE(Released);
  // The desktop goes first because it was built on the application. TearDown then finds no
  // application and returns early.
  FDesktop.reset();
  FApplication.reset();
  EXPECT_TRUE(Released);
}

// Message boxes.

struct TBoxCase {
  platform::TMessageButtons Buttons;
  // The response id of each button with its expected label. GTK's own ids are negative; Retry has
  // none among them and uses 1.
  std::vector<std::pair<gint, const char*>> Labels;
  // The response given (GTK_RESPONSE_DELETE_EVENT: the dialog closed) and the answer.
  gint Response;
  platform::TMessageAnswer Answer;
};

TEST_F(GtkGui, MessageBoxesOfferTheirButtonsAndACloseMeansCancelWhereThereIsOne) {
  const std::vector<TBoxCase> Cases = {
      {platform::TMessageButtons::OK,
       {{GTK_RESPONSE_OK, "_OK"}},
       GTK_RESPONSE_DELETE_EVENT,
       platform::TMessageAnswer::OK},
      {platform::TMessageButtons::OK,
       {{GTK_RESPONSE_OK, "_OK"}},
       GTK_RESPONSE_OK,
       platform::TMessageAnswer::OK},
      {platform::TMessageButtons::OKCancel,
       {{GTK_RESPONSE_OK, "_OK"}, {GTK_RESPONSE_CANCEL, "_Cancel"}},
       GTK_RESPONSE_DELETE_EVENT,
       platform::TMessageAnswer::Cancel},
      {platform::TMessageButtons::OKCancel,
       {{GTK_RESPONSE_OK, "_OK"}, {GTK_RESPONSE_CANCEL, "_Cancel"}},
       GTK_RESPONSE_OK,
       platform::TMessageAnswer::OK},
      {platform::TMessageButtons::RetryCancel,
       {{1, "_Retry"}, {GTK_RESPONSE_CANCEL, "_Cancel"}},
       GTK_RESPONSE_DELETE_EVENT,
       platform::TMessageAnswer::Cancel},
      {platform::TMessageButtons::RetryCancel,
       {{1, "_Retry"}, {GTK_RESPONSE_CANCEL, "_Cancel"}},
       1,
       platform::TMessageAnswer::Retry},
  };
  TGtkMessageBoxes Boxes(*FApplication);
  // Each case opens one box. Show blocks in its own loop, so the answer has to come from a timer
  // that fires inside that loop.
  for (const TBoxCase& Case : Cases) {
    SCOPED_TRACE(testing::Message()
                 << "buttons " << static_cast<int>(Case.Buttons) << ", response " << Case.Response);
    int Ticks = 0;
    auto Answerer = Timer(20, [&] {
      // Ticks grows only while a dialog is open, because the null test comes first; reaching 3
      // proves that timers run during the wait.
      GtkWidget* Dialog = OpenDialog();
      // Timers keep firing while the box waits.
      if (Dialog == nullptr || ++Ticks < 3) return;
      EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Dialog)), "Caption \xc3\xa4");
      // Byte 0x80 is the euro sign in Windows-1252 and becomes E2 82 AC. The percent signs must
      // come out unchanged, which shows that the text is not used as a format string.
      EXPECT_EQ(DialogText(Dialog), "50% of \xe2\x82\xac%s");
      for (const auto& [Response, Label] : Case.Labels) {
        EXPECT_EQ(ButtonLabel(Dialog, Response), Label);
      }
      if (Case.Response == GTK_RESPONSE_DELETE_EVENT) {
        // What Escape and the window's close button do.
        g_signal_emit_by_name(Dialog, "close");
      } else {
        gtk_dialog_response(GTK_DIALOG(Dialog), Case.Response);
      }
    });
    EXPECT_EQ(
        Boxes.Show(platform::TMessageKind::Warning, "Caption \xe4", "50% of \x80%s", Case.Buttons),
        Case.Answer);
    EXPECT_GE(Ticks, 3);
    EXPECT_EQ(OpenDialog(), nullptr);
  }
}

TEST_F(GtkGui, ABoxShowsTheFirstFourThousandCharactersOfAVeryLongText) {
  TGtkMessageBoxes Boxes(*FApplication);
  std::string Words;
  while (Words.size() < 200000) Words += "W ";
  std::string Shown;
  auto Answerer = Timer(20, [&] {
    if (GtkWidget* Dialog = OpenDialog()) {
      Shown = DialogText(Dialog);
      gtk_dialog_response(GTK_DIALOG(Dialog), GTK_RESPONSE_OK);
    }
  });
  EXPECT_EQ(Boxes.Show(platform::TMessageKind::Plain, "", Words, platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  // 4096 characters of the text followed by an ellipsis, which is the three bytes E2 80 A6 in
  // UTF-8.
  EXPECT_EQ(Shown, Words.substr(0, 4096) + "\xe2\x80\xa6");
}

TEST_F(GtkGui, ABoxOfOneLongWordFitsTheScreen) {
  TGtkMessageBoxes Boxes(*FApplication);
  gint Width = 0;
  auto Answerer = Timer(20, [&] {
    if (GtkWidget* Dialog = OpenDialog()) {
      // The width is read while the dialog is still up. It stays 0 if none ever appeared, and the
      // check for more than 0 below catches that.
      gtk_window_get_size(GTK_WINDOW(Dialog), &Width, nullptr);
      gtk_dialog_response(GTK_DIALOG(Dialog), GTK_RESPONSE_OK);
    }
  });
  EXPECT_EQ(Boxes.Show(platform::TMessageKind::Plain, "", std::string(4000, 'W'),
                       platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  EXPECT_GT(Width, 0);
  EXPECT_LE(Width, FDesktop->ScreenWidth());
}

TEST_F(GtkGui, PlainBoxHasNoIconAndTerminatingTheApplicationClosesAnOpenBox) {
  TGtkMessageBoxes Boxes(*FApplication);
  gint Type = -1;
  auto Ender = Timer(30, [&] {
    // The type is read before Terminate, which takes the dialog away. The starting value -1 is no
    // message type, so it would reveal that no dialog was seen.
    if (GtkWidget* Dialog = OpenDialog()) g_object_get(Dialog, "message-type", &Type, nullptr);
    FApplication->Terminate();
  });
  EXPECT_EQ(Boxes.Show(platform::TMessageKind::Plain, "", "Insert the disc",
                       platform::TMessageButtons::RetryCancel),
            platform::TMessageAnswer::Cancel);
  EXPECT_EQ(Type, GTK_MESSAGE_OTHER);
  EXPECT_EQ(OpenDialog(), nullptr);
  // Once the loop has ended, no box is shown at all.
  EXPECT_EQ(Boxes.Show(platform::TMessageKind::Error, "", "Late", platform::TMessageButtons::OK),
            platform::TMessageAnswer::OK);
  EXPECT_EQ(OpenDialog(), nullptr);
}

// Windows.

constexpr std::uint32_t Backdrop = 0x00203040;

std::uint32_t Gradient(std::int32_t X, std::int32_t Y) {
  // Gives every point its own colour for coordinates below 256: (10, 5) becomes 0x00800A05. A
  // pixel read from the screen thus tells which point of the window is shown there, and the fixed
  // red of 0x80 sets it apart from the backdrop.
  return 0x00800000U | (static_cast<std::uint32_t>(X) << 8) | static_cast<std::uint32_t>(Y);
}

TEST_F(GtkGui, ShapedWindowShowsAndTakesInputOnlyInsideItsShape) {
  TRecorder BackEvents;
  // Shown first so that the shaped window lies above it; whatever the shape leaves out must show
  // this colour and pass its clicks on to this window.
  auto Back = Window(BackEvents, 0, 0, 400, 300, Backdrop);
  TRecorder FrontEvents;
  auto Front = FDesktop->CreateWindow("FRONT", FrontEvents);
  Front->SetBounds(100, 100, 200, 100);
  std::vector<std::uint32_t> Pixels;
  for (std::int32_t Y = 0; Y < 100; ++Y) {
    for (std::int32_t X = 0; X < 200; ++X) Pixels.push_back(Gradient(X, Y));
  }
  Front->Paint({Pixels.data(), 200, 100}, 0, 0);
  // A frame around a hole at 50..150 x 30..70.
  Front->SetRegion(shapes::MakeRegionPayload(
      {{0, 0, 200, 30}, {0, 30, 50, 70}, {150, 30, 200, 70}, {0, 70, 200, 100}}));
  Front->Show();

  // The window starts at (100, 100), so screen (110, 105) is its point (10, 5). The next two
  // checks take the last pixels before an edge, since right and bottom edges are exclusive: (199,
  // 99) in the corner and (49, 69) beside the hole.
  EXPECT_TRUE(ShowsColour(110, 105, Gradient(10, 5)));
  EXPECT_TRUE(ShowsColour(299, 199, Gradient(199, 99)));
  EXPECT_TRUE(ShowsColour(149, 169, Gradient(49, 69)));
  EXPECT_TRUE(ShowsColour(200, 150, Backdrop));

  // The middle of the hole. The window behind starts at the screen's origin, so it reports the
  // same numbers as the screen.
  ClickAt(200, 150);
  ASSERT_TRUE(WaitFor([&] { return BackEvents.Count('u') == 1; }));
  EXPECT_EQ(FrontEvents.Count('d'), 0U);
  const TInput* Down = BackEvents.Last('d');
  ASSERT_NE(Down, nullptr);
  EXPECT_EQ(Down->X, 200);
  EXPECT_EQ(Down->Y, 150);

  ClickAt(110, 105);
  ASSERT_TRUE(WaitFor([&] { return FrontEvents.Count('u') == 1; }));
  Down = FrontEvents.Last('d');
  EXPECT_EQ(Down->X, 10);
  EXPECT_EQ(Down->Y, 5);

  // Without a shape the whole rectangle is back.
  Front->SetRegion({});
  EXPECT_TRUE(ShowsColour(200, 150, Gradient(100, 50)));
  // A payload that covers nothing hides all of the window.
  Front->SetRegion(shapes::MakeRegionPayload({}));
  EXPECT_TRUE(ShowsColour(110, 105, Backdrop));
}

// A checkerboard of single pixels: 40,000 rectangles, more than one X request holds.
TEST_F(GtkGui, AShapeOfTensOfThousandsOfRectanglesApplies) {
  TRecorder BackEvents;
  auto Back = Window(BackEvents, 0, 0, 400, 300, Backdrop);
  TRecorder FrontEvents;
  auto Front = Window(FrontEvents, 0, 0, 400, 200, 0x00FF0000);
  std::vector<pictures::TRect> Cells;
  for (std::int32_t Y = 0; Y < 200; ++Y) {
    // Even rows start at column 0 and odd rows at column 1, each with 200 cells of one pixel: 200
    // rows make 40,000 rectangles, none touching another along a side.
    for (std::int32_t X = Y % 2; X < 400; X += 2) Cells.push_back({X, Y, X + 1, Y + 1});
  }
  Front->SetRegion(shapes::MakeRegionPayload(Cells));

  EXPECT_TRUE(ShowsColour(0, 0, 0x00FF0000));
  EXPECT_TRUE(ShowsColour(1, 0, Backdrop));
  EXPECT_TRUE(ShowsColour(399, 199, 0x00FF0000));
  // Row 199 is odd, so its even columns are cut out: 398 shows the backdrop while 399 above
  // belongs to the shape.
  EXPECT_TRUE(ShowsColour(398, 199, Backdrop));
  EXPECT_TRUE(ShowsColour(200, 250, Backdrop));
}

TEST_F(GtkGui, PaintKeepsItsPixelsAcrossResizesAsFarAsTheyOverlap) {
  TRecorder Events;
  auto Shown = Window(Events, 50, 50, 100, 100, 0x00FF0000);
  const std::vector<std::uint32_t> Block(10 * 10, 0x0000FF00);
  // The block covers screen points 70 to 79 both ways, since the window starts at (50, 50); (75,
  // 75) lies inside it and (60, 60) outside.
  Shown->Paint({Block.data(), 10, 10}, 20, 20);
  EXPECT_TRUE(ShowsColour(75, 75, 0x0000FF00));
  Shown->SetBounds(50, 50, 200, 150);
  EXPECT_TRUE(ShowsColour(75, 75, 0x0000FF00));
  EXPECT_TRUE(ShowsColour(60, 60, 0x00FF0000));
  // The part that is new is black until painted.
  EXPECT_TRUE(ShowsColour(200, 150, 0x00000000));
}

TEST_F(GtkGui, WindowBeyondTheScreenPaintsAndReportsInWindowCoordinates) {
  TRecorder Events;
  auto Huge = FDesktop->CreateWindow("HUGE", Events);
  // 100,000 pixels a side is more than the 16 bits X has for a window's size, so the window cannot
  // be handed to the server as it stands.
  Huge->SetBounds(-5000, -3000, 100000, 100000);
  const std::vector<std::uint32_t> Block(20 * 20, 0x00FF00FF);
  Huge->Paint({Block.data(), 20, 20}, 5010, 3010);
  Huge->Show();
  // Screen (15, 15) is window point (5015, 3015), inside the block painted at (5010, 3010). Screen
  // (5, 5) lies before the block and was never painted, so it is black.
  EXPECT_TRUE(ShowsColour(15, 15, 0x00FF00FF));
  EXPECT_TRUE(ShowsColour(5, 5, 0x00000000));
  ClickAt(12, 13);
  ASSERT_TRUE(WaitFor([&] { return Events.Count('u') == 1; }));
  EXPECT_EQ(Events.Last('d')->X, 5012);
  EXPECT_EQ(Events.Last('d')->Y, 3013);
}

TEST_F(GtkGui, HeldButtonKeepsTheInputUntilReleasedOrTheCaptureIsLetGo) {
  TRecorder AEvents;
  auto A = Window(AEvents, 50, 50, 100, 100, 0x00FF0000);
  TRecorder BEvents;
  auto B = Window(BEvents, 300, 50, 100, 100, 0x000000FF);
  // Waits until the second window is really on the screen; only then does the lack of events for
  // it mean anything.
  ASSERT_TRUE(ShowsColour(350, 100, 0x000000FF));

  PointerTo(60, 60);
  Button(1, true);
  ASSERT_TRUE(WaitFor([&] { return AEvents.Count('d') == 1; }));
  EXPECT_EQ(AEvents.Last('d')->Shift, platform::ssLeft);
  PointerTo(350, 100);
  ASSERT_TRUE(WaitFor([&] {
    const TInput* Move = AEvents.Last('m');
    // Screen (350, 100) is (300, 50) for a window at (50, 50), far outside its width of 100: the
    // coordinates go on past the edge while the button is held.
    return Move != nullptr && Move->X == 300 && Move->Y == 50;
  }));
  EXPECT_EQ(AEvents.Last('m')->Shift, platform::ssLeft);
  Button(1, false);
  ASSERT_TRUE(WaitFor([&] { return AEvents.Count('u') == 1; }));
  EXPECT_EQ(AEvents.Last('u')->X, 300);
  // A press reports its own button as held and a release no longer does, so the state is empty
  // here.
  EXPECT_EQ(AEvents.Last('u')->Shift, 0);
  EXPECT_TRUE(BEvents.Input.empty());

  // A window that lets the capture go leaves the held button's input to the window under it.
  AEvents.OnDown = [&] { A->ReleaseCapture(); };
  PointerTo(60, 60);
  Button(1, true);
  ASSERT_TRUE(WaitFor([&] { return AEvents.Count('d') == 2; }));
  // With the capture gone the same drag now goes to the second window, where 350 becomes 50. The
  // first window's count of releases stays at 1, from the first half of the test.
  PointerTo(350, 100);
  ASSERT_TRUE(WaitFor([&] { return BEvents.Count('m') >= 1; }));
  EXPECT_EQ(BEvents.Last('m')->X, 50);
  EXPECT_EQ(BEvents.Last('m')->Shift, platform::ssLeft);
  Button(1, false);
  ASSERT_TRUE(WaitFor([&] { return BEvents.Count('u') == 1; }));
  EXPECT_EQ(AEvents.Count('u'), 1U);
}

TEST_F(GtkGui, DoubleClickIsOnePressMarkedDoubleAndTheThirdPressIsPlain) {
  TRecorder Events;
  auto Target = Window(Events, 50, 50, 100, 100, 0x00FF0000);
  ASSERT_TRUE(ShowsColour(100, 100, 0x00FF0000));
  ClickAt(100, 100);
  ClickAt(100, 100);
  ClickAt(100, 100);
  ASSERT_TRUE(WaitFor([&] { return Events.Count('u') == 3; }));
  // Leaves time for a surplus press to arrive, so that the list compared below is complete.
  Pump(50);
  std::vector<platform::TShiftState> Downs;
  for (const TInput& Each : Events.Input) {
    if (Each.Kind == 'd') Downs.push_back(Each.Shift);
  }
  EXPECT_EQ(Downs, (std::vector<platform::TShiftState>{
                       platform::ssLeft, platform::ssLeft | platform::ssDouble, platform::ssLeft}));
}

TEST_F(GtkGui, DisabledWindowTakesNoInput) {
  TRecorder Events;
  auto Target = Window(Events, 50, 50, 100, 100, 0x00FF0000);
  ASSERT_TRUE(ShowsColour(100, 100, 0x00FF0000));
  Target->SetEnabled(false);
  ClickAt(100, 100);
  PointerTo(110, 110);
  // Nothing is expected, so there is no condition to wait for and a fixed time has to do. The
  // click after enabling shows that such input does arrive otherwise.
  Pump(200);
  EXPECT_TRUE(Events.Input.empty());
  Target->SetEnabled(true);
  ClickAt(100, 100);
  EXPECT_TRUE(WaitFor([&] { return Events.Count('u') == 1; }));
}

TEST_F(GtkGui, SystemMoveFollowsThePointerUntilReleaseWhileTimersRun) {
  TRecorder BackEvents;
  auto Back = Window(BackEvents, 0, 0, 500, 400, Backdrop);
  TRecorder Events;
  auto Moving = Window(Events, 100, 100, 100, 80, 0x00FF0000);
  ASSERT_TRUE(ShowsColour(150, 150, 0x00FF0000));

  int Step = 0;
  int TicksDuringMove = 0;
  bool InMove = false;
  bool MoveReturned = false;
  auto Driver = Timer(40, [&] {
    // Steps count only while the move is running, so the script of pointer motions starts with it
    // however long the press takes to arrive.
    if (!InMove) return;
    ++TicksDuringMove;
    if (++Step == 2) PointerTo(180, 160);
    if (Step == 3) PointerTo(210, 190);
    // Step 4 does nothing, which gives the window one more interval to reach the last position
    // before the button goes up.
    if (Step == 5) Button(1, false);
  });
  Events.OnDown = [&] {
    InMove = true;
    Moving->ReleaseCapture();
    // Does not return until the move is over; the timer sees InMove as true in the meantime and
    // drives the pointer.
    Moving->BeginSystemMove();
    InMove = false;
    MoveReturned = true;
  };
  PointerTo(150, 150);
  Button(1, true);
  ASSERT_TRUE(WaitFor([&] { return MoveReturned; }, 5000));
  ASSERT_FALSE(Events.Moves.empty());
  // The press was 50 pixels in from the window's left and top edges, and that distance is kept: a
  // pointer at (210, 190) puts the window at (160, 140).
  EXPECT_EQ(Events.Moves.back(), (std::pair<std::int32_t, std::int32_t>{160, 140}));
  EXPECT_GE(TicksDuringMove, 5);
  // The release ended the move and went nowhere else.
  Pump(50);
  EXPECT_EQ(Events.Count('u'), 0U);
  EXPECT_EQ(BackEvents.Count('u'), 0U);
  // The moved window covers 160 to 259 across and 140 to 219 down, so this point is inside it,
  // while (150, 130) was inside only before the move.
  EXPECT_TRUE(ShowsColour(255, 215, 0x00FF0000));
  EXPECT_TRUE(ShowsColour(150, 130, Backdrop));
}

TEST_F(GtkGui, MoveAskedOnAQuickClickTakesItsReleaseToo) {
  TRecorder Events;
  auto Moving = Window(Events, 100, 100, 100, 80, 0x00FF0000);
  ASSERT_TRUE(ShowsColour(150, 150, 0x00FF0000));
  bool MoveReturned = false;
  Events.OnDown = [&] {
    Moving->ReleaseCapture();
    Moving->BeginSystemMove();
    MoveReturned = true;
  };
  // Press and release reach the server before the press's handler asks for the move.
  ClickAt(150, 150);
  ASSERT_TRUE(WaitFor([&] { return MoveReturned; }, 5000));
  Pump(100);
  // The release was already queued when the move began, and the move has to take it; otherwise the
  // window would see a release after the move ended. As the pointer never moved, no new position
  // is reported either.
  EXPECT_EQ(Events.Count('u'), 0U);
  EXPECT_TRUE(Events.Moves.empty());
  // The next click is a click again.
  Events.OnDown = nullptr;
  ClickAt(150, 150);
  EXPECT_TRUE(WaitFor([&] { return Events.Count('u') == 1; }));
}

TEST_F(GtkGui, StayOnTopWindowStaysAboveNormalWindowsRaisedLater) {
  TRecorder AEvents;
  TRecorder BEvents;
  auto A = FDesktop->CreateWindow("A", AEvents);
  A->SetBounds(0, 0, 100, 100);
  const std::vector<std::uint32_t> Red(100 * 100, 0x00FF0000);
  A->Paint({Red.data(), 100, 100}, 0, 0);
  // The windows overlap between 50 and 99 both ways, so (75, 75) tells which one is on top, while
  // (125, 125) belongs to the second alone.
  A->SetStayOnTop(true);
  A->Show();
  auto B = Window(BEvents, 50, 50, 100, 100, 0x000000FF);
  EXPECT_TRUE(ShowsColour(125, 125, 0x000000FF));
  EXPECT_TRUE(ShowsColour(75, 75, 0x00FF0000));
  B->BringToFront();
  // The expected colour is already on the screen, so without this pause the check would pass
  // before the raise had any effect.
  Pump(50);
  EXPECT_TRUE(ShowsColour(75, 75, 0x00FF0000));
  A->SetStayOnTop(false);
  B->BringToFront();
  EXPECT_TRUE(ShowsColour(75, 75, 0x000000FF));
}

TEST_F(GtkGui, ReleasedWindowVanishesAtOnceAndIgnoresLaterCalls) {
  TRecorder BackEvents;
  auto Back = Window(BackEvents, 0, 0, 300, 300, Backdrop);
  TRecorder Events;
  auto Gone = Window(Events, 50, 50, 100, 100, 0x00FF0000);
  ASSERT_TRUE(ShowsColour(100, 100, 0x00FF0000));
  Gone->Release();
  EXPECT_TRUE(ShowsColour(100, 100, Backdrop));
  // The object still exists after its release, and none of these calls may bring the window back
  // or fail.
  Gone->SetBounds(0, 0, 200, 200);
  Gone->Show();
  Gone->Release();
  Pump(100);
  // Read once after the pause instead of polled: the pixel must still be the backdrop, not become
  // it.
  EXPECT_EQ(ScreenPixel(100, 100), Backdrop);
  ClickAt(100, 100);
  ASSERT_TRUE(WaitFor([&] { return BackEvents.Count('u') == 1; }));
  EXPECT_TRUE(Events.Input.empty());
}

// A long job: what a window showed comes back when a covering window goes, while timers wait
// and input is dropped.
TEST_F(GtkGui, AJobKeepsTheWindowsPaintedAndHoldsTimersAndInputBack) {
  TRecorder BackEvents;
  auto Back = Window(BackEvents, 50, 50, 100, 100, 0x00FF0000);
  TRecorder CoverEvents;
  auto Cover = Window(CoverEvents, 40, 40, 120, 120, 0x0000FF00);
  ASSERT_TRUE(ShowsColour(75, 75, 0x0000FF00));
  int Fired = 0;
  // An application timer, which the job must hold back. The probe below is a plain GLib source
  // instead, because it has to keep running during the job.
  auto Ticking = Timer(10, [&Fired] { ++Fired; });

  // On the loop's thread while the job runs: removes the cover, clicks the window under it and
  // watches the screen; the job ends a while after the repaint shows, so that the click has
  // been taken from the display meanwhile.
  struct TProbe {
    std::unique_ptr<platform::TPlatformWindow>* Cover;
    int Ticks = 0;
    int RepaintedAt = -1;
    int FiredDuringJob = -1;
    const int* Fired;
    std::atomic<bool> Done = false;
  } Probe{&Cover, 0, -1, -1, &Fired};
  const guint Watch = g_timeout_add(
      10,
      [](gpointer Data) -> gboolean {
        auto& Self = *static_cast<TProbe*>(Data);
        ++Self.Ticks;
        if (Self.Ticks == 1) {
          // Destroying the cover exposes the window beneath, which must then be repainted with the
          // job still running; the click goes to the same spot.
          Self.Cover->reset();
          ClickAt(75, 75);
        } else if (Self.RepaintedAt < 0 && ScreenPixel(75, 75) == 0x00FF0000) {
          Self.RepaintedAt = Self.Ticks;
        } else if (Self.RepaintedAt >= 0 && Self.Ticks > Self.RepaintedAt + 20) {
          // Copied while the job is still going, since the timer is free to fire as soon as it
          // ends. Twenty ticks after the repaint are about 200 ms, in which a 10 ms timer would
          // have fired many times.
          Self.FiredDuringJob = *Self.Fired;
          Self.Done = true;
          return G_SOURCE_REMOVE;
        }
        return Self.Ticks < 300 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      &Probe);
  FApplication->RunKeepingWindowsPainted([&Probe] {
    // The job waits for the probe in steps of 10 ms and gives up after 400 of them, about 4
    // seconds, so a missing repaint fails the test instead of blocking it.
    for (int Wait = 0; Wait < 400 && !Probe.Done; ++Wait) ::usleep(10'000);
  });
  if (!Probe.Done) g_source_remove(Watch);

  EXPECT_GT(Probe.RepaintedAt, 0) << "the window was not repainted during the job";
  EXPECT_EQ(Probe.FiredDuringJob, 0);
  EXPECT_EQ(BackEvents.Count('d') + BackEvents.Count('u'), 0U);
  // The timer was held back, not stopped: it has to fire again once the job is over.
  EXPECT_TRUE(WaitFor([&] { return Fired > 0; }));
  Pump(50);
  EXPECT_EQ(BackEvents.Count('d'), 0U);  // dropped, not delivered late

  // An exception thrown by the job must come out of the call that started it.
  EXPECT_THROW(FApplication->RunKeepingWindowsPainted([] { throw std::runtime_error("failed"); }),
               std::runtime_error);
}

TEST_F(GtkGui, DesktopReportsTheScreenAndThePointer) {
  EXPECT_EQ(FDesktop->ScreenWidth(), 1024);
  EXPECT_EQ(FDesktop->ScreenHeight(), 768);
  PointerTo(321, 123);
  // PointerTo only sends its request. Waiting until the server has processed it keeps the position
  // read below from being the old one.
  XSync(XServer(), 0);
  std::int32_t X = 0;
  std::int32_t Y = 0;
  ASSERT_TRUE(FDesktop->PointerPosition(X, Y));
  EXPECT_EQ(X, 321);
  EXPECT_EQ(Y, 123);
}

}  // namespace
}  // namespace launcher::backends::gtk
