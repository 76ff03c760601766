#pragma once

#include <cstdint>
#include <functional>

#include "backends/win32/windows_api.h"
#include "platform/timer.h"

namespace launcher::backends::win32 {

class TWin32Application;

// A system timer of the application's message window, like the desktop class library's timer:
// enabled with an interval of one second when new, it runs while it is enabled, has an interval
// above 0 and a handler. Enabling it, or changing its interval or handler, arms it afresh, so
// the count starts again. Its ticks come from the loop, nested loops included (message boxes,
// the system's move loop). It may be destroyed inside its own handler. Arming it throws
// ESystemError when the system has no timer left to give.
class TWin32Timer final : public platform::TTimer {
 public:
  explicit TWin32Timer(TWin32Application& Application);
  ~TWin32Timer() override;

  TWin32Timer(const TWin32Timer&) = delete;
  TWin32Timer& operator=(const TWin32Timer&) = delete;

  void SetInterval(std::uint32_t Milliseconds) override;
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool Value) override;
  bool Enabled() const override { return FEnabled; }
  void SetOnTimer(std::function<void()> Handler) override;

 private:
  friend class TWin32Application;

  // Stops the system timer and arms a new one when the timer should run.
  void Update();

  TWin32Application& FApplication;
  std::uint32_t FInterval = 1000;
  bool FEnabled = true;
  std::function<void()> FHandler;
  UINT_PTR FId = 0;  // of the armed system timer; 0 when none runs
};

}  // namespace launcher::backends::win32
