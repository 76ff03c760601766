#pragma once

#include <cstdint>

#include "pictures/bitmap.h"

namespace launcher::sprites {

// A built-in face of the ten digits and the minus sign, black on an opaque white background,
// for the master clock overlay; no font of the platform is needed.
inline constexpr std::int64_t ClockDigitWidth = 7;
inline constexpr std::int64_t ClockDigitHeight = 11;

// Writes Value in decimal so that the text's bottom-right corner is the image's.
void DrawClockValue(pictures::TBitmap& Image, std::int64_t Value);

}  // namespace launcher::sprites
