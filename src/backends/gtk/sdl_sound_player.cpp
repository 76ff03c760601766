#include "backends/gtk/sdl_sound_player.h"

#include "backends/gtk/sdl_library.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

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

struct TStreamDeleter {
  const TSdlLibrary* Sdl;
  void operator()(SDL_AudioStream* Stream) const { Sdl->FreeAudioStream(Stream); }
};

// What the converter hands to the queue at a time.
constexpr int ChunkBytes = 64 * 1024;
// Silent frames that push a sound's end out of the resampler (it holds back about 512).
constexpr std::int64_t ResamplerTailFrames = 4096;

}  // namespace

TSdlSoundPlayer::TSdlSoundPlayer() = default;

TSdlSoundPlayer::~TSdlSoundPlayer() {
  if (FState != TDeviceState::Open) return;
  FSdl->CloseAudioDevice(FDevice);
  FSdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlSoundPlayer::EnsureDevice() {
  if (FState == TDeviceState::Untried) {
    FState = TDeviceState::Unavailable;
    FSdl = TSdlLibrary::Load();
    if (!FSdl) return false;
    // SDL would otherwise catch SIGINT and SIGTERM to post quit events nobody reads here, and
    // the launcher would no longer end when the session or the user asks it to.
    FSdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (FSdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec Wanted{};
    Wanted.freq = 44100;
    Wanted.format = AUDIO_S16SYS;
    Wanted.channels = 2;
    Wanted.samples = 1024;
    SDL_AudioSpec Obtained{};
    // Any format the device prefers will do: every wave is converted to it.
    FDevice = FSdl->OpenAudioDevice(nullptr, 0, &Wanted, &Obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (FDevice == 0) {
      FSdl->QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    FFormat = Obtained.format;
    FChannels = Obtained.channels;
    FRate = Obtained.freq;
    FState = TDeviceState::Open;
  }
  return FState == TDeviceState::Open;
}

bool TSdlSoundPlayer::Queue(std::span<const std::uint8_t> Wave) {
  if (Wave.empty() || Wave.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return false;
  SDL_RWops* Reader = FSdl->RWFromConstMem(Wave.data(), static_cast<int>(Wave.size()));
  if (Reader == nullptr) return false;
  TLoadedWave Loaded(*FSdl);
  // SDL closes the reader (freesrc 1), whether the wave is read or not.
  if (FSdl->LoadWAV_RW(Reader, 1, &Loaded.Spec, &Loaded.Samples, &Loaded.Length) == nullptr)
    return false;
  const std::int64_t InFrameBytes =
      SDL_AUDIO_BITSIZE(Loaded.Spec.format) / 8 * Loaded.Spec.channels;
  const std::int64_t OutFrameBytes = SDL_AUDIO_BITSIZE(FFormat) / 8 * FChannels;
  if (InFrameBytes <= 0 || OutFrameBytes <= 0 || Loaded.Spec.freq <= 0 ||
      Loaded.Length > static_cast<Uint32>(std::numeric_limits<int>::max()))
    return false;

  std::unique_ptr<SDL_AudioStream, TStreamDeleter> Converter(
      FSdl->NewAudioStream(Loaded.Spec.format, Loaded.Spec.channels, Loaded.Spec.freq, FFormat,
                           FChannels, FRate),
      TStreamDeleter{FSdl.get()});
  if (!Converter) return false;
  // The resampler holds back the last stretch of a sound even when flushed: silence after the
  // samples pushes all of them through, and only the sound's own length is queued.
  const std::vector<Uint8> Tail(static_cast<std::size_t>(ResamplerTailFrames * InFrameBytes),
                                Loaded.Spec.format == AUDIO_U8 ? Uint8{0x80} : Uint8{0});
  if (FSdl->AudioStreamPut(Converter.get(), Loaded.Samples, static_cast<int>(Loaded.Length)) != 0 ||
      FSdl->AudioStreamPut(Converter.get(), Tail.data(), static_cast<int>(Tail.size())) != 0 ||
      FSdl->AudioStreamFlush(Converter.get()) != 0)
    return false;
  const std::int64_t InFrames = Loaded.Length / InFrameBytes;
  const std::int64_t OutFrames = (InFrames * FRate + Loaded.Spec.freq - 1) / Loaded.Spec.freq;
  std::int64_t Left = OutFrames * OutFrameBytes;
  // The converter hands out whole frames only.
  const std::int64_t Step = std::max<std::int64_t>(ChunkBytes / OutFrameBytes, 1) * OutFrameBytes;
  std::vector<Uint8> Chunk(static_cast<std::size_t>(Step));
  while (Left > 0) {
    const int Wanted = static_cast<int>(std::min(Left, Step));
    const int Got = FSdl->AudioStreamGet(Converter.get(), Chunk.data(), Wanted);
    if (Got < 0) return false;
    if (Got == 0) break;
    if (FSdl->QueueAudio(FDevice, Chunk.data(), static_cast<Uint32>(Got)) != 0) return false;
    Left -= Got;
  }
  return true;
}

void TSdlSoundPlayer::Play(std::span<const std::uint8_t> Wave) {
  if (!EnsureDevice()) return;
  // One channel: whatever played is cut off, also when the new image turns out unplayable.
  FSdl->ClearQueuedAudio(FDevice);
  bool Queued = false;
  try {
    Queued = Queue(Wave);
  } catch (const std::bad_alloc&) {
    // A sound too large for memory is silence too.
  }
  if (Queued) {
    FSdl->PauseAudioDevice(FDevice, 0);
  } else {
    // Half a wave may have been queued before SDL failed: nothing of it is heard.
    FSdl->ClearQueuedAudio(FDevice);
  }
}

void TSdlSoundPlayer::Stop() {
  if (FState != TDeviceState::Open) return;
  FSdl->ClearQueuedAudio(FDevice);
  FSdl->PauseAudioDevice(FDevice, 1);
}

}  // namespace launcher::backends::gtk
