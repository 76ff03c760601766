#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace launcher::support {

// A copy of a RIFF wave image that a player can be handed without reading past its end or
// reserving what the sizes claim. Windows' player takes a memory image without its length and
// trusts the sizes written in it, so a damaged or cut-short file would make it read whatever
// memory follows; SDL allocates a chunk's claimed size before reading it (4 GB for a 2 KB file
// that says so). In the copy
// the RIFF size and every chunk size stay within the image (a cut-short last chunk, usually
// the samples, keeps what is there).
//
// Nothing when the image is no RIFF WAVE, lacks a "fmt " chunk followed by a "data" chunk
// (the player looks for them in that order, and would search on past the end for a missing
// one), or has a format shorter than its own fields say.
std::optional<std::vector<std::uint8_t>> BoundedWaveCopy(std::span<const std::uint8_t> Wave);

}  // namespace launcher::support
