#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/transcript.h"
#include "backends/loop/handler_runner.h"
#include "backends/loop/timer_queue.h"
#include "platform/application.h"
#include "platform/tick_source.h"

namespace launcher::backends::headless {

// Events of the virtual loop besides timers: the scripted input. What is due at a moment is
// delivered before the timers due at the same moment.
class THeadlessInputSource {
 public:
  virtual ~THeadlessInputSource() = default;

  // The time of the next event; -1 when none is left.
  virtual std::int64_t NextInputTime() const = 0;
  // Delivers the next event; called once its time has come, as an event handler.
  virtual void DeliverNextInput() = 0;
};

// Watches virtual time pass, for snapshots of the screen.
class THeadlessClockWatcher {
 public:
  virtual ~THeadlessClockWatcher() = default;

  // The clock is about to move from Now to Next: everything due at Now has run.
  virtual void Leaving(std::int64_t Now, std::int64_t Next) = 0;
  // The run has ended at Now.
  virtual void RunEnded(std::int64_t Now) = 0;
};

// The message loop on a virtual clock that starts at 0. The loop jumps to the next due timer
// or input event; nothing depends on the host's speed, so a run gives the same transcript on
// every machine.
//
// Handlers run and timers queue by the loop rules every backend shares (backends/loop/). What
// this loop adds: the virtual clock (milliseconds, which the timers count in), the scripted
// input delivered before the timers due at the same moment, reports as transcript lines, and
// the end of a run at its time limit.
class THeadlessApplication final : public platform::TApplication, public platform::TTickSource {
 public:
  THeadlessApplication(TTranscript& Transcript, std::string ExeName,
                       std::vector<std::string> Arguments, std::int64_t UntilMs);
  ~THeadlessApplication() override;

  std::string Title() const override { return FTitle; }
  void SetTitle(const std::string& Title) override;
  std::string ExeName() const override { return FExeName; }
  std::vector<std::string> Arguments() const override { return FArguments; }
  std::unique_ptr<platform::TTimer> CreateTimer() override;

  // Runs until the main form closes, the application is terminated or the time limit is
  // reached.
  void Run() override;
  // A nested loop: runs like Run while KeepGoing holds.
  void RunWhile(const std::function<bool()>& KeepGoing);
  // Delivers the input and fires the timers that are due; when nothing is, lets one
  // millisecond pass, so that loops waiting for time to pass always end.
  void ProcessMessages() override;
  // Runs Job at once on the loop's thread: no virtual time passes, nothing is delivered, and
  // nothing of it shows in the transcript.
  void RunKeepingWindowsPainted(const std::function<void()>& Job) override { Job(); }
  void Terminate() override;
  bool Terminated() const override { return !FEndReason.empty(); }
  void MainFormClosed() override;
  void DeferRelease(std::function<void()> Release) override {
    FHandlers.DeferRelease(std::move(Release));
  }
  // Runs the releases that are waiting.
  void RunDeferredReleases() { FHandlers.RunDeferredReleases(); }

  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(FNow); }

  std::int64_t Now() const { return FNow; }
  // Lets virtual time pass up to Target with input and timers delivered, as a modal wait does.
  void WaitUntil(std::int64_t Target);
  // Neither is owned; either may be null. Both must outlive the loop's use of them.
  void SetInputSource(THeadlessInputSource* Source) { FInput = Source; }
  void SetClockWatcher(THeadlessClockWatcher* Watcher) { FWatcher = Watcher; }
  // "closed", "terminated" or "until"; empty while the run goes on.
  const std::string& EndReason() const { return FEndReason; }
  // Shows a failure that escaped an event handler.
  void Report(const std::string& Text);
  // Reports the transcript shows.
  int ReportsShown() const { return FReportsShown; }

 private:
  // The earliest due time of an input event or an enabled timer, or -1.
  std::int64_t NextDue() const;
  // Delivers the one input event or, when none is due, fires the one timer that is due first
  // (ties go to the older timer); false when nothing is due.
  bool DispatchDue();
  bool DeliverDueInput();
  bool FireDue();
  void AdvanceTo(std::int64_t Time);
  // Ends the run at the time limit when Time lies beyond it; true when it did.
  bool PastLimit(std::int64_t Time);
  void End(const char* Reason);

  TTranscript& FTranscript;
  std::string FTitle;
  std::string FExeName;
  std::vector<std::string> FArguments;
  std::int64_t FUntil;
  std::int64_t FNow = 0;
  std::string FEndReason;
  loop::THandlerRunner FHandlers;
  loop::TTimerQueue FTimers;  // on the virtual clock
  THeadlessInputSource* FInput = nullptr;
  THeadlessClockWatcher* FWatcher = nullptr;
  int FReportsShown = 0;
};

}  // namespace launcher::backends::headless
