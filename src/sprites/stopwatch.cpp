/*
 * Measures elapsed time across start and stop by widening a 32-bit tick count, which wraps to
 * zero, into 64 bits. Each reading is compared with the one before, and a smaller value counts as
 * a wrap. That works only if readings come often enough, so a timer-driven nudger takes extra ones
 * from registered stopwatches. Locks are taken nudger first, then stopwatch.
 */
#include "sprites/stopwatch.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace launcher::sprites {

namespace {

std::atomic<TStopWatchNudger*> InstalledNudger{nullptr};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStopwatch

TStopwatch::TStopwatch(platform::TTickSource& Ticks) : FTicks(Ticks) {
  // Registration happens only here, so a stopwatch built before a nudger is installed relies on
  // its own calls to notice wraps.
  if (TStopWatchNudger* Nudger = TheStopWatchNudger()) {
    Nudger->AddStopwatch(this);
  }
}

TStopwatch::~TStopwatch() {
  // Unregister before taking our own lock: the nudger takes its lock first.
  if (TStopWatchNudger* Nudger = TheStopWatchNudger()) {
    Nudger->RemoveStopwatch(this);
  }
  // Wait for any operation still running on another thread.
  std::lock_guard Guard(FLock);
}

void TStopwatch::Start() {
  std::lock_guard Guard(FLock);
  if (FRunning) {
    return;
  }
  // With the last tick at zero, the first reading of a run cannot count as a wrap.
  FWrapCount = 0;
  FLastTick = 0;
  FStartTicks = ExtendedTicks();
  FRunning = true;
}

void TStopwatch::Stop() {
  std::lock_guard Guard(FLock);
  if (!FRunning) {
    return;
  }
  FAccumulated += ExtendedTicks() - FStartTicks;
  FRunning = false;
}

void TStopwatch::Reset() {
  std::lock_guard Guard(FLock);
  // Stop locks FLock again on this thread, so the mutex has to be recursive. The stopwatch stays
  // stopped afterwards.
  Stop();
  FAccumulated = 0;
}

std::int64_t TStopwatch::Elapsed() {
  std::lock_guard Guard(FLock);
  if (!FRunning) {
    return FAccumulated;
  }
  return ExtendedTicks() - FStartTicks + FAccumulated;
}

bool TStopwatch::Running() {
  std::lock_guard Guard(FLock);
  return FRunning;
}

void TStopwatch::Nudge() {
  std::lock_guard Guard(FLock);
  if (FRunning) {
    NoteTick(FTicks.TickCount());
  }
}

// Called with FLock held.
std::int64_t TStopwatch::ExtendedTicks() {
  const std::uint32_t Tick = FTicks.TickCount();
  NoteTick(Tick);
  return (static_cast<std::int64_t>(FWrapCount) << 32) + static_cast<std::int64_t>(Tick);
}

// Called with FLock held.
void TStopwatch::NoteTick(std::uint32_t Tick) {
  // From 0xFFFFFFF0 to 0x10 the count becomes 1 and the extended value 0x100000010, 32 ticks on. A
  // full lap between two readings would go unnoticed.
  if (Tick < FLastTick) {
    ++FWrapCount;
  }
  FLastTick = Tick;
}

// ---------------------------------------------------------------------------------------------
// TStopWatchNudger

TStopWatchNudger::TStopWatchNudger(std::unique_ptr<platform::TTimer> Timer)
    : FTimer(std::move(Timer)) {
  if (!FTimer) {
    throw std::invalid_argument("TStopWatchNudger needs a timer");
  }
  FTimer->SetEnabled(false);
  FTimer->SetInterval(NudgeInterval);
  FTimer->SetOnTimer([this] { NudgeAll(); });
}

TStopWatchNudger::~TStopWatchNudger() {
  // The handler captures this, so it is detached before the members go.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
}

void TStopWatchNudger::AddStopwatch(TStopwatch* Stopwatch) {
  std::lock_guard Guard(FLock);
  if (std::find(FStopwatches.begin(), FStopwatches.end(), Stopwatch) == FStopwatches.end()) {
    FStopwatches.push_back(Stopwatch);
  }
  FTimer->SetEnabled(true);
}

void TStopWatchNudger::RemoveStopwatch(TStopwatch* Stopwatch) {
  std::lock_guard Guard(FLock);
  const auto Found = std::find(FStopwatches.begin(), FStopwatches.end(), Stopwatch);
  if (Found != FStopwatches.end()) {
    FStopwatches.erase(Found);
  }
  FTimer->SetEnabled(!FStopwatches.empty());
}

void TStopWatchNudger::NudgeAll() {
  // Held for the whole round, so RemoveStopwatch, and with it a stopwatch's destructor, waits
  // until no nudge can still reach it.
  std::lock_guard Guard(FLock);
  for (TStopwatch* Stopwatch : FStopwatches) {
    Stopwatch->Nudge();
  }
}

TStopWatchNudger* TheStopWatchNudger() { return InstalledNudger.load(); }

// ---------------------------------------------------------------------------------------------
// TStopWatchNudgerScope

TStopWatchNudgerScope::TStopWatchNudgerScope(platform::TApplication& Application) {
  if (TheStopWatchNudger() != nullptr) {
    throw std::logic_error("a stopwatch nudger is installed already");
  }
  FNudger = std::make_unique<TStopWatchNudger>(Application.CreateTimer());
  TStopWatchNudger* Expected = nullptr;
  // Another thread may have installed one since the check above; the exchange lets only one win.
  if (!InstalledNudger.compare_exchange_strong(Expected, FNudger.get())) {
    throw std::logic_error("a stopwatch nudger is installed already");
  }
}

TStopWatchNudgerScope::~TStopWatchNudgerScope() {
  // Unpublished before FNudger is destroyed, and only if the installed one is ours.
  TStopWatchNudger* Expected = FNudger.get();
  InstalledNudger.compare_exchange_strong(Expected, nullptr);
}

}  // namespace launcher::sprites
