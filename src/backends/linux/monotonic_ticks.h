#pragma once

#include <cstdint>

#include "platform/tick_source.h"

namespace launcher::backends::linux_system {

// Milliseconds of the system's monotonic clock, cut to 32 bits as the Windows tick count is:
// it never jumps when the wall clock is set and wraps to 0 after about 49.7 days.
class TMonotonicTicks final : public platform::TTickSource {
 public:
  std::uint32_t TickCount() override;
};

}  // namespace launcher::backends::linux_system
