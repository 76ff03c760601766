#pragma once

#include <cstdint>
#include <string>

namespace launcher::backends::win32 {

// The system's own words for an error code, with the code: "Access is denied. (error 5)".
// Only the code when the system has no text for it.
std::string SystemErrorText(std::uint32_t Code);

}  // namespace launcher::backends::win32
