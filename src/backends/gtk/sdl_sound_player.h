#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "backends/gtk/sdl_wave_stream.h"
#include "platform/sound_player.h"

namespace launcher::backends::gtk {

class TSdlLibrary;

// The wave channel of the Linux desktop on SDL2 audio. The first Play loads SDL2, starts its
// audio and opens one device, kept until the player goes. Each wave is decoded into SDL's own
// copy, so the image may change after Play returns, and is converted to the device's format as
// the device's audio thread asks for more (TSdlWaveStream), so that memory stays bounded however
// long the wave's header makes the converted sound. Without a sound device, and on any SDL
// failure, every sound is silence: never an error.
class TSdlSoundPlayer final : public platform::TSoundPlayer {
 public:
  TSdlSoundPlayer();
  TSdlSoundPlayer(const TSdlSoundPlayer&) = delete;
  TSdlSoundPlayer& operator=(const TSdlSoundPlayer&) = delete;
  ~TSdlSoundPlayer() override;

  void Play(std::span<const std::uint8_t> Wave) override;
  void Stop() override;

 private:
  enum class TDeviceState { Untried, Open, Unavailable };

  // Opens the device on the first call; false when there is none.
  bool EnsureDevice();
  // Makes Sound the one the device plays (none: silence) and returns the one it replaces.
  std::unique_ptr<TSdlWaveStream> Swap(std::unique_ptr<TSdlWaveStream> Sound);
  // The device's audio thread asking for Bytes of samples at Out.
  static void FillDevice(void* Player, std::uint8_t* Out, int Bytes);

  TDeviceState FState = TDeviceState::Untried;
  std::unique_ptr<TSdlLibrary> FSdl;  // from the first Play on, unless it cannot be loaded
  std::uint32_t FDevice = 0;
  TSdlDeviceFormat FFormat;
  std::uint8_t FSilence = 0;  // the device format's silent byte
  // What the device plays; the audio thread reads it with the device locked. It goes before the
  // library does.
  std::unique_ptr<TSdlWaveStream> FPlaying;
};

}  // namespace launcher::backends::gtk
