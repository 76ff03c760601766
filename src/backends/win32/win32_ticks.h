#pragma once

#include <cstdint>

#include "platform/tick_source.h"

namespace launcher::backends::win32 {

// GetTickCount: milliseconds since the system started, wrapping after about 49.7 days.
class TWin32Ticks final : public platform::TTickSource {
 public:
  std::uint32_t TickCount() override;
};

}  // namespace launcher::backends::win32
