#include "backends/gtk/sdl_wave_stream.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "backends/gtk/sdl_library.h"
#include "support/wave_image.h"

namespace launcher::backends::gtk {

namespace {

// A wave as SDL_LoadWAV_RW decoded it; SDL owns the samples.
struct TLoadedWave {
  const TSdlLibrary& Sdl;
  SDL_AudioSpec Spec{};
  Uint8* Samples = nullptr;
  Uint32 Length = 0;

  explicit TLoadedWave(const TSdlLibrary& Library) : Sdl(Library) {}
  TLoadedWave(const TLoadedWave&) = delete;
  TLoadedWave& operator=(const TLoadedWave&) = delete;
  ~TLoadedWave() { Sdl.FreeWAV(Samples); }
};

struct TConverterDeleter {
  const TSdlLibrary* Sdl;
  void operator()(SDL_AudioStream* Converter) const { Sdl->FreeAudioStream(Converter); }
};

// Silent frames that push a sound's end out of the resampler (it holds back about 512).
constexpr std::int64_t ResamplerTailFrames = 4096;
// About how many device frames one piece of input becomes: what the converter holds converted
// at a time, besides the stretch it waits for (see LowestWaveRate).
constexpr std::int64_t PieceOutputFrames = 4096;
// The lowest rate a wave may have, below any that recordings use (telephone sound is 8 kHz).
// SDL's converter holds input back until it has a stretch of 1024 frames, then converts all of it
// at once: at 1 Hz that would be 45 million device frames (hundreds of megabytes), at 1 kHz it is
// a second of them.
constexpr int LowestWaveRate = 1000;
// The highest rate a wave may have: twice the highest that recordings use (384 kHz), and far
// below where SDL's resampler computes the stretch it holds back past an int (512 times the rate,
// from 4.2 MHz on), which then has it allocate the wrong size or fail.
constexpr int HighestWaveRate = 768000;
// Pieces a read feeds the converter at most before it gives up for this time: until the converter
// has its stretch of input, and while its resampler fills what it holds back, a piece may come
// out as nothing.
constexpr int PiecesPerRead = 2048;

}  // namespace

struct TSdlWaveStream::TState {
  TLoadedWave Wave;
  std::unique_ptr<SDL_AudioStream, TConverterDeleter> Converter;
  std::int64_t SampleBytes = 0;  // of whole frames
  std::int64_t PieceBytes = 0;   // of input a piece
  std::int64_t FedBytes = 0;     // of samples and then of silence
  std::int64_t TailBytes = 0;
  std::vector<Uint8> Silence;  // one piece of it, in the wave's format
  std::int64_t OutFrameBytes = 0;

  explicit TState(const TSdlLibrary& Sdl)
      : Wave(Sdl), Converter(nullptr, TConverterDeleter{&Sdl}) {}
};

TSdlWaveStream::TSdlWaveStream(std::unique_ptr<TState> State) : FState(std::move(State)) {}

TSdlWaveStream::~TSdlWaveStream() = default;

std::unique_ptr<TSdlWaveStream> TSdlWaveStream::Open(const TSdlLibrary& Sdl,
                                                     std::span<const std::uint8_t> Image,
                                                     const TSdlDeviceFormat& Device) {
  if (Image.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  // SDL reserves what a chunk's size claims before it reads the chunk: it reads a copy whose
  // sizes stay within the image, gone once SDL has its samples.
  std::optional<std::vector<std::uint8_t>> Bounded = support::BoundedWaveCopy(Image);
  if (!Bounded) return nullptr;
  SDL_RWops* Reader = Sdl.RWFromConstMem(Bounded->data(), static_cast<int>(Bounded->size()));
  if (Reader == nullptr) return nullptr;
  auto State = std::make_unique<TState>(Sdl);
  TLoadedWave& Wave = State->Wave;
  // SDL closes the reader (freesrc 1), whether the wave is read or not.
  if (Sdl.LoadWAV_RW(Reader, 1, &Wave.Spec, &Wave.Samples, &Wave.Length) == nullptr) return nullptr;
  Bounded.reset();
  const std::int64_t InFrameBytes = SDL_AUDIO_BITSIZE(Wave.Spec.format) / 8 * Wave.Spec.channels;
  const std::int64_t OutFrameBytes = SDL_AUDIO_BITSIZE(Device.Format) / 8 * Device.Channels;
  const std::int64_t Rate = Wave.Spec.freq;
  if (InFrameBytes <= 0 || OutFrameBytes <= 0 || Rate < LowestWaveRate || Rate > HighestWaveRate ||
      Device.Rate <= 0)
    return nullptr;
  State->Converter.reset(Sdl.NewAudioStream(Wave.Spec.format, Wave.Spec.channels, Wave.Spec.freq,
                                            Device.Format, Device.Channels, Device.Rate));
  if (!State->Converter) return nullptr;

  const std::int64_t InFrames = Wave.Length / InFrameBytes;
  State->SampleBytes = InFrames * InFrameBytes;
  State->PieceBytes =
      std::max<std::int64_t>(PieceOutputFrames * Rate / Device.Rate, 1) * InFrameBytes;
  State->TailBytes = ResamplerTailFrames * InFrameBytes;
  State->Silence.assign(static_cast<std::size_t>(std::min(State->PieceBytes, State->TailBytes)),
                        Wave.Spec.format == AUDIO_U8 ? Uint8{0x80} : Uint8{0});
  State->OutFrameBytes = OutFrameBytes;
  // Only the sound's own length is heard, not the silence after it.
  const std::int64_t OutFrames = (InFrames * Device.Rate + Rate - 1) / Rate;
  std::unique_ptr<TSdlWaveStream> Stream(new TSdlWaveStream(std::move(State)));
  Stream->FLeftBytes = OutFrames * OutFrameBytes;
  return Stream;
}

bool TSdlWaveStream::FeedNextPiece() {
  TState& State = *FState;
  const TSdlLibrary& Sdl = State.Wave.Sdl;
  const std::int64_t Total = State.SampleBytes + State.TailBytes;
  if (State.FedBytes >= Total) return false;
  int Put = 0;
  if (State.FedBytes < State.SampleBytes) {
    const std::int64_t Bytes = std::min(State.PieceBytes, State.SampleBytes - State.FedBytes);
    Put = Sdl.AudioStreamPut(State.Converter.get(), State.Wave.Samples + State.FedBytes,
                             static_cast<int>(Bytes));
    State.FedBytes += Bytes;
  } else {
    const std::int64_t Bytes =
        std::min<std::int64_t>(std::ssize(State.Silence), Total - State.FedBytes);
    Put = Sdl.AudioStreamPut(State.Converter.get(), State.Silence.data(), static_cast<int>(Bytes));
    State.FedBytes += Bytes;
    // The resampler holds back the last stretch even when flushed: the silence pushed it out.
    if (Put == 0 && State.FedBytes == Total) Put = Sdl.AudioStreamFlush(State.Converter.get());
  }
  return Put == 0;
}

std::size_t TSdlWaveStream::Read(std::span<std::uint8_t> Out) {
  TState& State = *FState;
  const std::int64_t Room =
      std::min<std::int64_t>({std::ssize(Out), FLeftBytes, std::numeric_limits<int>::max()});
  const std::int64_t Wanted = Room / State.OutFrameBytes * State.OutFrameBytes;
  std::int64_t Done = 0;
  int Pieces = 0;
  while (Done < Wanted) {
    // The converter hands out whole frames only.
    const int Got = State.Wave.Sdl.AudioStreamGet(State.Converter.get(), Out.data() + Done,
                                                  static_cast<int>(Wanted - Done));
    if (Got > 0) {
      Done += Got;
      continue;
    }
    if (Got < 0 || !FeedNextPiece()) {
      // Nothing more will come out of the converter.
      FLeftBytes = Done;
      break;
    }
    if (++Pieces == PiecesPerRead) break;
  }
  FLeftBytes -= Done;
  return static_cast<std::size_t>(Done);
}

}  // namespace launcher::backends::gtk
