#pragma once

#include <cstring>

#include "pictures/colour.h"

namespace launcher::pictures {

// Four pixels in one 16-byte vector (the compiler's vector extension), for the loops that the
// compiler does not vectorise by itself at the build's optimisation level.
using TFourPixels = TPixel __attribute__((vector_size(16)));

inline TFourPixels LoadFour(const TPixel* From) {
  TFourPixels Four;
  std::memcpy(&Four, From, sizeof Four);
  return Four;
}

inline void StoreFour(TPixel* To, TFourPixels Four) { std::memcpy(To, &Four, sizeof Four); }

}  // namespace launcher::pictures
