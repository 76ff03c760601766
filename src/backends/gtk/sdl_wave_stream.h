#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace launcher::backends::gtk {

class TSdlLibrary;

// The format a sound device plays: an SDL_AudioFormat, channels, frames a second.
struct TSdlDeviceFormat {
  std::uint16_t Format = 0;
  std::uint8_t Channels = 0;
  int Rate = 0;
};

// One wave, decoded by SDL into a copy of its own and converted to the device's format a piece at
// a time, as the device takes it. The converted sound is never held whole: a 10-minute narration
// would be a hundred megabytes more, and a wave's header may claim any rate and length (a 2 KB
// file at 1 Hz lasts half an hour, gigabytes converted at once). What is held is the decoded
// samples (about the file's size) and a bounded stretch of converted output. A wave at a rate
// below any that recordings use is not played (SDL's converter alone would hold hundreds of
// megabytes for it), nor one far above them (SDL's resampler miscounts its sizes).
class TSdlWaveStream {
 public:
  // The wave read from Image, or none when SDL cannot read it or its format cannot be played
  // (among them rates under 1 kHz or over 768 kHz).
  static std::unique_ptr<TSdlWaveStream> Open(const TSdlLibrary& Sdl,
                                              std::span<const std::uint8_t> Image,
                                              const TSdlDeviceFormat& Device);
  TSdlWaveStream(const TSdlWaveStream&) = delete;
  TSdlWaveStream& operator=(const TSdlWaveStream&) = delete;
  ~TSdlWaveStream();

  // Writes the sound's next samples (whole device frames) to Out; returns how many bytes. Fewer
  // than Out holds at the sound's end, and also when the converter held all of a read's work
  // back: the rest comes with the next read.
  std::size_t Read(std::span<std::uint8_t> Out);
  // True once every sample of the sound was read, or SDL failed to convert the rest.
  bool Ended() const { return FLeftBytes == 0; }

 private:
  struct TState;
  explicit TSdlWaveStream(std::unique_ptr<TState> State);
  // Hands the converter its next piece of input: samples, then the silence that pushes the
  // last samples out of the resampler. False when there is none left or SDL failed.
  bool FeedNextPiece();

  std::unique_ptr<TState> FState;
  std::int64_t FLeftBytes = 0;  // of converted output, down to the sound's own end
};

}  // namespace launcher::backends::gtk
