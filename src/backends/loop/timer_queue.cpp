#include "backends/loop/timer_queue.h"

#include "backends/loop/queued_timer.h"

namespace launcher::backends::loop {

std::unique_ptr<platform::TTimer> TTimerQueue::CreateTimer() {
  return std::make_unique<TQueuedTimer>(*this, FCreated++);
}

std::optional<std::int64_t> TTimerQueue::NextDue() const {
  if (FArmed.empty()) return std::nullopt;
  return FArmed.begin()->first.first;
}

std::optional<std::function<void()>> TTimerQueue::TakeDue() {
  if (FArmed.empty()) return std::nullopt;
  const std::int64_t Current = Now();
  TQueuedTimer& First = *FArmed.begin()->second;
  if (First.FDue > Current) return std::nullopt;
  Requeue(First, Current + std::int64_t{First.FInterval} * FUnitsPerMillisecond);
  return First.FHandler;
}

std::int64_t TTimerQueue::After(std::uint32_t Milliseconds) const {
  return Now() + std::int64_t{Milliseconds} * FUnitsPerMillisecond;
}

void TTimerQueue::Requeue(TQueuedTimer& Timer, std::int64_t Due) {
  Remove(Timer);
  Timer.FDue = Due;
  Timer.FQueued = Timer.Armed();
  if (Timer.FQueued) FArmed.emplace(TKey{Due, Timer.FAge}, &Timer);
}

void TTimerQueue::Remove(TQueuedTimer& Timer) {
  if (!Timer.FQueued) return;
  FArmed.erase(TKey{Timer.FDue, Timer.FAge});
  Timer.FQueued = false;
}

}  // namespace launcher::backends::loop
