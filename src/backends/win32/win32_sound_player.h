#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/sound_player.h"

namespace launcher::backends::win32 {

// The process's one wave channel through PlaySoundA, playing from memory in the background.
// The system reads the image while it plays, so the player keeps its own copy (see
// BoundedWaveCopy) until the next Play or Stop has cut the sound off, and the caller's image may
// change once Play returns. Without a sound device every sound is silence, never an error.
class TWin32SoundPlayer final : public platform::TSoundPlayer {
 public:
  TWin32SoundPlayer() = default;
  TWin32SoundPlayer(const TWin32SoundPlayer&) = delete;
  TWin32SoundPlayer& operator=(const TWin32SoundPlayer&) = delete;
  // Stops the sound: the system must not go on reading the copy.
  ~TWin32SoundPlayer() override;

  // An image that cannot be played safely is silence: it stops the sound that was playing.
  void Play(std::span<const std::uint8_t> Wave) override;
  void Stop() override;

 private:
  std::vector<std::uint8_t> FPlaying;  // what the system may be reading now
};

}  // namespace launcher::backends::win32
