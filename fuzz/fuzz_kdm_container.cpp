// Compound files through kdm. The input, as a container, is listed by `kdm list`: whatever
// the names hold, the listing keeps one line an entry and sends the terminal no control
// character. The input, cut at its zero bytes into entry names and contents, is packed by
// `kdm pack`: a container it writes holds exactly those entries in that order, and lists back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/disc_builder.h"
#include "support/cp1252.h"
#include "tools/kdm/kdm_main.h"

#include "fuzz_temp_file.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher;

// `kdm pack` syncs the container it writes to its disk: on a memory file system where there
// is one, so that the disk does not set the pace. Removed when the fuzzer exits.
struct TFolder {
  fs::path Path;
  ~TFolder() {
    std::error_code Ignored;
    fs::remove_all(Path, Ignored);
  }
};
const fs::path& Folder() {
  static const TFolder Made{[] {
    std::error_code Error;
    const fs::path Memory = "/dev/shm";
    return fs::is_directory(Memory, Error) ? MakeFuzzTempFile("fuzz-kdm-container", "", Memory)
                                           : MakeFuzzTempFile("fuzz-kdm-container", "");
  }()};
  return Made.Path;
}

struct TRun {
  int Code;
  std::string Out;
};
TRun Kdm(const std::vector<std::string>& Arguments) {
  std::ostringstream Out;
  std::ostringstream Err;
  const int Code = tools::KdmMain(Arguments, Out, Err);
  return {Code, Out.str()};
}

// A listing fit for a terminal: each line a size, two spaces and a name without control
// characters (C0, DEL, or C1 in UTF-8); the number of lines.
std::optional<std::size_t> ListingLines(std::string_view Listing) {
  std::size_t Lines = 0;
  while (!Listing.empty()) {
    const std::size_t End = Listing.find('\n');
    if (End == std::string_view::npos) return std::nullopt;
    const std::string_view Line = Listing.substr(0, End);
    Listing.remove_prefix(End + 1);
    ++Lines;
    const std::size_t Digits = Line.find_first_not_of(' ');
    const std::size_t Gap = Line.find("  ", Digits);
    if (Digits == std::string_view::npos || Gap == std::string_view::npos || Gap == Digits ||
        Line.substr(Digits, Gap - Digits).find_first_not_of("0123456789") !=
            std::string_view::npos) {
      return std::nullopt;
    }
    for (std::size_t I = 0; I < Line.size(); ++I) {
      const auto Byte = static_cast<unsigned char>(Line[I]);
      if (Byte < 0x20 || Byte == 0x7F ||
          (Byte == 0xC2 && I + 1 < Line.size() && static_cast<unsigned char>(Line[I + 1]) < 0xA0)) {
        return std::nullopt;
      }
    }
  }
  return Lines;
}

// The N of a listing's last line, "total, N entries".
std::optional<std::size_t> ListedEntries(std::string_view Listing) {
  const std::size_t Total = Listing.rfind("  total, ");
  if (Total == std::string_view::npos) return std::nullopt;
  return static_cast<std::size_t>(std::strtoull(Listing.data() + Total + 9, nullptr, 10));
}

void Put32(std::string& Out, std::uint32_t Value) {
  for (int I = 0; I < 4; ++I) Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
}

// Lists the input as a container: 0 with a line an entry and the total, or 1 with the lines
// of the entries before the fault.
void ListInput(const std::string& Bytes) {
  const fs::path Container = Folder() / "input.dat";
  testing::WriteFile(Container, Bytes);
  const TRun Listed = Kdm({"list", Container.string()});
  const std::optional<std::size_t> Lines = ListingLines(Listed.Out);
  if (!Lines || (Listed.Code != 0 && Listed.Code != 1)) std::abort();
  if (Listed.Code == 0 && ListedEntries(Listed.Out) != *Lines - 1) std::abort();
}

// Packs the input's parts: name, content, name, content ... A name that pack refuses (status
// 2) is fine; a container it writes must hold the very parts.
void PackInput(std::string_view Text) {
  std::vector<std::string> Parts;
  for (std::size_t Zero; (Zero = Text.find('\0')) != std::string_view::npos;
       Text.remove_prefix(Zero + 1)) {
    Parts.emplace_back(Text.substr(0, Zero));
  }
  Parts.emplace_back(Text);
  // After "--" a name that starts with "-" is a name, not an option.
  std::vector<std::string> Arguments = {"pack", (Folder() / "packed.dat").string(), "--"};
  std::string Expected;
  for (std::size_t I = 0; I + 1 < Parts.size() && I < 16; I += 2) {
    const fs::path Content = Folder() / ("part" + std::to_string(I / 2));
    testing::WriteFile(Content, Parts[I + 1]);
    Arguments.push_back(Parts[I] + "=" + Content.string());
    const std::string Name = support::Utf8ToCp1252(Parts[I]);
    Put32(Expected, static_cast<std::uint32_t>(Name.size()));
    Expected += Name;
    Put32(Expected, static_cast<std::uint32_t>(Parts[I + 1].size()));
    Expected += Parts[I + 1];
  }
  const std::size_t Entries = Arguments.size() - 3;
  if (Entries == 0) return;
  const TRun Packed = Kdm(Arguments);
  if (Packed.Code == 2) return;
  // Every file exists; a name holding "=" names another file, which does not.
  if (Packed.Code == 1) {
    for (std::size_t I = 0; I + 1 < Parts.size() && I < 16; I += 2) {
      if (Parts[I].find('=') != std::string::npos) return;
    }
    std::abort();
  }
  if (Packed.Code != 0) std::abort();
  const std::vector<std::uint8_t> Written = testing::ReadBytes(Folder() / "packed.dat");
  if (std::string(Written.begin(), Written.end()) != Expected) std::abort();
  const TRun Listed = Kdm({"list", (Folder() / "packed.dat").string()});
  if (Listed.Code != 0 || ListingLines(Listed.Out) != Entries + 1 ||
      ListedEntries(Listed.Out) != Entries) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  ListInput(Bytes);
  PackInput(Bytes);
  return 0;
}
