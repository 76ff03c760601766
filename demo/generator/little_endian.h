#pragma once

#include <cstdint>
#include <vector>

// The little-endian fields of the Windows file formats the generator writes (BMP, WAV).
namespace launcher::demo {

inline void Put16(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  Out.push_back(static_cast<std::uint8_t>(Value));
  Out.push_back(static_cast<std::uint8_t>(Value >> 8));
}

inline void Put32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}

}  // namespace launcher::demo
