/*
 * Hands on the system's count unchanged; unsigned subtraction measures across its wrap.
 */
#include "backends/win32/win32_ticks.h"

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

std::uint32_t TWin32Ticks::TickCount() { return GetTickCount(); }

}  // namespace launcher::backends::win32
