// A wave file (PLAYWAVE) on the Linux wave channel's path: read by SDL2, loaded as the launcher
// loads it, and converted a piece at a time to the format the player asks its device for. Memory
// stays bounded (the fuzzer's memory limit) whatever the header claims, and every read hands out
// whole device frames.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "backends/gtk/sdl_library.h"
#include "backends/gtk/sdl_wave_stream.h"

namespace {

// Reads of a device's turn each, a second and a half in all: enough to convert past the
// stretches the converter holds back at the start and the end of short waves.
constexpr int Reads = 64;
constexpr std::size_t ReadBytes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::backends::gtk;
  // SDL2 stays loaded for the process, as in the launcher.
  static const std::unique_ptr<TSdlLibrary> Sdl = TSdlLibrary::Load();
  if (!Sdl) std::abort();
  const TSdlDeviceFormat Device{AUDIO_S16SYS, 2, 44100};
  const auto Stream = TSdlWaveStream::Open(*Sdl, std::span<const std::uint8_t>(Data, Size), Device);
  if (!Stream) return 0;
  std::vector<std::uint8_t> Out(ReadBytes);
  for (int I = 0; I < Reads && !Stream->Ended(); ++I) {
    const std::size_t Got = Stream->Read(Out);
    if (Got > Out.size() || Got % 4 != 0) std::abort();
  }
  return 0;
}
