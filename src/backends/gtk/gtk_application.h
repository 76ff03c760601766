#pragma once

#include <glib.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/loop/handler_runner.h"
#include "backends/loop/timer_queue.h"
#include "platform/application.h"

namespace launcher::backends::gtk {

// The message loop on GLib's default main context, where GTK delivers its events.
//
// Handlers run and timers queue by the loop rules every backend shares (backends/loop/), the
// timers on the monotonic clock. What this loop adds:
// - the timers share one GLib event source of their own, which fires one due timer a dispatch.
//   It runs below input and redrawing, as a desktop message queue hands out timer messages
//   only when nothing else waits, so that a timer that is always due cannot starve the screen;
// - every event handler of this backend (timers, window input, the positions of a system move)
//   runs through RunHandler, and a failure is reported in an error box;
// - ProcessMessages fires only the timers due when it was called, while a nested loop inside
//   a handler (a message box, a drag) fires every due timer.
class TGtkApplication final : public platform::TApplication {
 public:
  // ExeName: the program's own path in Windows form; Arguments: its command-line arguments
  // after the program name, in the core's 8-bit text. GTK must be initialised.
  TGtkApplication(std::string ExeName, std::vector<std::string> Arguments);
  // Runs the releases that are still waiting.
  ~TGtkApplication() override;

  TGtkApplication(const TGtkApplication&) = delete;
  TGtkApplication& operator=(const TGtkApplication&) = delete;

  std::string Title() const override { return FTitle; }
  void SetTitle(const std::string& Title) override;
  std::string ExeName() const override { return FExeName; }
  std::vector<std::string> Arguments() const override { return FArguments; }
  std::unique_ptr<platform::TTimer> CreateTimer() override;

  // Starts the toolkit when it has not started yet, then runs the loop. Throws ESystemError
  // when no display can be opened.
  void Run() override;
  // Dispatches what is pending, the timers due when it was called but none that fall due while
  // it runs; when nothing was pending, waits up to a millisecond for something to happen, so
  // that a loop waiting for time to pass does not keep a processor busy.
  void ProcessMessages() override;
  // Job runs on a thread of its own while this one dispatches what GLib has (the toolkit's
  // repaints from the windows' surfaces, the display's events) with every handler held back:
  // the timers wait, and input and moves are dropped by RunHandler.
  void RunKeepingWindowsPainted(const std::function<void()>& Job) override;
  void Terminate() override;
  bool Terminated() const override { return FTerminated; }
  void DeferRelease(std::function<void()> Release) override {
    FHandlers.DeferRelease(std::move(Release));
  }
  void MainFormClosed() override;

  // Runs the releases that are waiting.
  void RunDeferredReleases() { FHandlers.RunDeferredReleases(); }
  // Runs an event handler by the shared rules; drops it while RunKeepingWindowsPainted runs a
  // job. The object whose event it was may be gone when it returns.
  void RunHandler(const std::function<void()>& Handler) noexcept;
  // A nested loop: waits for and dispatches events while KeepGoing holds and the application
  // has not been terminated.
  void RunWhile(const std::function<bool()>& KeepGoing);
  // Shows a failure that escaped an event handler: an error box with the title as caption.
  void Report(const std::string& Text);
  // Once the loop is idle, gives the heap's free pages back to the system: after a window was
  // hidden, whose frame the core then lets go of, the heap keeps them otherwise (the settled
  // menu's memory).
  void GiveBackFreedMemoryWhenIdle();
  // A window made ahead while the start sequence waited (NewLauncherWindow), owned by the caller
  // from now on; nothing when none is left.
  GtkWidget* TakePreparedWindow();
  // Listener runs after each change of the title; an empty one removes it.
  void SetTitleListener(std::function<void()> Listener) { FTitleListener = std::move(Listener); }

 private:
  struct TTimerSource;

  static gboolean PrepareTimers(GSource* Source, gint* Timeout);
  static gboolean CheckTimers(GSource* Source);
  static gboolean DispatchTimers(GSource* Source, GSourceFunc Callback, gpointer Data);

  // The due time of the first armed timer that may fire now or later in this pass; none when
  // no timer can.
  std::optional<std::int64_t> NextDue() const;
  bool TimerReady() const;
  void FireFirstDue();
  // Sets the system timer that wakes the loop to Due (none: disarmed).
  void ArmWake(std::optional<std::int64_t> Due);

  std::string FTitle;
  std::string FExeName;
  std::vector<std::string> FArguments;
  bool FTerminated = false;
  std::function<void()> FTitleListener;
  loop::THandlerRunner FHandlers;
  loop::TTimerQueue FTimers;  // microseconds of the monotonic clock
  // While ProcessMessages dispatches, timers due after this moment wait for the next pass.
  std::optional<std::int64_t> FHorizon;
  GSource* FTimerSource = nullptr;
  int FWakeFd = -1;                          // a timerfd; none where it cannot be made
  gpointer FWakeTag = nullptr;               // its tag in the timer source
  std::optional<std::int64_t> FWakeDue;      // what it is armed for
  std::vector<GtkWidget*> FPreparedWindows;  // owned; destroyed with the application
  guint FGiveBackSource = 0;                 // the idle call of GiveBackFreedMemoryWhenIdle
  // Jobs of RunKeepingWindowsPainted running: handlers are held back meanwhile.
  int FJobsRunning = 0;
};

}  // namespace launcher::backends::gtk
