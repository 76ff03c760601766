// Reads the input as a desktop entry file, as the Linux shell does for a .desktop shortcut,
// and splits the input as an Exec value on its own as well.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "backends/linux/desktop_entry.h"

#include "fuzz_temp_file.h"

namespace {

const std::filesystem::path& EntryFile() {
  static const std::filesystem::path Path = MakeFuzzTempFile("fuzz-desktop", "app.desktop");
  return Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::backends::linux_system;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  WriteFuzzFile(EntryFile(), std::span<const unsigned char>(Data, Size));
  const std::optional<TDesktopEntry> FromFile = ReadDesktopEntry(EntryFile());
  const std::optional<TDesktopEntry> FromText = ParseDesktopEntry(Text);
  if (FromFile.has_value() != FromText.has_value()) std::abort();
  if (FromText && FromText->Command.empty()) std::abort();  // never empty when there is one
  if (const auto Words = SplitExecCommand(Text); Words && Words->empty()) std::abort();
  return 0;
}
