#include "backends/loop/queued_timer.h"

#include <utility>

#include "backends/loop/timer_queue.h"

namespace launcher::backends::loop {

TQueuedTimer::TQueuedTimer(TTimerQueue& Queue, std::uint64_t Age)
    : FQueue(Queue), FAge(Age), FDue(Queue.After(FInterval)) {}

TQueuedTimer::~TQueuedTimer() { FQueue.Remove(*this); }

void TQueuedTimer::SetInterval(std::uint32_t Milliseconds) {
  if (Milliseconds == FInterval) return;
  FInterval = Milliseconds;
  Restart();
}

void TQueuedTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TQueuedTimer::SetOnTimer(std::function<void()> Handler) {
  FHandler = std::move(Handler);
  FQueue.Requeue(*this, FDue);
}

void TQueuedTimer::Restart() { FQueue.Requeue(*this, FQueue.After(FInterval)); }

}  // namespace launcher::backends::loop
