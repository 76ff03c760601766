#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/headless/transcript.h"
#include "platform/tick_source.h"

namespace launcher::platform::headless {

class THeadlessTimer;

// The message loop on a virtual clock that starts at 0. The loop jumps to the next due timer;
// nothing depends on the host's speed, so a run gives the same transcript on every machine.
class THeadlessApplication final : public TApplication, public TTickSource {
 public:
  THeadlessApplication(TTranscript& Transcript, std::string ExeName,
                       std::vector<std::string> Arguments, std::int64_t UntilMs);
  ~THeadlessApplication() override;

  std::string Title() const override { return FTitle; }
  void SetTitle(const std::string& Title) override;
  std::string ExeName() const override { return FExeName; }
  std::vector<std::string> Arguments() const override { return FArguments; }
  std::unique_ptr<TTimer> CreateTimer() override;

  // Runs until the main form closes, the application is terminated or the time limit is
  // reached.
  void Run() override;
  // Fires the timers that are due; when none is, lets one millisecond pass, so that loops
  // waiting for time to pass always end.
  void ProcessMessages() override;
  void Terminate() override;
  bool Terminated() const override { return !FEndReason.empty(); }
  void MainFormClosed() override;
  void DeferRelease(std::function<void()> Release) override;
  // Runs the releases that are waiting.
  void RunDeferredReleases();

  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(FNow); }

  std::int64_t Now() const { return FNow; }
  // Lets virtual time pass up to Target with the timers firing, as a modal wait does.
  void WaitUntil(std::int64_t Target);
  // "closed", "terminated" or "until"; empty while the run goes on.
  const std::string& EndReason() const { return FEndReason; }
  // Shows a failure that escaped an event handler.
  void Report(const std::string& Text);

 private:
  friend class THeadlessTimer;

  void Register(THeadlessTimer& Timer);
  void Unregister(THeadlessTimer& Timer);
  // The earliest due time of an enabled timer, or -1.
  std::int64_t NextDue() const;
  // Fires the one timer that is due first (ties go to the older timer); false when none is.
  bool FireDue();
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
  std::uint64_t FNextTimerId = 0;
  std::map<std::uint64_t, THeadlessTimer*> FTimers;  // by creation order
  std::vector<std::function<void()>> FDeferred;
  int FDispatchDepth = 0;  // handlers running, nested loops included
};

}  // namespace launcher::platform::headless
