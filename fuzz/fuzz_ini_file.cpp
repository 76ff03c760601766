// Reads the input as the portable storage file (.ini): a few keys are read, then one is
// written into the file, which must then read back what was written while the other keys
// keep their values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/posix/ini_file_store.h"
#include "support/text_helpers.h"

#include "fuzz_temp_file.h"

namespace {

const std::filesystem::path& StoreFile() {
  static const std::filesystem::path Path = MakeFuzzTempFile("fuzz-ini", "launcher.ini");
  return Path;
}

using TName = std::pair<std::string, std::string>;  // section, key

// A few fixed names and the first sections and keys the text itself holds, so that reads and
// writes also meet lines that exist.
std::vector<TName> NamesToTry(std::string_view Text) {
  std::vector<TName> Names = {{"Launcher", "Volume"}, {"launcher", "VOLUME"}, {"A", "b"}};
  std::string Section;
  std::size_t Found = 0;
  while (!Text.empty() && Found < 4) {
    const std::size_t End = Text.find('\n');
    std::string_view Line = Text.substr(0, End);
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    if (!Line.empty() && Line.front() == '[') {
      Section = std::string(Line.substr(1, Line.find(']') - 1));
    } else if (const std::size_t Equals = Line.find('='); Equals != std::string_view::npos) {
      Names.emplace_back(Section, std::string(Line.substr(0, Equals)));
      ++Found;
    }
  }
  return Names;
}

// The name as the reader compares it: without the blanks around it (spaces, tabs, vertical
// tabs, form feeds and Ctrl-Z).
std::string_view Trimmed(std::string_view Name) {
  constexpr std::string_view Blanks = " \t\v\f\x1A";
  const std::size_t First = Name.find_first_not_of(Blanks);
  if (First == std::string_view::npos) return {};
  return Name.substr(First, Name.find_last_not_of(Blanks) - First + 1);
}

bool SameName(std::string_view A, std::string_view B) {
  return launcher::support::SameTextAscii(Trimmed(A), Trimmed(B));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using launcher::backends::posix::TIniFileStore;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  WriteFuzzFile(StoreFile(), std::span<const unsigned char>(Data, Size));
  TIniFileStore Store(StoreFile());
  const std::vector<TName> Names = NamesToTry(Text);
  std::vector<std::optional<std::string>> Before;
  for (const auto& [Section, Key] : Names) Before.push_back(Store.ReadString(Section, Key));

  // Write each name in turn (one write per input keeps a run fast enough): the input's size
  // picks which.
  const TName& Written = Names[Size % Names.size()];
  const std::string Value = "fuzz value " + std::to_string(Size);
  if (!Store.WriteString(Written.first, Written.second, Value)) return 0;
  if (Store.ReadString(Written.first, Written.second) != Value) std::abort();
  for (std::size_t I = 0; I < Names.size(); ++I) {
    const auto& [Section, Key] = Names[I];
    if (SameName(Section, Written.first) && SameName(Key, Written.second)) {
      continue;
    }
    if (Store.ReadString(Section, Key) != Before[I]) std::abort();
  }
  return 0;
}
