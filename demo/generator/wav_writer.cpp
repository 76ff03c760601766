/*
 * Builds the whole wave file in memory, header first and samples after it, then writes it out in a
 * single call.
 */
#include "wav_writer.h"

#include <fstream>
#include <stdexcept>

#include "little_endian.h"

namespace launcher::demo {

namespace {

// The array type takes exactly four letters plus the closing NUL, which the loop leaves out.
void PutTag(std::vector<std::uint8_t>& Out, const char (&Tag)[5]) {
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<std::uint8_t>(Tag[I]));
}

}  // namespace

void SaveWave(const std::vector<std::int16_t>& Samples, int SamplesPerSecond,
              const std::filesystem::path& Path) {
  const auto DataBytes = static_cast<std::uint32_t>(Samples.size() * 2);
  const auto Rate = static_cast<std::uint32_t>(SamplesPerSecond);
  std::vector<std::uint8_t> Out;
  PutTag(Out, "RIFF");
  // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
  // header. 100 samples give 236.
  Put32(Out, 36 + DataBytes);
  PutTag(Out, "WAVE");
  PutTag(Out, "fmt ");
  Put32(Out, 16);
  Put16(Out, 1);  // PCM
  Put16(Out, 1);  // mono
  Put32(Out, Rate);
  Put32(Out, Rate * 2);
  Put16(Out, 2);
  Put16(Out, 16);
  PutTag(Out, "data");
  Put32(Out, DataBytes);
  for (const std::int16_t Sample : Samples) Put16(Out, static_cast<std::uint16_t>(Sample));
  std::ofstream File(Path, std::ios::binary);
  File.write(reinterpret_cast<const char*>(Out.data()), static_cast<std::streamsize>(Out.size()));
  // A failed open shows up here too.
  if (!File) throw std::runtime_error("cannot write " + Path.string());
}

}  // namespace launcher::demo
