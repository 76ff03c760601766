/*
 * Checks ReadLnkShortcut against shortcut files built in memory and written to a temp folder. The
 * fixture's Read chains LnkFile, Write and the reader for well-formed shortcuts; tests of damaged
 * input change the bytes first and pass the written path to the reader themselves. The result has
 * two levels that the tests keep apart: an empty optional when the file is refused, and a shortcut
 * with empty strings when the file is valid but lacks those parts. The last tests turn to what the
 * path names and how large the file is.
 */
#include "backends/posix/lnk_shortcut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "backends/posix/lnk_builder.h"

namespace launcher::backends::posix {
namespace {

namespace fs = std::filesystem;
using launcher::testing::LnkFile;
using launcher::testing::TLnkFields;

// A fresh temp folder for the shortcut files, removed afterwards.
class TLnkShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template = (fs::temp_directory_path() / "lnk_XXXXXX").string();
    // mkdtemp replaces the X's inside Template itself, so it needs a writable buffer, and FTemp
    // may take the path only after the call has succeeded.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FTemp = Template;
  }
  void TearDown() override {
    std::error_code Error;
    // The overload with an error code does not throw, so a failed cleanup cannot fail a test.
    fs::remove_all(FTemp, Error);
  }

  // Name is replaced if it already exists, which lets the loops below reuse one name.
  fs::path Write(const std::string& Name, std::string_view Bytes) {
    const fs::path Path = FTemp / Name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // reader opens the path. Inserting a string_view writes its full length, so zero bytes inside
    // the shortcut survive.
    std::ofstream(Path, std::ios::binary) << Bytes;
    return Path;
  }

  std::optional<platform::TShortcut> Read(const TLnkFields& Fields) {
    return ReadLnkShortcut(Write("app.lnk", LnkFile(Fields)));
  }

  // Empty until SetUp has run; files have to be created below it for TearDown to remove them.
  fs::path FTemp;
};

// Text as the core holds it: Windows-1252 bytes.
constexpr std::string_view Cafe = "Caf\xE9 \x80";  // "Café €": € lies where Latin-1 has none

TEST_F(TLnkShortcutTest, ReadsTargetArgumentsAndWorkingFolderInBothEncodings) {
  // The euro sign tells the encodings apart: the builder writes byte 0x80 as 0x20AC in a UTF-16
  // string and as 0x80 in an ANSI one, and both must come back as 0x80. The target is stored as
  // single bytes either way.
  const std::string Folder = "C:\\Programme\\" + std::string(Cafe);
  for (const bool Unicode : {true, false}) {
    SCOPED_TRACE(Unicode ? "Unicode" : "ANSI");
    // Every string is present, so a string read from the wrong place shows.
    const auto Shortcut = Read({.Target = Folder + "\\app.exe",
                                .Description = "Startet " + std::string(Cafe),
                                .RelativePath = "..\\..\\Programme\\app.exe",
                                .WorkingDirectory = Folder,
                                .Arguments = "/s \"D:\\Daten \xE9\"",
                                .Unicode = Unicode});
    // ASSERT leaves the test here, so the lines below never dereference an empty optional.
    ASSERT_TRUE(Shortcut.has_value());
    EXPECT_EQ(Shortcut->Target, Folder + "\\app.exe");
    EXPECT_EQ(Shortcut->Arguments, "/s \"D:\\Daten \xE9\"");
    EXPECT_EQ(Shortcut->WorkingDirectory, Folder);
  }
}

TEST_F(TLnkShortcutTest, StringsTheShortcutLacksAreEmpty) {
  struct TCase {
    const char* Name;
    TLnkFields Fields;
  };
  // An absent string has its flag clear and takes no bytes; a zero-length one has its flag set and
  // stores a count of 0. The reader must report both as "", and must still step over the two count
  // bytes.
  const TCase Cases[] = {
      {"absent", {.Target = "C:\\app.exe"}},
      {"zero length", {.Target = "C:\\app.exe", .WorkingDirectory = "", .Arguments = ""}},
      {"zero length ANSI",
       {.Target = "C:\\app.exe", .WorkingDirectory = "", .Arguments = "", .Unicode = false}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const auto Shortcut = Read(Case.Fields);
    ASSERT_TRUE(Shortcut.has_value());
    EXPECT_EQ(Shortcut->Target, "C:\\app.exe");
    EXPECT_EQ(Shortcut->Arguments, "");
    EXPECT_EQ(Shortcut->WorkingDirectory, "");
  }
}

TEST_F(TLnkShortcutTest, TargetOnANetworkShare) {
  // The builder splits this into the share "\\server\share" and the suffix "tools\app.exe",
  // dropping the backslash between them, so the reader has to put it back.
  const auto Shortcut = Read({.Target = "\\\\server\\share\\tools\\app.exe", .Arguments = "-x"});
  ASSERT_TRUE(Shortcut.has_value());
  EXPECT_EQ(Shortcut->Target, "\\\\server\\share\\tools\\app.exe");
  EXPECT_EQ(Shortcut->Arguments, "-x");
}

TEST_F(TLnkShortcutTest, ShortcutWithoutLinkInformationHasNoTarget) {
  // With no target the link information flag stays clear and the strings start right after the
  // 0x4C-byte header. The relative path is given to show that it does not stand in for the target.
  const auto Shortcut =
      Read({.RelativePath = "..\\app.exe", .WorkingDirectory = "C:\\", .Arguments = "-x"});
  ASSERT_TRUE(Shortcut.has_value());
  EXPECT_EQ(Shortcut->Target, "");
  EXPECT_EQ(Shortcut->Arguments, "-x");
  EXPECT_EQ(Shortcut->WorkingDirectory, "C:\\");
}

TEST_F(TLnkShortcutTest, ContentThatIsNoShortcutGivesNothing) {
  const std::string Valid =
      LnkFile({.Target = "C:\\Apps\\app.exe", .WorkingDirectory = "C:\\Apps", .Arguments = "-x"});
  std::string Noise;
  std::uint32_t Seed = 12345;
  for (int I = 0; I < 4096; ++I) {
    // Unsigned arithmetic wraps, and the fixed seed makes the noise the same on every run.
    Seed = Seed * 1103515245u + 12345u;
    Noise.push_back(static_cast<char>(Seed >> 24));
  }
  std::string WrongClass = Valid;
  // Byte 4 is the lowest byte of the class identifier, 0x01 in a valid file.
  WrongClass[4] = '\x02';
  std::string WrongHeaderSize = Valid;
  WrongHeaderSize[0] = '\x4D';

  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // The cuts leave the flags promising more than the file holds. Valid is 168 bytes: dropping 8
  // removes the 4-byte end block and the 4 bytes of "-x" in UTF-16, while its count still says 2.
  const TCase Cases[] = {
      {"empty", ""},
      {"noise", Noise},
      {"text", "[InternetShortcut]\r\nURL=http://example.com/\r\n"},
      {"wrong class", WrongClass},
      {"wrong header size", WrongHeaderSize},
      {"half a header", Valid.substr(0, 40)},
      {"header only", Valid.substr(0, 0x4C)},
      {"cut in the link information", Valid.substr(0, 0x4C + 20)},
      {"cut in the strings", Valid.substr(0, Valid.size() - 8)},
  };
  for (const auto& Case : Cases) {
    EXPECT_FALSE(ReadLnkShortcut(Write("bad.lnk", Case.Bytes)).has_value()) << Case.Name;
  }
}

// The little-endian Value over the four bytes at Offset.
std::string WithU32(std::string Bytes, std::size_t Offset, std::uint32_t Value) {
  // Bytes is a copy, so the caller's shortcut stays intact for the next case. Offset + 4 must not
  // exceed its size.
  for (std::size_t I = 0; I < 4; ++I) {
    Bytes[Offset + I] = static_cast<char>((Value >> (8 * I)) & 0xFF);
  }
  return Bytes;
}

TEST_F(TLnkShortcutTest, LinkInformationThatPointsAstrayGivesNothing) {
  // The link information follows the 0x4C-byte header; its volume entry follows its own
  // 0x1C-byte header. Both shortcuts end in the suffix string of the link information, then
  // the arguments and the end block, so a string read past its block still finds zeros.
  constexpr std::size_t Info = 0x4C;
  constexpr std::size_t Volume = Info + 0x1C;
  const std::string Local = LnkFile({.Target = "C:\\Apps\\app.exe", .Arguments = "-x"});
  const std::string Network = LnkFile({.Target = "\\\\server\\share\\app.exe", .Arguments = "-x"});
  const auto InfoSize = [](const std::string& Bytes) {
    // Two bytes are enough for these small blocks. The step through unsigned char keeps a byte of
    // 0x80 or more from being sign-extended.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(Bytes[Info])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(Bytes[Info + 1])) << 8;
  };
  // 66 here: 28 for the header, 21 for the volume entry, 16 for the path with its terminator and 1
  // for the empty suffix.
  const std::uint32_t LocalSize = InfoSize(Local);
  const std::size_t NetworkLink = Info + 0x1C;
  const std::uint32_t NetworkLinkSize = static_cast<unsigned char>(Network[NetworkLink]);
  // Both unchanged shortcuts must be readable; otherwise the refusals below would prove nothing
  // about the changed field.
  ASSERT_TRUE(ReadLnkShortcut(Write("local.lnk", Local)).has_value());
  ASSERT_TRUE(ReadLnkShortcut(Write("network.lnk", Network)).has_value());

  std::string SuffixUnended = Local;
  // The block's last byte is the terminator of the empty suffix.
  SuffixUnended[Info + LocalSize - 1] = 'x';
  std::string NetNameUnended = Network;
  // The share name ends the network link, so its terminator is the link's last byte: 20 + 14 + 1 =
  // 35 bytes, index 34.
  NetNameUnended[NetworkLink + NetworkLinkSize - 1] = 'x';
  // Flags 0x03 announce an ID list before the link information. The bytes 00 01 give it a size of
  // 256, with nothing behind them; the explicit length 2 is needed because the literal starts with
  // a zero byte.
  std::string IdListPastEnd =
      WithU32(Local.substr(0, Info), 0x14, 0x03) + std::string("\x00\x01", 2);

  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // Each case breaks one relation between a size or offset and the block around it, often by the
  // smallest step. With LocalSize 66, a base path offset of 66 is the first byte outside the
  // block, and a volume at 62 has 4 bytes left for its 16-byte header. A label offset of 0x14
  // makes the reader take a UTF-16 label offset from the next field, so that case changes two
  // values.
  const TCase Cases[] = {
      {"size far past the file", WithU32(Local, Info, 0x7FFFFFFF)},
      {"size one past the file",
       WithU32(Local, Info, static_cast<std::uint32_t>(Local.size() - Info + 1))},
      {"size below its header", WithU32(Local, Info, 0x1B)},
      {"header size between the two forms", WithU32(Local, Info + 0x04, 0x20)},
      {"header size past the block", WithU32(Local, Info + 0x04, LocalSize + 4)},
      {"base path offset past the block", WithU32(Local, Info + 0x10, LocalSize)},
      {"base path offset in the header", WithU32(Local, Info + 0x10, 0x08)},
      {"suffix offset past the block", WithU32(Local, Info + 0x18, 0xFFFFFFFF)},
      {"suffix without its end in the block", SuffixUnended},
      {"volume starting near the block's end", WithU32(Local, Info + 0x0C, LocalSize - 4)},
      {"volume size past the block", WithU32(Local, Volume, LocalSize)},
      {"volume size below its header", WithU32(Local, Volume, 0x0F)},
      {"volume label past the volume", WithU32(Local, Volume + 0x0C, 0x40)},
      {"UTF-16 volume label past the volume",
       WithU32(WithU32(Local, Volume + 0x0C, 0x14), Volume + 0x10, 0x40)},
      {"volume flag without a volume", WithU32(Local, Info + 0x0C, 0)},
      {"network offset past the block", WithU32(Local, Info + 0x14, 0x7FFFFFFF)},
      {"network link size past the block", WithU32(Network, NetworkLink, 0x7FFFFFFF)},
      {"network link size below its header", WithU32(Network, NetworkLink, 0x13)},
      {"share name offset in the link's header", WithU32(Network, NetworkLink + 0x08, 0x13)},
      {"share name without its end in the link", NetNameUnended},
      {"device flag without a device name", WithU32(Network, NetworkLink + 0x04, 0x1)},
      {"ID list past the file", IdListPastEnd},
  };
  for (const auto& Case : Cases) {
    EXPECT_FALSE(ReadLnkShortcut(Write("bad.lnk", Case.Bytes)).has_value()) << Case.Name;
  }
}

TEST_F(TLnkShortcutTest, WhatIsNoRegularFileGivesNothing) {
  const fs::path Shortcut = Write("app.lnk", LnkFile({.Target = "C:\\app.exe"}));
  fs::create_directories(FTemp / "folder.lnk");
  fs::create_symlink(Shortcut, FTemp / "link.lnk");
  // A symbolic link can be created without its target, so this one leads nowhere.
  fs::create_symlink(FTemp / "missing.lnk", FTemp / "dangling.lnk");

  EXPECT_TRUE(ReadLnkShortcut(FTemp / "link.lnk").has_value());  // a link to a file is read
  EXPECT_FALSE(ReadLnkShortcut(FTemp / "folder.lnk").has_value());
  EXPECT_FALSE(ReadLnkShortcut(FTemp / "missing.lnk").has_value());
  EXPECT_FALSE(ReadLnkShortcut(FTemp / "dangling.lnk").has_value());
  EXPECT_FALSE(ReadLnkShortcut("/dev/zero").has_value());  // endless, never read
}

TEST_F(TLnkShortcutTest, FifoGivesNothingWithoutWaitingForAWriter) {
  const fs::path Fifo = FTemp / "fifo.lnk";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, so the read runs on its own thread and
  // the test can time it out.
  auto Result = std::async(std::launch::async, [&] { return ReadLnkShortcut(Fifo); });
  if (Result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // The reader is stuck waiting for a writer: be that writer, so the test ends.
    ::close(::open(Fifo.c_str(), O_WRONLY));
    // FAIL returns from the test, and the future's destructor then waits for the thread; the
    // reader must have been released by now.
    FAIL() << "the reader blocked on a FIFO";
  }
  EXPECT_FALSE(Result.get().has_value());
}

TEST_F(TLnkShortcutTest, FilesAboveOneMebibyteAreRefused) {
  std::string Bytes = LnkFile({.Target = "C:\\app.exe"});
  // The limit is inclusive: exactly MaxLnkFileSize bytes are read, and the one byte added below
  // tips the file over.
  Bytes.resize(MaxLnkFileSize, '\0');  // data after the end is ignored
  EXPECT_TRUE(ReadLnkShortcut(Write("largest.lnk", Bytes)).has_value());
  Bytes.push_back('\0');
  EXPECT_FALSE(ReadLnkShortcut(Write("too_large.lnk", Bytes)).has_value());
}

}  // namespace
}  // namespace launcher::backends::posix
