#pragma once

#include <filesystem>

#include "canvas.h"

namespace launcher::demo {

// Saves Picture as a 24-bit Windows bitmap (bottom-up rows, each padded to 4 bytes), the
// plainest form every reader takes. Throws std::runtime_error when the file cannot be written.
void SaveBmp(const TCanvas& Picture, const std::filesystem::path& Path);

}  // namespace launcher::demo
