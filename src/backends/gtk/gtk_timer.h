#pragma once

#include <cstdint>
#include <functional>

#include "platform/timer.h"

namespace launcher::backends::gtk {

class TGtkApplication;

// A timer of the GTK loop, like the desktop class library's: enabled with an interval of one
// second when new, it fires first one interval after it was enabled or its interval changed.
// It may be destroyed inside its own handler.
class TGtkTimer final : public platform::TTimer {
 public:
  explicit TGtkTimer(TGtkApplication& Application);
  ~TGtkTimer() override;

  TGtkTimer(const TGtkTimer&) = delete;
  TGtkTimer& operator=(const TGtkTimer&) = delete;

  void SetInterval(std::uint32_t Milliseconds) override;
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool Value) override;
  bool Enabled() const override { return FEnabled; }
  void SetOnTimer(std::function<void()> Handler) override;

 private:
  friend class TGtkApplication;

  bool Armed() const { return FEnabled && FInterval > 0 && FHandler; }
  // The count starts afresh now.
  void Restart();

  TGtkApplication& FApplication;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
  std::function<void()> FHandler;
  std::uint64_t FId = 0;
  std::int64_t FDue = 0;        // microseconds of the monotonic clock
  bool FQueued = false;         // in the application's queue of armed timers
  std::int64_t FQueuedDue = 0;  // the due time it is queued at
};

}  // namespace launcher::backends::gtk
