#pragma once

#include <cstdint>
#include <functional>

namespace launcher::platform {

// A timer driven by the message loop, like the desktop class library's: it fires its handler
// every Interval milliseconds while enabled. Enabling it, or changing the interval, starts the
// count afresh. An interval of 0 never fires.
class TTimer {
 public:
  virtual ~TTimer() = default;

  virtual void SetInterval(std::uint32_t Milliseconds) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetOnTimer(std::function<void()> Handler) = 0;
};

}  // namespace launcher::platform
