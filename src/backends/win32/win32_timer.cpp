/*
 * Keeps at most one system timer armed: the setters store their value, then Update stops the old
 * timer and decides on a new one.
 */
#include "backends/win32/win32_timer.h"

#include <utility>

#include "backends/win32/win32_application.h"

namespace launcher::backends::win32 {

TWin32Timer::TWin32Timer(TWin32Application& Application) : FApplication(Application) {}

TWin32Timer::~TWin32Timer() {
  if (FId != 0) FApplication.StopTimer(FId);
}

void TWin32Timer::SetInterval(std::uint32_t Milliseconds) {
  if (Milliseconds == FInterval) return;
  FInterval = Milliseconds;
  Update();
}

void TWin32Timer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Update();
}

// Handlers cannot be compared, so even setting the same one restarts the count.
void TWin32Timer::SetOnTimer(std::function<void()> Handler) {
  FHandler = std::move(Handler);
  Update();
}

void TWin32Timer::Update() {
  if (FId != 0) {
    FApplication.StopTimer(FId);
    // Cleared first, as StartTimer may throw; the destructor would then stop the old id again.
    FId = 0;
  }
  if (FEnabled && FInterval > 0 && FHandler) FId = FApplication.StartTimer(*this, FInterval);
}

}  // namespace launcher::backends::win32
