/*
 * Records sound requests instead of playing them, telling a wave from other data by its header
 * alone.
 */
#include "backends/headless/headless_sound_player.h"

#include <algorithm>
#include <string_view>

namespace launcher::backends::headless {

namespace {

// The caller must make sure that Data reaches Offset plus the tag's length; nothing is checked
// here.
bool Tagged(std::span<const std::uint8_t> Data, std::size_t Offset, std::string_view Tag) {
  return std::equal(Tag.begin(), Tag.end(), Data.begin() + static_cast<std::ptrdiff_t>(Offset),
                    [](char A, std::uint8_t B) { return static_cast<std::uint8_t>(A) == B; });
}

// The RIFF header of a wave image: "RIFF", the chunk size, "WAVE".
bool IsRiffWave(std::span<const std::uint8_t> Data) {
  // The size test comes first because the second tag occupies bytes 8 to 11.
  return Data.size() >= 12 && Tagged(Data, 0, "RIFF") && Tagged(Data, 8, "WAVE");
}

}  // namespace

void THeadlessSoundPlayer::Play(std::span<const std::uint8_t> Wave) {
  // A refused image is recorded with its full size too.
  FTranscript.Write("sound",
                    {{"op", IsRiffWave(Wave) ? "play" : "refused"}, {"bytes", Wave.size()}});
}

void THeadlessSoundPlayer::Stop() { FTranscript.Write("sound", {{"op", "stop"}, {"bytes", 0}}); }

}  // namespace launcher::backends::headless
