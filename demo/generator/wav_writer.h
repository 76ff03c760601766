#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace launcher::demo {

// Saves mono 16-bit PCM samples as a RIFF wave file. Throws std::runtime_error when the file
// cannot be written.
void SaveWave(const std::vector<std::int16_t>& Samples, int SamplesPerSecond,
              const std::filesystem::path& Path);

}  // namespace launcher::demo
