#pragma once

#include <cstring>

#include "pictures/colour.h"

namespace launcher::pictures {

// Four pixels in one 16-byte vector (the compiler's vector extension), for the loops that the
// compiler does not vectorise by itself at the build's optimisation level. Vectors pass by
// reference: the 32-bit Windows build has no SSE in its calling convention.
using TFourPixels = TPixel __attribute__((vector_size(16)));

inline void LoadFour(TFourPixels& Four, const TPixel* From) {
  std::memcpy(&Four, From, sizeof Four);
}

inline void StoreFour(TPixel* To, const TFourPixels& Four) { std::memcpy(To, &Four, sizeof Four); }

}  // namespace launcher::pictures
