#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/timer.h"

namespace launcher::backends::loop {

class TQueuedTimer;

// The timers of a loop that keeps its own, on a clock the backend chooses (virtual
// milliseconds, the monotonic clock's microseconds). The armed timers wait in order of due
// time, ties going to the older timer, so the next one to fire comes first whatever their
// number. The backend asks for the next due time to know how long it may sleep, and takes the
// due timers one at a time.
class TTimerQueue {
 public:
  // Reads the clock; its value never goes back.
  using TClock = std::function<std::int64_t()>;

  // UnitsPerMillisecond: how many units of Clock an interval's millisecond lasts.
  TTimerQueue(TClock Clock, std::int64_t UnitsPerMillisecond)
      : FClock(std::move(Clock)), FUnitsPerMillisecond(UnitsPerMillisecond) {}

  TTimerQueue(const TTimerQueue&) = delete;
  TTimerQueue& operator=(const TTimerQueue&) = delete;

  // A new timer of this queue; the queue must outlive it. Timers may go in any order.
  std::unique_ptr<platform::TTimer> CreateTimer();
  // The due time of the first armed timer, in the clock's units; none when no timer is armed.
  std::optional<std::int64_t> NextDue() const;
  // When the first armed timer is due, arms it again one interval from now (ticks missed while
  // the loop was busy are not made up) and gives a copy of its handler for the backend to run:
  // a nested loop inside the handler sees the timer fire again, and the handler may destroy
  // its own timer. None when no timer is due.
  std::optional<std::function<void()>> TakeDue();

 private:
  friend class TQueuedTimer;

  // Due time, then the timer's age.
  using TKey = std::pair<std::int64_t, std::uint64_t>;

  std::int64_t Now() const { return FClock(); }
  // The moment Milliseconds from now.
  std::int64_t After(std::uint32_t Milliseconds) const;
  // Sets the timer's due time and puts it in the queue at it when it is armed.
  void Requeue(TQueuedTimer& Timer, std::int64_t Due);
  void Remove(TQueuedTimer& Timer);

  TClock FClock;
  std::int64_t FUnitsPerMillisecond;
  std::uint64_t FCreated = 0;  // timers created so far: the next one's age
  std::map<TKey, TQueuedTimer*> FArmed;
};

}  // namespace launcher::backends::loop
