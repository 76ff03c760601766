#include "support/compound_reader.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/posix/posix_file_system.h"
#include "support/compound_file.h"

namespace launcher::support {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<std::uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

// Raw container bytes, for layouts the writer would never make.
class TRawContainer {
 public:
  // Writes the low byte first. The conversion to unsigned keeps the two's complement pattern, so
  // -9 goes out as F7 FF FF FF.
  TRawContainer& Integer(std::int32_t Value) {
    const auto Bits = static_cast<std::uint32_t>(Value);
    for (int Shift = 0; Shift < 32; Shift += 8) FBytes.push_back(static_cast<char>(Bits >> Shift));
    return *this;
  }
  TRawContainer& Text(const std::string& Value) {
    FBytes += Value;
    return *this;
  }
  // Takes both lengths from the strings themselves, so the entry is well-formed. Faulty entries
  // are built from Integer and Text, which do not compare a number with what follows it.
  TRawContainer& Entry(const std::string& Name, const std::string& Data) {
    return Integer(static_cast<std::int32_t>(Name.size()))
        .Text(Name)
        .Integer(static_cast<std::int32_t>(Data.size()))
        .Text(Data);
  }
  const std::string& Get() const { return FBytes; }

 private:
  std::string FBytes;
};

// A temporary folder as drive D:, the current directory its root.
class TCompoundReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template = (fs::temp_directory_path() / "compound_XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FRoot = Template;
    backends::posix::TDriveTable Drives;
    Drives.Add('D', FRoot, backends::posix::TDriveKind::CdRom);
    FFiles = std::make_unique<backends::posix::TPosixFileSystem>(Drives, "D:\\");
  }
  void TearDown() override {
    std::error_code Ignored;
    fs::remove_all(FRoot, Ignored);
  }

  void WriteContainer(const std::string& Bytes, const std::string& Name = "pics.dat") {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before a reader opens it. A second call in the same test replaces the container.
    std::ofstream(FRoot / Name, std::ios::binary) << Bytes;
  }
  void WriteContainer(const std::vector<TCompoundEntry>& Entries) {
    std::ofstream Out(FRoot / "pics.dat", std::ios::binary);
    WriteCompoundFile(Out, Entries);
  }

  // The constructor does the lookup, so this throws when the container cannot be opened or the
  // entry is not found.
  TCompoundReaderStream Open(const std::string& Entry) {
    return TCompoundReaderStream(*FFiles, "D:\\pics.dat", Entry);
  }

  // Cuts the text to the number of bytes that Read returned, so a short read shows as a shorter
  // text and not as trailing zeros. Count also sizes the buffer and must not be negative.
  std::string ReadText(TCompoundReaderStream& Stream, std::int32_t Count) {
    std::string Text(static_cast<std::size_t>(Count), '\0');
    Text.resize(static_cast<std::size_t>(Stream.Read(Text.data(), Count)));
    return Text;
  }

  // The message of the not-found error, or "" when the entry is found.
  std::string NotFoundMessage(const std::string& Entry) {
    try {
      Open(Entry);
    } catch (const EFileInCompoundFileNotFound& Error) {
      return Error.what();
    }
    return "";
  }

  // Returns the entries ahead of any fault. Fault is set by each listing: empty after a walk that
  // reached the end of the file, otherwise the reason for stopping.
  std::vector<TCompoundEntryInfo> List(std::string& Fault) {
    const auto File = FFiles->OpenRead("D:\\pics.dat");
    return ListCompoundEntries(*File, Fault);
  }

  fs::path FRoot;
  std::unique_ptr<backends::posix::TPosixFileSystem> FFiles;
};

TEST(CompoundFileWriterTest, WritesTheLayoutByteForByte) {
  std::ostringstream Out;
  const std::vector<TCompoundEntry> Entries = {{"ab", {1, 2, 3}}, {"", {}}, {"\xE9", {0xFF}}};
  WriteCompoundFile(Out, Entries);
  // The s suffix keeps the zero bytes; without it the string would end at the first of them.
  const std::string Expected =
      "\x02\0\0\0ab\x03\0\0\0\x01\x02\x03"
      "\0\0\0\0\0\0\0\0"
      "\x01\0\0\0\xE9\x01\0\0\0\xFF"s;
  EXPECT_EQ(Out.str(), Expected);
  // 4 bytes of name length, 2 of name, 4 of data size and 3 of data make 13.
  EXPECT_EQ(CompoundEntryBytes(2, 3), 13);
}

TEST_F(TCompoundReaderTest, ListsEveryEntryWithItsOffsetAndSize) {
  WriteContainer({{"logo.jpg", Bytes("JPEG")}, {"", {}}, {"sub\\a.bmp", Bytes("BM")}});
  // Starts out non-empty, so the check below passes only if a walk without faults clears it.
  std::string Fault = "unset";
  const auto Entries = List(Fault);
  EXPECT_EQ(Fault, "");
  ASSERT_EQ(Entries.size(), 3u);
  EXPECT_EQ(Entries[0].Name, "logo.jpg");
  // The first data begins at 4 + 8 + 4 = 16 and ends at 20. The nameless entry then has its data
  // offset at 20 + 4 + 0 + 4 = 28, and the third at 28 + 4 + 9 + 4 = 45.
  EXPECT_EQ(Entries[0].DataOffset, 16);
  EXPECT_EQ(Entries[0].DataSize, 4);
  EXPECT_EQ(Entries[1].Name, "");
  EXPECT_EQ(Entries[1].DataOffset, 28);
  EXPECT_EQ(Entries[1].DataSize, 0);
  EXPECT_EQ(Entries[2].Name, "sub\\a.bmp");
  EXPECT_EQ(Entries[2].DataOffset, 45);
  EXPECT_EQ(Entries[2].DataSize, 2);
}

TEST_F(TCompoundReaderTest, FindsTheFirstEntryOfANameWithoutRegardToCase) {
  WriteContainer({{"", Bytes("nameless")},
                  {"logo.jpg", Bytes("first logo")},
                  {"LOGO.JPG", Bytes("second")},
                  {"Caf\xE9.bmp", Bytes("cafe")}});
  // Two entries match this spelling, and the first in file order wins: its data has 10 bytes, that
  // of the other one 6.
  auto Stream = Open("LOGO.jpg");
  EXPECT_EQ(Stream.Position(), 0);
  EXPECT_EQ(Stream.Size(), 10);
  EXPECT_EQ(ReadText(Stream, 100), "first logo");
  EXPECT_EQ(Stream.Position(), 10);

  auto Cafe = Open("CAF\xE9.BMP");  // only ASCII letters fold
  EXPECT_EQ(ReadText(Cafe, 4), "cafe");
  // The bytes 0xE9 and 0xC9 are the two cases of one accented letter in Latin-1, but here they are
  // simply different bytes.
  EXPECT_NE(NotFoundMessage("CAF\xC9.BMP"), "");

  // An empty name is skipped like any other, and found when asked for.
  auto Nameless = Open("");
  EXPECT_EQ(ReadText(Nameless, 100), "nameless");
}

TEST_F(TCompoundReaderTest, SeeksAndReadsOnlyWithinTheEntry) {
  WriteContainer({{"before", Bytes("xxxx")},
                  {"data", Bytes("0123456789ABCDEFGHIJ")},
                  {"after", Bytes("yyyy")}});
  auto Stream = Open("data");
  ASSERT_EQ(Stream.Size(), 20);

  struct TCase {
    std::int32_t Offset;
    int Origin;
    std::int32_t Result;  // -1: refused, position stays at 5
  };
  // An unknown origin counts from the beginning.
  const TCase Cases[] = {
      {0, 0, 0},  {20, 0, 20}, {21, 0, -1},  {-1, 0, -1}, {3, 1, 8},
      {-5, 1, 0}, {-6, 1, -1}, {15, 1, 20},  {16, 1, -1}, {0, 2, 20},
      {1, 2, -1}, {-20, 2, 0}, {-21, 2, -1}, {7, 9, 7},   {7, -1, 7},
  };
  // Each case starts from 5: 3 from the current position gives 8, while -6 would lead to -1 and is
  // refused. Position 20, just after the last byte, is allowed, and 21 is not.
  for (const TCase& Case : Cases) {
    ASSERT_EQ(Stream.Seek(5, 0), 5);
    EXPECT_EQ(Stream.Seek(Case.Offset, Case.Origin), Case.Result)
        << Case.Offset << " from " << Case.Origin;
    EXPECT_EQ(Stream.Position(), Case.Result < 0 ? 5 : Case.Result)
        << Case.Offset << " from " << Case.Origin;
  }

  ASSERT_EQ(Stream.Seek(-10, 2), 10);
  EXPECT_EQ(ReadText(Stream, 100), "ABCDEFGHIJ");  // never into the next entry
  EXPECT_EQ(ReadText(Stream, 100), "");
  ASSERT_EQ(Stream.Seek(2, 0), 2);
  EXPECT_EQ(ReadText(Stream, 3), "234");
  EXPECT_EQ(ReadText(Stream, 0), "");
  // With a negative count nothing is read, so the null buffer is not touched and the position
  // stays at 5, where reading "234" left it.
  EXPECT_EQ(Stream.Read(nullptr, -4), 0);
  EXPECT_EQ(Stream.Position(), 5);

  // Called at position 5, it still returns the entry from its first byte, and it leaves the
  // position at the end.
  const std::vector<std::uint8_t> All = Stream.ReadAll();
  EXPECT_EQ(std::string(All.begin(), All.end()), "0123456789ABCDEFGHIJ");
  EXPECT_EQ(Stream.Position(), 20);
}

TEST_F(TCompoundReaderTest, AnEmptyEntryHasNoBytes) {
  WriteContainer({{"empty", {}}, {"next", Bytes("n")}});
  auto Stream = Open("EMPTY");
  EXPECT_EQ(Stream.Size(), 0);
  char Byte = 0;
  EXPECT_EQ(Stream.Read(&Byte, 1), 0);
  // In an empty entry 0 is both the beginning and the end, so it can be reached from either
  // origin, while 1 is already outside.
  EXPECT_EQ(Stream.Seek(0, 0), 0);
  EXPECT_EQ(Stream.Seek(1, 0), -1);
  EXPECT_EQ(Stream.Seek(0, 2), 0);
  EXPECT_TRUE(Stream.ReadAll().empty());
}

TEST_F(TCompoundReaderTest, WritingIsRefused) {
  WriteContainer({{"a", Bytes("abc")}});
  auto Stream = Open("a");
  try {
    Stream.Write("x", 1);
    ADD_FAILURE();
  } catch (const ECompoundFileWriteNotSupported& Error) {
    EXPECT_STREQ(Error.what(), "TCompoundReaderStream does not supporting writing");
  }
  // The refused write has not moved the position, so the read still starts at the first byte.
  EXPECT_EQ(ReadText(Stream, 10), "abc");
}

TEST_F(TCompoundReaderTest, AMissingEntryNamesTheEntryAndTheContainer) {
  WriteContainer({{"logo.jpg", Bytes("JPEG")}});
  EXPECT_EQ(NotFoundMessage("back.bmp"),
            "File \"back.bmp\" could not be found in \"D:\\pics.dat\"");
  // An empty container is well-formed and holds nothing.
  WriteContainer(std::string());
  EXPECT_EQ(NotFoundMessage("logo.jpg"),
            "File \"logo.jpg\" could not be found in \"D:\\pics.dat\"");
  // The container's own open error is the platform's.
  try {
    // The name is relative to the current directory, the root of D:, and the message repeats it as
    // it was given and not as a full path.
    TCompoundReaderStream(*FFiles, "missing.dat", "logo.jpg");
    ADD_FAILURE();
  } catch (const platform::EFileError& Error) {
    EXPECT_STREQ(Error.what(), "Cannot open file \"missing.dat\"");
  }
}

// Each container is malformed before or at the entry "want": the walk stops there, without
// looping or reading on, and the reader reports the entry as not found.
TEST_F(TCompoundReaderTest, AMalformedContainerEndsTheWalk) {
  // EntriesBefore counts the sound entries ahead of the faulty one, which is itself not listed.
  struct TCase {
    const char* What;
    std::string Bytes;
    std::size_t EntriesBefore;
    std::string Fault;
  };
  // In the first case "a" takes 4 + 1 + 4 + 1 = 10 bytes, and the header of "b" runs from 10 to
  // 19. Adding its size of -9 would lead back to 10, so a walk that accepted it would never end.
  const TCase Cases[] = {
      {"a size pointing back at its own entry",
       TRawContainer().Entry("a", "1").Integer(1).Text("b").Integer(-9).Entry("want", "x").Get(), 1,
       "the entry at offset 10 has a negative data size (-9)"},
      {"a negative size", TRawContainer().Integer(1).Text("b").Integer(-1).Entry("want", "x").Get(),
       0, "the entry at offset 0 has a negative data size (-1)"},
      {"data past the end of the file",
       TRawContainer().Entry("a", "").Integer(4).Text("want").Integer(6).Text("12345").Get(), 1,
       "the entry at offset 9 has data of 6 bytes that runs past the end of the file"},
      {"a name past the end of the file",
       TRawContainer().Integer(1000).Text("want").Integer(1).Text("x").Get(), 0,
       "the entry at offset 0 has a name of 1000 bytes that runs past the end of the file"},
      {"a name length as large as can be", TRawContainer().Integer(2147483647).Text("want").Get(),
       0,
       "the entry at offset 0 has a name of 2147483647 bytes that runs past the end of the file"},
      {"a cut name length", TRawContainer().Entry("a", "1").Text("\x04").Get(), 1,
       "the entry at offset 10 is cut short by the end of the file"},
      {"a cut data size", TRawContainer().Integer(4).Text("want").Text("\x01\0").Get(), 0,
       "the entry at offset 0 is cut short by the end of the file"},
  };
  for (const TCase& Case : Cases) {
    WriteContainer(Case.Bytes);
    // The reader's message is the same for each fault; the reason can be had only from the listing
    // below.
    EXPECT_EQ(NotFoundMessage("want"), "File \"want\" could not be found in \"D:\\pics.dat\"")
        << Case.What;
    std::string Fault;
    EXPECT_EQ(List(Fault).size(), Case.EntriesBefore) << Case.What;
    EXPECT_EQ(Fault, Case.Fault) << Case.What;
  }
}

// A walk reads its headers through a buffer: entries whose headers straddle its edges, names
// longer than it and the data right after each entry still read as written.
TEST_F(TCompoundReaderTest, HeadersAcrossTheWalksBufferReadAsWritten) {
  const std::string LongName(70000, 'n');
  // "first" takes 4 + 5 + 4 + 65530 = 65543 bytes, so the header of "second" begins there. The
  // entry with the 70000-byte name follows at 65559.
  WriteContainer(TRawContainer()
                     .Entry("first", std::string(65530, 'f'))
                     .Entry("second", "22")
                     .Entry(LongName, "long")
                     .Entry("last", "end")
                     .Get());
  for (const auto& [Name, Data] : std::vector<std::pair<std::string, std::string>>{
           {"second", "22"}, {LongName, "long"}, {"last", "end"}}) {
    auto Stream = Open(Name);
    EXPECT_EQ(ReadText(Stream, 10), Data) << Name.substr(0, 10);
  }
  std::string Fault;
  EXPECT_EQ(List(Fault).size(), 4u);
  EXPECT_EQ(Fault, "");
}

// A real container holds tens of entries: a walk stops after a million, so gigabytes of empty
// entries cost a moment, not minutes.
TEST_F(TCompoundReaderTest, AWalkGoesOverAMillionEntriesAtMost) {
  const std::string Empty = TRawContainer().Integer(0).Integer(0).Get();
  std::string Bytes;
  Bytes.reserve(Empty.size() * MaxCompoundEntries + 32);
  // These 999999 empty entries of 8 bytes make "last" the millionth, which is still reached, and
  // "beyond" one too many. It begins at 7999992 + 13 = 8000005, the offset named in the fault.
  for (std::int64_t I = 0; I + 1 < MaxCompoundEntries; ++I) Bytes += Empty;
  WriteContainer(Bytes + TRawContainer().Entry("last", "x").Entry("beyond", "y").Get());
  auto Last = Open("last");
  EXPECT_EQ(ReadText(Last, 10), "x");
  EXPECT_EQ(NotFoundMessage("beyond"), "File \"beyond\" could not be found in \"D:\\pics.dat\"");
  std::string Fault;
  EXPECT_EQ(List(Fault).size(), static_cast<std::size_t>(MaxCompoundEntries));
  EXPECT_EQ(Fault,
            "the entry at offset 8000005 is one more than the 1000000 entries that a container "
            "may hold");
}

TEST_F(TCompoundReaderTest, NegativeNameLengthsMeanNoName) {
  // The -5 counts as a length of 0: no name bytes are skipped and the data size follows at once.
  // Unlike a negative data size it does not end the walk, so "b" is still found.
  WriteContainer(TRawContainer().Integer(-5).Integer(2).Text("no").Entry("b", "yes").Get());
  auto Nameless = Open("");
  EXPECT_EQ(ReadText(Nameless, 10), "no");
  auto Named = Open("B");
  EXPECT_EQ(ReadText(Named, 10), "yes");
}

TEST_F(TCompoundReaderTest, ReadAllRefusesEntriesAboveTheLimit) {
  const std::int32_t Big = TCompoundReaderStream::MaxReadAllSize + 1;
  WriteContainer(TRawContainer().Entry("small", "s").Integer(7).Text("big.bin").Integer(Big).Get());
  // Only the header has been written so far, and growing the file supplies the data as zeros.
  // Without them the data would run past the end of the file and the entry would not be found.
  fs::resize_file(FRoot / "pics.dat",
                  fs::file_size(FRoot / "pics.dat") + static_cast<std::uintmax_t>(Big));  // sparse
  auto Stream = Open("big.bin");
  // The limit concerns ReadAll alone: a larger entry can still be opened and positioned in.
  EXPECT_EQ(Stream.Size(), Big);
  EXPECT_EQ(Stream.Seek(0, 2), Big);
  try {
    Stream.ReadAll();
    ADD_FAILURE();
  } catch (const platform::EFileError& Error) {
    EXPECT_STREQ(Error.what(), "File too large: \"D:\\pics.dat:big.bin\"");
  }
}

// Offsets are signed 32-bit: data may end exactly at 2147483647 bytes and nothing may lie past.
TEST_F(TCompoundReaderTest, AContainerEndsAt2147483647Bytes) {
  const std::int64_t Limit = MaxCompoundFileSize;
  const fs::path Path = FRoot / "pics.dat";
  // "a" fills the container to the limit; nine bytes more hold a header of zeros.
  WriteContainer(TRawContainer().Entry("a", "").Get());
  {
    // Opening for reading as well as writing keeps the existing bytes, where writing alone would
    // empty the file. The inner block closes the stream before the file is resized.
    std::fstream Patch(Path, std::ios::binary | std::ios::in | std::ios::out);
    // The data size of "a" lies at offset 5, after four bytes of name length and one of name.
    Patch.seekp(5);
    // The header of "a" takes 9 bytes, so this size makes the data end exactly at the limit.
    const std::int32_t Size = static_cast<std::int32_t>(Limit - 9);
    for (int Shift = 0; Shift < 32; Shift += 8) Patch.put(static_cast<char>(Size >> Shift));
  }
  fs::resize_file(Path, static_cast<std::uintmax_t>(Limit) + 9);

  auto Stream = Open("A");
  EXPECT_EQ(Stream.Size(), Limit - 9);
  EXPECT_EQ(Stream.Seek(0, 2), Limit - 9);
  EXPECT_EQ(Stream.Seek(1, 2), -1);
  EXPECT_NE(NotFoundMessage("b"), "");
  std::string Fault;
  // The zeros after "a" could pass for an empty entry, but they begin at the limit itself, so the
  // walk ends there.
  EXPECT_EQ(List(Fault).size(), 1u);
  EXPECT_EQ(Fault,
            "the entry at offset 2147483647 lies past the 2147483647 bytes that a container can "
            "hold");

  // Data that would end one byte past the limit.
  {
    std::fstream Patch(Path, std::ios::binary | std::ios::in | std::ios::out);
    Patch.seekp(5);
    // 9 + 2147483639 = 2147483648, one byte too many. The file is 9 bytes longer than the limit
    // and does contain that byte, so it is the limit and not the end of the file that rejects the
    // entry.
    const std::int32_t Size = static_cast<std::int32_t>(Limit - 8);
    for (int Shift = 0; Shift < 32; Shift += 8) Patch.put(static_cast<char>(Size >> Shift));
  }
  EXPECT_NE(NotFoundMessage("a"), "");
  EXPECT_TRUE(List(Fault).empty());
  EXPECT_EQ(Fault,
            "the entry at offset 0 has data that runs past the 2147483647 bytes that a container "
            "can hold");
}

}  // namespace
}  // namespace launcher::support
