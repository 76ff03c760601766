#pragma once

#include <chrono>
#include <thread>

namespace launcher::end_to_end {

// How long a test waits for the desktop to show an effect. The launcher's first frame comes
// about 100 ms after its start; a loaded machine may take many times that.
constexpr std::chrono::seconds EffectTimeout{15};

// Polls Condition until it holds or Timeout has passed; returns whether it held.
template <typename TCondition>
bool WaitUntil(TCondition&& Condition, std::chrono::milliseconds Timeout = EffectTimeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace launcher::end_to_end
