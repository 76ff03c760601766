/*
 * Reads the system's millisecond tick counter afresh on each call.
 */
#include "platform/win32/win32_ticks.h"

#include "platform/win32/windows_api.h"

namespace launcher::platform::win32 {

std::uint32_t TWin32Ticks::TickCount() { return GetTickCount(); }

}  // namespace launcher::platform::win32
