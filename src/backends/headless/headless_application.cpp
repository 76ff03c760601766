/*
 * Runs timers and scripted input on a clock that moves only when the loop moves it. Run,
 * ProcessMessages and WaitUntil each find the next due time, check it against the time limit,
 * advance the clock and dispatch. A non-empty FEndReason marks the end of the run and stops all
 * these loops.
 */
#include "backends/headless/headless_application.h"

#include <optional>

namespace launcher::backends::headless {

THeadlessApplication::THeadlessApplication(TTranscript& Transcript, std::string ExeName,
                                           std::vector<std::string> Arguments, std::int64_t UntilMs)
    : FTranscript(Transcript),
      FExeName(std::move(ExeName)),
      FArguments(std::move(Arguments)),
      FUntil(UntilMs),
      FHandlers([this](const std::string& Text) { Report(Text); }),
      FTimers([this] { return FNow; }, 1) {}

// The releases run here, while the members they may use still exist.
THeadlessApplication::~THeadlessApplication() { RunDeferredReleases(); }

void THeadlessApplication::SetTitle(const std::string& Title) {
  FTitle = Title;
  FTranscript.Write("title", {{"text", TTranscript::Text(Title)}});
}

std::unique_ptr<platform::TTimer> THeadlessApplication::CreateTimer() {
  return FTimers.CreateTimer();
}

std::int64_t THeadlessApplication::NextDue() const {
  std::int64_t Next = FTimers.NextDue().value_or(-1);
  if (FInput != nullptr) {
    const std::int64_t Input = FInput->NextInputTime();
    // -1 means no input is left and must not count as the earliest time.
    if (Input >= 0 && (Next < 0 || Input < Next)) Next = Input;
  }
  return Next;
}

bool THeadlessApplication::DispatchDue() { return DeliverDueInput() || FireDue(); }

bool THeadlessApplication::DeliverDueInput() {
  if (FInput == nullptr) return false;
  const std::int64_t Due = FInput->NextInputTime();
  if (Due < 0 || Due > FNow) return false;
  FHandlers.Run([this] { FInput->DeliverNextInput(); });
  return true;
}

bool THeadlessApplication::FireDue() {
  const std::optional<std::function<void()>> Handler = FTimers.TakeDue();
  if (!Handler) return false;
  FHandlers.Run(*Handler);
  return true;
}

void THeadlessApplication::AdvanceTo(std::int64_t Time) {
  if (Time <= FNow) return;
  // The watcher is told before FNow changes, so it sees the state as it was at the old time.
  if (FWatcher != nullptr) FWatcher->Leaving(FNow, Time);
  FNow = Time;
}

bool THeadlessApplication::PastLimit(std::int64_t Time) {
  // The limit itself still belongs to the run: with a limit of 1000, a timer due at 1000 fires,
  // and one due at 1001 ends the run at 1000.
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
    // One event a turn, so KeepGoing is asked again after each.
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
    // With Target 100 and a timer due at 40, the steps are 40, then 100. An overdue event leaves
    // the clock where it is and is dispatched at once.
    std::int64_t Step = (Next >= 0 && Next <= Target) ? Next : Target;
    if (PastLimit(Step)) return;
    AdvanceTo(Step);
    if (Step == Next) DispatchDue();
  }
}

void THeadlessApplication::Terminate() { End("terminated"); }

void THeadlessApplication::MainFormClosed() {
  if (Terminated()) return;
  // Written before End, which stops the transcript.
  FTranscript.Write("close");
  End("closed");
}

void THeadlessApplication::End(const char* Reason) {
  // The first reason stands; a later Terminate changes nothing.
  if (!FEndReason.empty()) return;
  FEndReason = Reason;
  // What the program still does on its way out (the rest of a cut-off wait, the unwinding of
  // procedure runs) is not part of the run.
  FTranscript.Stop();
  if (FWatcher != nullptr) FWatcher->RunEnded(FNow);
}

void THeadlessApplication::Report(const std::string& Text) {
  if (!FTranscript.Stopped()) ++FReportsShown;
  FTranscript.Write("report", {{"text", TTranscript::Text(Text)}});
}

}  // namespace launcher::backends::headless
