#pragma once

#include <cstdint>

namespace launcher::platform {

// The system's 32-bit millisecond tick count, which wraps to 0 after about 49.7 days.
class TTickSource {
 public:
  virtual ~TTickSource() = default;

  virtual std::uint32_t TickCount() = 0;
};

}  // namespace launcher::platform
