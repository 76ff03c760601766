#include "backends/headless/headless_application.h"

#include <exception>

#include "platform/failure_text.h"

namespace launcher::backends::headless {

// A timer of the virtual loop. It fires first one interval after it was enabled.
class THeadlessTimer final : public platform::TTimer {
 public:
  explicit THeadlessTimer(THeadlessApplication& Application) : FApplication(Application) {
    FApplication.Register(*this);
  }
  THeadlessTimer(const THeadlessTimer&) = delete;
  THeadlessTimer& operator=(const THeadlessTimer&) = delete;
  ~THeadlessTimer() override { FApplication.Unregister(*this); }

  void SetInterval(std::uint32_t Milliseconds) override {
    if (Milliseconds == FInterval) return;
    FInterval = Milliseconds;
    Restart();
  }
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool Value) override {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Restart();
  }
  bool Enabled() const override { return FEnabled; }
  void SetOnTimer(std::function<void()> Handler) override {
    FHandler = std::move(Handler);
    FApplication.Requeue(*this);
  }

  bool Armed() const { return FEnabled && FInterval > 0 && FHandler; }

  std::uint64_t FId = 0;
  std::int64_t FDue = 0;
  std::function<void()> FHandler;
  bool FQueued = false;         // in the application's queue of armed timers
  std::int64_t FQueuedDue = 0;  // the due time it is queued at

 private:
  void Restart() {
    FDue = FApplication.Now() + FInterval;
    FApplication.Requeue(*this);
  }

  THeadlessApplication& FApplication;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
};

THeadlessApplication::THeadlessApplication(TTranscript& Transcript, std::string ExeName,
                                           std::vector<std::string> Arguments, std::int64_t UntilMs)
    : FTranscript(Transcript),
      FExeName(std::move(ExeName)),
      FArguments(std::move(Arguments)),
      FUntil(UntilMs) {}

THeadlessApplication::~THeadlessApplication() { RunDeferredReleases(); }

void THeadlessApplication::DeferRelease(std::function<void()> Release) {
  FDeferred.push_back(std::move(Release));
}

void THeadlessApplication::RunDeferredReleases() {
  while (!FDeferred.empty()) {
    std::vector<std::function<void()>> Waiting;
    Waiting.swap(FDeferred);
    for (auto& Release : Waiting) Release();
  }
}

void THeadlessApplication::SetTitle(const std::string& Title) {
  FTitle = Title;
  FTranscript.Write("title", {{"text", TTranscript::Text(Title)}});
}

std::unique_ptr<platform::TTimer> THeadlessApplication::CreateTimer() {
  return std::make_unique<THeadlessTimer>(*this);
}

void THeadlessApplication::Register(THeadlessTimer& Timer) {
  Timer.FId = FNextTimerId++;
  Timer.FDue = FNow + Timer.Interval();
  FTimers[Timer.FId] = &Timer;
}

void THeadlessApplication::Unregister(THeadlessTimer& Timer) {
  if (Timer.FQueued) FArmed.erase({Timer.FQueuedDue, Timer.FId});
  FTimers.erase(Timer.FId);
}

void THeadlessApplication::Requeue(THeadlessTimer& Timer) {
  if (Timer.FQueued) FArmed.erase({Timer.FQueuedDue, Timer.FId});
  Timer.FQueued = Timer.Armed();
  if (!Timer.FQueued) return;
  Timer.FQueuedDue = Timer.FDue;
  FArmed.insert({Timer.FDue, Timer.FId});
}

std::int64_t THeadlessApplication::NextDue() const {
  std::int64_t Next = FArmed.empty() ? -1 : FArmed.begin()->first;
  if (FInput != nullptr) {
    const std::int64_t Input = FInput->NextInputTime();
    if (Input >= 0 && (Next < 0 || Input < Next)) Next = Input;
  }
  return Next;
}

bool THeadlessApplication::DispatchDue() { return DeliverDueInput() || FireDue(); }

bool THeadlessApplication::DeliverDueInput() {
  if (FInput == nullptr) return false;
  const std::int64_t Due = FInput->NextInputTime();
  if (Due < 0 || Due > FNow) return false;
  RunHandler([this] { FInput->DeliverNextInput(); });
  return true;
}

bool THeadlessApplication::FireDue() {
  if (FArmed.empty() || FArmed.begin()->first > FNow) return false;
  THeadlessTimer* First = FTimers.at(FArmed.begin()->second);
  First->FDue = FNow + First->Interval();
  Requeue(*First);
  // The handler may destroy its own timer: run a copy.
  std::function<void()> Handler = First->FHandler;
  RunHandler(Handler);
  return true;
}

void THeadlessApplication::RunHandler(const std::function<void()>& Handler) {
  ++FDispatchDepth;
  try {
    Handler();
  } catch (...) {
    Report(platform::CurrentFailureText());
  }
  --FDispatchDepth;
  // Only the outermost handler frees what was released: a nested loop runs inside a handler
  // whose objects may still be in use.
  if (FDispatchDepth == 0) RunDeferredReleases();
}

void THeadlessApplication::AdvanceTo(std::int64_t Time) {
  if (Time <= FNow) return;
  if (FWatcher != nullptr) FWatcher->Leaving(FNow, Time);
  FNow = Time;
}

bool THeadlessApplication::PastLimit(std::int64_t Time) {
  if (Time <= FUntil) return false;
  AdvanceTo(FUntil);
  End("until");
  return true;
}

void THeadlessApplication::Run() {
  RunWhile([] { return true; });
}

void THeadlessApplication::RunWhile(const std::function<bool()>& KeepGoing) {
  while (!Terminated() && KeepGoing()) {
    std::int64_t Next = NextDue();
    if (Next < 0) Next = FUntil + 1;  // nothing will ever happen: the time runs out
    if (PastLimit(Next)) break;
    AdvanceTo(Next);
    DispatchDue();
  }
}

void THeadlessApplication::ProcessMessages() {
  if (Terminated()) return;
  if (std::int64_t Next = NextDue(); Next >= 0 && Next <= FNow) {
    while (!Terminated() && DispatchDue()) {
    }
    return;
  }
  if (!PastLimit(FNow + 1)) AdvanceTo(FNow + 1);
}

void THeadlessApplication::WaitUntil(std::int64_t Target) {
  while (!Terminated() && FNow < Target) {
    std::int64_t Next = NextDue();
    std::int64_t Step = (Next >= 0 && Next <= Target) ? Next : Target;
    if (PastLimit(Step)) return;
    AdvanceTo(Step);
    if (Step == Next) DispatchDue();
  }
}

void THeadlessApplication::Terminate() { End("terminated"); }

void THeadlessApplication::MainFormClosed() {
  if (Terminated()) return;
  FTranscript.Write("close");
  End("closed");
}

void THeadlessApplication::End(const char* Reason) {
  if (!FEndReason.empty()) return;
  FEndReason = Reason;
  // What the program still does on its way out (the rest of a cut-off wait, the unwinding of
  // procedure runs) is not part of the run.
  FTranscript.Stop();
  if (FWatcher != nullptr) FWatcher->RunEnded(FNow);
}

void THeadlessApplication::Report(const std::string& Text) {
  FTranscript.Write("report", {{"text", TTranscript::Text(Text)}});
}

}  // namespace launcher::backends::headless
