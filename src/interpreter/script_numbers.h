#pragma once

#include <cstdint>

namespace launcher::interpreter {

// Scripts count frames, steps and list items from 1, the engine from 0. The arithmetic wraps
// as the script's 32-bit integers do, so no value is undefined.
inline std::int32_t ZeroBased(std::int32_t Number) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Number) - 1U);
}
inline std::int32_t OneBased(std::int32_t Index) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Index) + 1U);
}

}  // namespace launcher::interpreter
