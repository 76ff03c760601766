#pragma once

#include <cstdint>
#include <span>

namespace launcher::platform {

// The one wave channel of the process. Playing starts at once and returns; a new sound cuts
// off the one that was playing, whoever started it.
class TSoundPlayer {
 public:
  virtual ~TSoundPlayer() = default;

  // Plays a whole RIFF wave image from memory. The player reads Wave while it plays: it must
  // stay unchanged until Stop or the next Play. An image the player cannot play is silence.
  virtual void Play(std::span<const std::uint8_t> Wave) = 0;
  // Stops whatever is playing.
  virtual void Stop() = 0;
};

}  // namespace launcher::platform
