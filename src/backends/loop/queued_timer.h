#pragma once

#include <cstdint>
#include <functional>

#include "platform/timer.h"

namespace launcher::backends::loop {

class TTimerQueue;

// A timer of a TTimerQueue, like the desktop class library's: enabled with an interval of one
// second when new, it is armed while it is enabled, has an interval above 0 and a handler. It
// fires first one interval after it was made, enabled or its interval changed; setting either
// to the value it has, or giving it a handler, leaves the count running.
class TQueuedTimer final : public platform::TTimer {
 public:
  // Age orders timers that fall due at the same moment: the older goes first.
  TQueuedTimer(TTimerQueue& Queue, std::uint64_t Age);
  ~TQueuedTimer() override;

  TQueuedTimer(const TQueuedTimer&) = delete;
  TQueuedTimer& operator=(const TQueuedTimer&) = delete;

  void SetInterval(std::uint32_t Milliseconds) override;
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool Value) override;
  bool Enabled() const override { return FEnabled; }
  void SetOnTimer(std::function<void()> Handler) override;

 private:
  friend class TTimerQueue;

  bool Armed() const { return FEnabled && FInterval > 0 && FHandler; }
  // The count starts afresh now.
  void Restart();

  TTimerQueue& FQueue;
  std::uint64_t FAge;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
  std::function<void()> FHandler;
  std::int64_t FDue = 0;  // in the queue's clock units
  bool FQueued = false;   // in the queue at FDue
};

}  // namespace launcher::backends::loop
