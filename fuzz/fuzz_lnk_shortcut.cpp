// Reads the input as a Windows shortcut file (.lnk), as the headless and Linux shells do when a
// script runs a shortcut: the structure check first, then liblnk on what passes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "backends/posix/lnk_shortcut.h"
#include "backends/posix/lnk_structure.h"

#include "fuzz_temp_file.h"

namespace {

const std::filesystem::path& ShortcutFile() {
  static const std::filesystem::path Path = MakeFuzzTempFile("fuzz-lnk", "program.lnk");
  return Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::backends::posix;
  (void)HasSoundLinkInfo(std::span<const std::uint8_t>(Data, Size));
  WriteFuzzFile(ShortcutFile(), std::span<const unsigned char>(Data, Size));
  (void)ReadLnkShortcut(ShortcutFile());
  return 0;
}
