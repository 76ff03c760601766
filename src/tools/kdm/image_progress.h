#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

namespace launcher::tools {

// The smallest image whose writing shows its progress: smaller ones are done before a reader
// could follow.
inline constexpr std::uint64_t ProgressFromBytes = 64ull << 20;

// A progress line for writing an image ("kdm image: 42% of 700 MiB"), rewritten in place on
// Err, when Err is the program's standard error and that is a terminal; nothing otherwise, so
// logs and tests see none of it.
std::function<void(std::uint64_t Written, std::uint64_t Total)> TerminalImageProgress(
    std::ostream& Err);

}  // namespace launcher::tools
