#include "backends/gtk/sdl_sound_player.h"

#include <cstring>
#include <new>
#include <utility>

#include "backends/gtk/sdl_library.h"

namespace launcher::backends::gtk {

TSdlSoundPlayer::TSdlSoundPlayer() = default;

TSdlSoundPlayer::~TSdlSoundPlayer() {
  if (FState != TDeviceState::Open) return;
  // Closing waits for the audio thread, which reads the sound playing.
  FSdl->CloseAudioDevice(FDevice);
  FPlaying.reset();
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
    Wanted.callback = &TSdlSoundPlayer::FillDevice;
    Wanted.userdata = this;
    SDL_AudioSpec Obtained{};
    // Any format the device prefers will do: every wave is converted to it.
    FDevice = FSdl->OpenAudioDevice(nullptr, 0, &Wanted, &Obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (FDevice == 0) {
      FSdl->QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    FFormat = {Obtained.format, Obtained.channels, Obtained.freq};
    FSilence = Obtained.silence;
    FState = TDeviceState::Open;
  }
  return FState == TDeviceState::Open;
}

std::unique_ptr<TSdlWaveStream> TSdlSoundPlayer::Swap(std::unique_ptr<TSdlWaveStream> Sound) {
  FSdl->LockAudioDevice(FDevice);
  std::swap(FPlaying, Sound);
  FSdl->UnlockAudioDevice(FDevice);
  return Sound;
}

void TSdlSoundPlayer::FillDevice(void* Player, std::uint8_t* Out, int Bytes) {
  auto& Self = *static_cast<TSdlSoundPlayer*>(Player);
  const auto Size = static_cast<std::size_t>(Bytes);
  std::size_t Done = 0;
  if (Self.FPlaying) Done = Self.FPlaying->Read({Out, Size});
  // After the sound's end, and while the converter catches up, the device plays silence.
  std::memset(Out + Done, Self.FSilence, Size - Done);
}

void TSdlSoundPlayer::Play(std::span<const std::uint8_t> Wave) {
  if (!EnsureDevice()) return;
  std::unique_ptr<TSdlWaveStream> Sound;
  try {
    Sound = TSdlWaveStream::Open(*FSdl, Wave, FFormat);
  } catch (const std::bad_alloc&) {
    // A sound too large for memory is silence too.
  }
  // One channel: whatever played is cut off, also when the new image turns out unplayable. The
  // old sound goes once the audio thread no longer reads it.
  const bool Playable = Sound != nullptr;
  Swap(std::move(Sound)).reset();
  if (Playable) FSdl->PauseAudioDevice(FDevice, 0);
}

void TSdlSoundPlayer::Stop() {
  if (FState != TDeviceState::Open) return;
  Swap(nullptr).reset();
  FSdl->PauseAudioDevice(FDevice, 1);
}

}  // namespace launcher::backends::gtk
