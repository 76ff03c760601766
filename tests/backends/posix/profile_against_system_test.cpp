// The storage file's rules against the system's own profile functions, run under wine: for files
// written by hand or by other programs, our reader and the portable store read what
// GetPrivateProfileStringA reads, and after the same write by WritePrivateProfileStringA and by
// our writer, the system reads the same from both files (not the same bytes: ours keeps the
// bytes around the changed line, the system rewrites the file).

// clang-format off
#include <windows.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/posix/ini_file_store.h"
#include "support/cp1252.h"
#include "support/profile_text.h"
#include "support/utf16_text.h"

namespace launcher::backends::posix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every file is read for each of these names, the ones the cases' files are made of.
constexpr const char* Sections[] = {"S", "Storage", "a", "a]b", "T"};
constexpr const char* Keys[] = {"A", "B", "Q1", "Q3", "K"};

std::string Escaped(std::string_view Bytes) {
  std::string Out;
  for (const char Ch : Bytes) {
    const auto Byte = static_cast<unsigned char>(Ch);
    if (Byte >= 0x20 && Byte < 0x7F && Byte != '\\') {
      Out += Ch;
    } else {
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "\\x%02X", Byte);
      Out += Hex;
    }
  }
  return Out;
}

std::string Printed(const std::optional<std::string>& Value) {
  return Value ? "'" + Escaped(*Value) + "'" : "(missing)";
}

// The value as the system reads it; nothing when it is missing (both defaults come back).
std::optional<std::string> SystemRead(const fs::path& File, const char* Section, const char* Key) {
  std::string Results[2];
  const char* Defaults[2] = {"\x01missing", "\x02missing"};
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    char Buffer[4096];
    const DWORD Length = GetPrivateProfileStringA(Section, Key, Defaults[Attempt], Buffer,
                                                  sizeof Buffer, File.string().c_str());
    Results[Attempt].assign(Buffer, Length);
  }
  if (Results[0] == Defaults[0] && Results[1] == Defaults[1]) return std::nullopt;
  return Results[0];
}

// How a file's text (Windows-1252) is stored.
enum class TForm { Bytes, Utf8, Utf16 };

std::string Stored(std::string_view Text, TForm Form) {
  switch (Form) {
    case TForm::Bytes:
      return std::string(Text);
    case TForm::Utf8:
      return "\xEF\xBB\xBF" + support::Cp1252ToUtf8(Text);
    case TForm::Utf16: {
      std::string Bytes = "\xFF\xFE";
      for (const char16_t Unit : support::Cp1252ToUtf16(Text)) {
        Bytes += static_cast<char>(Unit & 0xFF);
        Bytes += static_cast<char>(Unit >> 8);
      }
      return Bytes;
    }
  }
  return {};
}

struct TFile {
  std::string FName;
  std::string FBytes;
};

// A difference from the system's functions on a name of one file, and why we differ.
struct TKnownDifference {
  const char* FFile;
  const char* FSection;
  const char* FKey;
  const char* FWhy;
};

std::string Utf16Le(std::u16string_view Text) {
  std::string Bytes = "\xFF\xFE";
  for (const char16_t Unit : Text) {
    Bytes += static_cast<char>(Unit & 0xFF);
    Bytes += static_cast<char>(Unit >> 8);
  }
  return Bytes;
}

// Files written by hand or by other programs, in the forms where the rules matter.
std::vector<TFile> ChosenFiles() {
  return {
      {"quotes", "[S]\r\nQ1='hello'\r\nA=\"hi\"\r\nB='a\"\r\nQ3=''\r\nK= ' x ' \r\n"},
      {"more quotes", "[S]\r\nA='\r\nB=\"\r\nK='a'b'\r\nQ1=\"'\"\r\n"},
      {"bare key line", "[S]\r\nQ3\r\nQ3=shadowed\r\n  A  \r\nA=1\r\n"},
      {"UTF-8 mark", "\xEF\xBB\xBF[Storage]\r\nA=1\r\nB=caf\xC3\xA9 \xE2\x82\xAC\r\n"},
      {"UTF-8 mark, invalid UTF-8", "\xEF\xBB\xBF[S]\r\nA=\xE9x\r\nB=\xC3\r\n"},
      {"UTF-8 mark, then keys", "\xEF\xBB\xBFK=1\r\n[S]\r\nK=2\r\n"},
      {"UTF-16LE", Utf16Le(u"[Storage]\r\nA=caf\u00E9 \u20AC\r\nB=\u4E2D\r\n[S]\r\nK=1")},
      {"UTF-16LE, unpaired surrogates", Utf16Le(u"[S]\r\nA=\xD800.\r\nB=\xDC00\r\nK=\xD800")},
      {"UTF-16LE, a pair", Utf16Le(u"[S]\r\nA=\xD83D\xDE00\r\n")},
      {"UTF-16LE, no-break spaces", Utf16Le(u"[S]\r\nA=x\u00A0\r\nB=\u3000y\r\n")},
      {"UTF-16LE, a best fit", Utf16Le(u"[S]\r\nA=\u0100\r\n")},
      {"UTF-16BE", "\xFE\xFF\0[\0S\0]\0\r\0\n\0A\0=\0x\0\r\0\n"s},
      {"UTF-16LE, a lone last byte", Utf16Le(u"[S]\r\nA=1\r\nB=x") + "Z"},
      {"UTF-16 without a mark", "[\0S\0]\0\r\0\n\0A\0=\0x\0\r\0\n\0"s},
      {"lone CRs", "[S]\rA=1\rB=2\r"},
      {"mixed line ends", "[S]\rA=1\nB=2\r\nK=3\n\r[T]\rA=4"},
      {"vertical tab, form feed", "[S]\r\nA=1\v\r\nB=\f2\f\r\n\vK\v=\v3\r\n[\vT\f]\r\nA=4\r\n"},
      {"Ctrl-Z", "[S]\r\nA=1\x1A\r\nB=\x1Ax\x1Ay\r\n\x1A[T]\r\nA=2\r\n\x1A"},
      {"other controls", "[S]\r\nA=\x01x\x1F\r\nB=\x7F\r\n"},
      {"no-break space",
       "[S]\r\nA=1\xA0\r\nB=\xA0"
       "2\r\n"},
      {"NUL", "[S]\r\nA=1\0x\r\nB\0=2\r\n"s},
      {"section name with ']'", "[a]b]\r\nA=1\r\n[c\r\nB=2\r\n[T] x\r\nK=3\r\n"},
      {"keys before any section", "K=1\r\n[S]\r\nA=2\r\n"},
      {"a key without a name", "[S]\r\n=v\r\nA=2\r\n"},
      {"comments", "[S]\r\n;A=1\r\n#B=2\r\n  ;K=3\r\n"},
      {"first section and key win", " [ S ] \r\nA=1\r\na=2\r\n[s]\r\nA=3\r\nB=4\r\n"},
      {"8-bit text", "[S]\r\nA=caf\xE9\r\n\xC9=2\r\n"},
      {"empty", ""},
  };
}

const TKnownDifference KnownDifferences[] = {
    {"UTF-16LE, a pair", "S", "A",
     "a character outside the Basic Multilingual Plane is one '?', as everywhere in the "
     "launcher's Windows-1252 text; the system gives one per surrogate"},
    {"UTF-16LE, a best fit", "S", "A",
     "a character Windows-1252 lacks is '?', as everywhere in the launcher's Windows-1252 text, "
     "never a look-alike that a script would take for the real text"},
    {"UTF-16LE, no-break spaces", "S", "B",
     "the same for U+3000, an ideographic space, which the system gives as a space"},
    {"NUL", "S", "A", "the system's value ends at the NUL; ours keeps every byte of the line"},
    {"comments", "S", ";A",
     "a line starting with ';' is a comment, as a file written by hand means it; the system "
     "reads it as the key ';A', a name we refuse to write"},
    {"keys before any section", "", "K",
     "keys before any section are in none: the launcher names only its own sections, and the "
     "system's reading of them as the section \"\" is no rule a file relies on"},
    {"UTF-8 mark, then keys", "", "K", "the same, after a byte-order mark"},
    {"a key without a name", "S", "",
     "a line without a name before its '=' is no key, as an empty key is never written"},
    {"NUL", "S", "B",
     "the system's key name ends at the NUL; ours keeps the NUL, so the key is no B"},
};

// Where the system's result is not repeatable, compared neither way: the system reads the lone
// last byte of a UTF-16 file, and its writer keeps it, as a whole unit of that byte and whatever
// follows it in memory (from run to run '?', 'S', ...), where ours reads it as '?' and keeps it.
const TKnownDifference UnrepeatableSystemResults[] = {
    {"UTF-16LE, a lone last byte", "S", "B", "the system makes up half a unit"},
};

template <std::size_t Size>
bool IsListed(const TKnownDifference (&List)[Size], const std::string& File, const char* Section,
              const char* Key) {
  for (const TKnownDifference& Known : List) {
    if (File == Known.FFile && std::string_view(Section) == Known.FSection &&
        std::string_view(Key) == Known.FKey) {
      return true;
    }
  }
  return false;
}

// Files made of the pieces the rules look at, in each stored form.
std::vector<TFile> GeneratedFiles(int Count) {
  const char* Pads[] = {"", "", " ", "\t", "\v", "\f", "\x1A", " \t"};
  const char* Ends[] = {"\r\n", "\r\n", "\n", "\r"};
  const char* Values[] = {"1",   "two words", "'q'",  "\"d\"", "'m\"", "''", "x\x1Ay",
                          "a=b", "caf\xE9",   "\x80", "'",     "",     "\"", "[v]"};
  const char* SectionNames[] = {"S", "s", "Storage", "a]b", "T", "a"};
  std::mt19937 Random(20270102);
  const auto Pick = [&Random](const auto& Items) {
    return Items[Random() % (sizeof Items / sizeof Items[0])];
  };
  std::vector<TFile> Files;
  for (int Index = 0; Index < Count; ++Index) {
    std::string Text;
    const int Lines = 1 + static_cast<int>(Random() % 9);
    for (int Line = 0; Line < Lines; ++Line) {
      const std::string Pad = Pick(Pads);
      switch (Random() % 8) {
        case 0:
        case 1:
          Text += Pad + "[" + Pick(Pads) + Pick(SectionNames) + Pick(Pads) + "]" + Pick(Pads);
          break;
        case 2:
          Text += Pad + Pick(Keys) + Pick(Pads);  // a key line without '='
          break;
        case 3:
          Text += Pad + ";" + Pick(Keys) + "=c";
          break;
        case 4:
          Text += Pad;
          break;
        default:
          Text += Pad + Pick(Keys) + Pick(Pads) + "=" + Pick(Pads) + Pick(Values) + Pick(Pads);
          break;
      }
      if (Line + 1 < Lines || Random() % 2 == 0) Text += Pick(Ends);
    }
    const TForm Form = static_cast<TForm>(Random() % 3);
    Files.push_back({"generated " + std::to_string(Index), Stored(Text, Form)});
  }
  return Files;
}

class TProfileAgainstSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FTemp =
        fs::temp_directory_path() / ("profile_system_" + std::to_string(std::random_device()()));
    fs::create_directories(FTemp);
  }
  void TearDown() override {
    std::error_code Ignored;
    fs::remove_all(FTemp, Ignored);
  }

  // A file of its own for each use: the system keeps files it has read in memory, and a file
  // rewritten within the same instant could be taken for the one it holds.
  fs::path Put(std::string_view Bytes) {
    const fs::path Path = FTemp / ("file" + std::to_string(FNextFile++) + ".ini");
    std::ofstream(Path, std::ios::binary) << Bytes;
    return Path;
  }

  fs::path FTemp;
  int FNextFile = 0;
};

std::vector<TFile> AllFiles() {
  std::vector<TFile> Files = ChosenFiles();
  for (TFile& File : GeneratedFiles(400)) Files.push_back(std::move(File));
  return Files;
}

// The names read from a file: all of the cases' names, and those of its listed differences.
std::vector<std::pair<std::string, std::string>> NamesToRead(const std::string& File) {
  std::vector<std::pair<std::string, std::string>> Names;
  for (const char* Section : Sections) {
    for (const char* Key : Keys) Names.emplace_back(Section, Key);
  }
  for (const TKnownDifference& Known : KnownDifferences) {
    const std::pair<std::string, std::string> Name(Known.FSection, Known.FKey);
    if (File == Known.FFile && std::find(Names.begin(), Names.end(), Name) == Names.end()) {
      Names.push_back(Name);
    }
  }
  return Names;
}

TEST_F(TProfileAgainstSystemTest, ReadsWhatTheSystemReads) {
  int Differences = 0;
  for (const TFile& File : AllFiles()) {
    const fs::path Path = Put(File.FBytes);
    TIniFileStore Store(Path);
    for (const auto& [Section, Key] : NamesToRead(File.FName)) {
      const std::optional<std::string> System = SystemRead(Path, Section.c_str(), Key.c_str());
      const std::optional<std::string> Ours = support::ReadProfileValue(File.FBytes, Section, Key);
      EXPECT_EQ(Store.ReadString(Section, Key), Ours) << File.FName;
      if (IsListed(UnrepeatableSystemResults, File.FName, Section.c_str(), Key.c_str())) continue;
      if (IsListed(KnownDifferences, File.FName, Section.c_str(), Key.c_str())) {
        // Listed differences still are differences, or the list is out of date.
        EXPECT_NE(Ours, System) << File.FName << " [" << Section << "] " << Key;
        continue;
      }
      if (Ours != System && ++Differences <= 20) {
        ADD_FAILURE() << File.FName << " '" << Escaped(File.FBytes) << "' [" << Section << "] "
                      << Key << ": ours " << Printed(Ours) << ", the system's " << Printed(System);
      }
    }
  }
  EXPECT_EQ(Differences, 0);
}

TEST_F(TProfileAgainstSystemTest, AfterTheSameWriteTheSystemReadsTheSame) {
  // A section named with ']' cannot be written.
  const char* WrittenSections[] = {"S", "Storage", "a", "T"};
  const char* Values[] = {"v", "caf\xE9 \x80", "two words", "x\x1Ay", "'q'"};
  int Differences = 0;
  std::size_t Index = 0;
  for (const TFile& File : AllFiles()) {
    ++Index;
    const char* Section = WrittenSections[Index % std::size(WrittenSections)];
    const char* Key = Keys[(Index / 5) % std::size(Keys)];
    const char* Value = Values[Index % std::size(Values)];
    ASSERT_TRUE(support::CanStoreInProfile(Section, Key, Value));
    const fs::path ByTheSystem = Put(File.FBytes);
    ASSERT_TRUE(WritePrivateProfileStringA(Section, Key, Value, ByTheSystem.string().c_str()));
    const fs::path ByUs = Put(support::WriteProfileValue(File.FBytes, Section, Key, Value));
    for (const char* ReadSection : Sections) {
      for (const char* ReadKey : Keys) {
        if (IsListed(KnownDifferences, File.FName, ReadSection, ReadKey) ||
            IsListed(UnrepeatableSystemResults, File.FName, ReadSection, ReadKey)) {
          continue;
        }
        const std::optional<std::string> System = SystemRead(ByTheSystem, ReadSection, ReadKey);
        const std::optional<std::string> Ours = SystemRead(ByUs, ReadSection, ReadKey);
        if (Ours != System && ++Differences <= 20) {
          ADD_FAILURE() << File.FName << " '" << Escaped(File.FBytes) << "' after [" << Section
                        << "] " << Key << "='" << Escaped(Value) << "': [" << ReadSection << "] "
                        << ReadKey << " reads " << Printed(Ours) << " from ours, "
                        << Printed(System) << " from the system's";
        }
      }
    }
  }
  EXPECT_EQ(Differences, 0);
}

}  // namespace
}  // namespace launcher::backends::posix
