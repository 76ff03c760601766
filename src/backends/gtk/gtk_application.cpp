#include "backends/gtk/gtk_application.h"
#include "backends/gtk/toolkit_start.h"
#include "platform/named_mutex.h"

#include <malloc.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

#include "backends/gtk/gtk_message_boxes.h"
#include "support/cp1252.h"

namespace launcher::backends::gtk {

namespace {

// Timers come after input and redrawing (GDK redraws at G_PRIORITY_HIGH_IDLE + 20).
constexpr int TimerPriority = G_PRIORITY_DEFAULT_IDLE;
// How many windows the start sequence's wait makes ahead: a menu and a window over it.
constexpr std::size_t PreparedWindowCount = 2;
// How long ProcessMessages waits when nothing was pending.
constexpr guint IdleWaitMilliseconds = 1;
// The monotonic clock counts microseconds.
constexpr std::int64_t MonotonicUnitsPerMillisecond = 1000;

gboolean StopWaiting(gpointer /*Data*/) { return G_SOURCE_REMOVE; }

}  // namespace

// The event source of the timers: a GSource followed by the application it serves.
struct TGtkApplication::TTimerSource {
  GSource Source;
  TGtkApplication* Application;
};

TGtkApplication::TGtkApplication(std::string ExeName, std::vector<std::string> Arguments)
    : FExeName(std::move(ExeName)),
      FArguments(std::move(Arguments)),
      FHandlers([this](const std::string& Text) { Report(Text); }),
      FTimers(&g_get_monotonic_time, MonotonicUnitsPerMillisecond) {
  // A constant table that GLib reads for as long as the source lives.
  static const GSourceFuncs TimerFuncs = {&PrepareTimers, &CheckTimers, &DispatchTimers,
                                          nullptr,        nullptr,      nullptr};
  FTimerSource = g_source_new(const_cast<GSourceFuncs*>(&TimerFuncs), sizeof(TTimerSource));
  reinterpret_cast<TTimerSource*>(FTimerSource)->Application = this;
  g_source_set_priority(FTimerSource, TimerPriority);
  // A handler that runs a nested loop lets the other timers fire, and its own one.
  g_source_set_can_recurse(FTimerSource, TRUE);
  g_source_set_name(FTimerSource, "launcher timers");
  // The loop's own wait counts whole milliseconds, rounded up; a timer of the system wakes it
  // at the due microsecond instead.
  FWakeFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (FWakeFd >= 0) FWakeTag = g_source_add_unix_fd(FTimerSource, FWakeFd, G_IO_IN);
  g_source_attach(FTimerSource, nullptr);
}

TGtkApplication::~TGtkApplication() {
  RunDeferredReleases();
  if (FGiveBackSource != 0) g_source_remove(FGiveBackSource);
  for (GtkWidget* Window : FPreparedWindows) gtk_widget_destroy(Window);
  g_source_destroy(FTimerSource);
  g_source_unref(FTimerSource);
  if (FWakeFd >= 0) close(FWakeFd);
}

void TGtkApplication::ArmWake(std::optional<std::int64_t> Due) {
  if (FWakeFd < 0 || Due == FWakeDue) return;
  FWakeDue = Due;
  itimerspec When{};  // all zero disarms it
  if (Due) {
    // Zero would disarm: a time already passed is the clock's first microsecond.
    const std::int64_t Microseconds = std::max<std::int64_t>(*Due, 1);
    When.it_value.tv_sec = static_cast<time_t>(Microseconds / 1'000'000);
    When.it_value.tv_nsec = static_cast<long>(Microseconds % 1'000'000 * 1000);
  }
  timerfd_settime(FWakeFd, TFD_TIMER_ABSTIME, &When, nullptr);
}

void TGtkApplication::GiveBackFreedMemoryWhenIdle() {
  if (FGiveBackSource != 0) return;
  FGiveBackSource = g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer Data) -> gboolean {
        static_cast<TGtkApplication*>(Data)->FGiveBackSource = 0;
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

GtkWidget* TGtkApplication::TakePreparedWindow() {
  if (FPreparedWindows.empty()) return nullptr;
  GtkWidget* Window = FPreparedWindows.back();
  FPreparedWindows.pop_back();
  return Window;
}

void TGtkApplication::SetTitle(const std::string& Title) {
  FTitle = Title;
  // GLib takes the name once per process and warns at a second call; until it is set, it
  // hands out the program's name itself.
  if (g_get_application_name() == g_get_prgname()) {
    g_set_application_name(support::Cp1252ToUtf8(Title).c_str());
  }
  if (FTitleListener) FTitleListener();
}

std::unique_ptr<platform::TTimer> TGtkApplication::CreateTimer() { return FTimers.CreateTimer(); }

std::optional<std::int64_t> TGtkApplication::NextDue() const {
  // Timers wait for a job to end.
  if (FJobsRunning > 0) return std::nullopt;
  const std::optional<std::int64_t> Due = FTimers.NextDue();
  if (Due && FHorizon && *Due > *FHorizon) return std::nullopt;
  return Due;
}

bool TGtkApplication::TimerReady() const {
  const std::optional<std::int64_t> Due = NextDue();
  return Due && *Due <= g_get_monotonic_time();
}

// Arming a timer needs no wake-up of the loop: the loop is never asleep while code of its own
// thread runs, and it asks the source for the next due time before it sleeps again.
gboolean TGtkApplication::PrepareTimers(GSource* Source, gint* Timeout) {
  TGtkApplication& Self = *reinterpret_cast<TTimerSource*>(Source)->Application;
  *Timeout = -1;
  const std::optional<std::int64_t> Due = Self.NextDue();
  Self.ArmWake(Due);
  if (!Due) return FALSE;
  const std::int64_t Left = *Due - g_get_monotonic_time();
  if (Left <= 0) {
    *Timeout = 0;
    return TRUE;
  }
  if (Self.FWakeFd >= 0) return FALSE;
  // Rounded up: waking before the time only to wait again costs a pass of the loop.
  const std::int64_t Milliseconds = (Left + 999) / 1000;
  *Timeout =
      static_cast<gint>(std::min<std::int64_t>(Milliseconds, std::numeric_limits<gint>::max()));
  return FALSE;
}

gboolean TGtkApplication::CheckTimers(GSource* Source) {
  TGtkApplication& Self = *reinterpret_cast<TTimerSource*>(Source)->Application;
  if (Self.FWakeFd >= 0 && (g_source_query_unix_fd(Source, Self.FWakeTag) & G_IO_IN) != 0) {
    std::uint64_t Expirations = 0;
    // Read to quiet it; a wake that another pass has already read leaves nothing (EAGAIN).
    if (read(Self.FWakeFd, &Expirations, sizeof Expirations) < 0) Expirations = 0;
    // Fired: it arms again for whatever is due next.
    Self.FWakeDue.reset();
  }
  return Self.TimerReady() ? TRUE : FALSE;
}

gboolean TGtkApplication::DispatchTimers(GSource* Source, GSourceFunc /*Callback*/,
                                         gpointer /*Data*/) {
  TGtkApplication& Self = *reinterpret_cast<TTimerSource*>(Source)->Application;
  if (Self.TimerReady()) Self.FireFirstDue();
  return G_SOURCE_CONTINUE;
}

void TGtkApplication::FireFirstDue() {
  if (const std::optional<std::function<void()>> Handler = FTimers.TakeDue()) RunHandler(*Handler);
}

void TGtkApplication::RunHandler(const std::function<void()>& Handler) noexcept {
  if (FJobsRunning > 0) return;
  // A nested loop inside the handler (a message box, a drag) fires every due timer.
  const std::optional<std::int64_t> Horizon = FHorizon;
  FHorizon.reset();
  FHandlers.Run(Handler);
  FHorizon = Horizon;
}

void TGtkApplication::Run() {
  // The loop's timers run from the moment they are armed: the start sequence's wait goes on
  // while the toolkit connects to the display.
  if (!StartToolkit()) throw platform::ESystemError("Cannot open the display");
  // The start sequence's wait makes the windows its script is likely to make first.
  while (FPreparedWindows.size() < PreparedWindowCount)
    FPreparedWindows.push_back(NewLauncherWindow());
  PrepareWindowSystem(FPreparedWindows.front());
  while (!FTerminated) g_main_context_iteration(nullptr, TRUE);
}

void TGtkApplication::RunWhile(const std::function<bool()>& KeepGoing) {
  while (!FTerminated && KeepGoing()) g_main_context_iteration(nullptr, TRUE);
}

void TGtkApplication::ProcessMessages() {
  if (FTerminated) return;
  const std::optional<std::int64_t> Horizon = FHorizon;
  FHorizon = g_get_monotonic_time();
  bool Dispatched = false;
  while (!FTerminated && g_main_context_iteration(nullptr, FALSE)) Dispatched = true;
  FHorizon = Horizon;
  if (Dispatched || FTerminated) return;
  // Nothing was pending: sleep until something happens, a millisecond at most.
  const guint Wake =
      g_timeout_add_full(G_PRIORITY_HIGH, IdleWaitMilliseconds, &StopWaiting, nullptr, nullptr);
  GSource* WakeSource = g_main_context_find_source_by_id(nullptr, Wake);
  g_source_ref(WakeSource);
  g_main_context_iteration(nullptr, TRUE);
  if (!g_source_is_destroyed(WakeSource)) g_source_destroy(WakeSource);
  g_source_unref(WakeSource);
}

void TGtkApplication::RunKeepingWindowsPainted(const std::function<void()>& Job) {
  std::atomic<bool> Done = false;
  std::exception_ptr Failure;
  std::thread Worker([&Job, &Done, &Failure] {
    try {
      Job();
    } catch (...) {
      Failure = std::current_exception();
    }
    Done = true;
    g_main_context_wakeup(nullptr);
  });
  ++FJobsRunning;
  // GTK is called on this thread only; the wake-up above ends the wait of the last pass.
  while (!Done) g_main_context_iteration(nullptr, TRUE);
  Worker.join();
  --FJobsRunning;
  if (Failure) std::rethrow_exception(Failure);
}

void TGtkApplication::Terminate() {
  FTerminated = true;
  g_main_context_wakeup(nullptr);
}

void TGtkApplication::MainFormClosed() { Terminate(); }

void TGtkApplication::Report(const std::string& Text) {
  ShowMessageDialog(*this, platform::TMessageKind::Error, FTitle, Text,
                    platform::TMessageButtons::OK);
}

}  // namespace launcher::backends::gtk
