#include "tools/kdm/image_progress.h"

#include <unistd.h>

#include <iostream>
#include <memory>

namespace launcher::tools {

std::function<void(std::uint64_t, std::uint64_t)> TerminalImageProgress(std::ostream& Err) {
  if (&Err != &std::cerr || ::isatty(STDERR_FILENO) == 0) return {};
  // The percentage last shown, so the line is rewritten only when it changes.
  auto Shown = std::make_shared<int>(-1);
  return [&Err, Shown](std::uint64_t Written, std::uint64_t Total) {
    if (Total < ProgressFromBytes) return;
    const int Percent = static_cast<int>(Written * 100 / Total);
    if (Percent == *Shown) return;
    *Shown = Percent;
    Err << "\rkdm image: " << Percent << "% of " << (Total >> 20) << " MiB"
        << (Written >= Total ? "\n" : "") << std::flush;
  };
}

}  // namespace launcher::tools
