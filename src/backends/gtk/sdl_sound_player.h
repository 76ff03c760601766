#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound_player.h"

namespace launcher::backends::gtk {

class TSdlLibrary;

// The wave channel of the Linux desktop on SDL2 audio. The first Play loads SDL2, starts its
// audio and opens one device, kept until the player goes; each wave is converted to the device's
// format and queued, so the player keeps its own copy and the image may change after Play returns.
// Without a sound device, and on any SDL failure, every sound is silence: never an error.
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
  // Converts Wave to the device's format and queues it; false when SDL cannot read it.
  bool Queue(std::span<const std::uint8_t> Wave);

  TDeviceState FState = TDeviceState::Untried;
  std::unique_ptr<TSdlLibrary> FSdl;  // from the first Play on, unless it cannot be loaded
  std::uint32_t FDevice = 0;
  // The format the device was opened with (an SDL_AudioFormat, channels, samples a second).
  std::uint16_t FFormat = 0;
  std::uint8_t FChannels = 0;
  int FRate = 0;
};

}  // namespace launcher::backends::gtk
