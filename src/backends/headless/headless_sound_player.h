#pragma once

#include "backends/headless/transcript.h"
#include "platform/sound_player.h"

namespace launcher::backends::headless {

// The wave channel of the virtual machine: what would play is written to the transcript. An
// image that is not a RIFF wave is refused, as the real player refuses it: silence, no error.
class THeadlessSoundPlayer final : public platform::TSoundPlayer {
 public:
  explicit THeadlessSoundPlayer(TTranscript& Transcript) : FTranscript(Transcript) {}

  void Play(std::span<const std::uint8_t> Wave) override;
  void Stop() override;

 private:
  TTranscript& FTranscript;
};

}  // namespace launcher::backends::headless
