// Splits the input as the parameters of a Windows command line, the way a program started on
// Linux receives its arguments, and checks that joining the words and splitting again gives the
// same words (the desktop shell relies on that round trip to pass arguments through).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backends/linux/desktop_entry.h"
#include "backends/posix/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::backends;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const std::vector<std::string> Words = posix::SplitWindowsCommandLine(Text);
  for (const std::string& Word : Words) {
    // A NUL ends the text, so no word can hold one.
    if (Word.find('\0') != std::string::npos) std::abort();
  }
  const std::string Joined = linux_system::JoinWindowsCommandLine(Words);
  if (posix::SplitWindowsCommandLine(Joined) != Words) std::abort();
  return 0;
}
