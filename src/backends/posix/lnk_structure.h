#pragma once

#include <cstdint>
#include <span>

namespace launcher::backends::posix {

// Whether the bytes of a shortcut file have a header, a target ID list and link information
// that can be read without leaving the file: every size fits, every offset the link
// information uses points inside it (past its header), the volume and network blocks lie
// inside it, and every string an offset names ends before the end of its block. liblnk trusts
// these fields, so a shortcut that fails here never reaches it. What follows the link
// information is not looked at.
bool HasSoundLinkInfo(std::span<const std::uint8_t> Bytes);

}  // namespace launcher::backends::posix
