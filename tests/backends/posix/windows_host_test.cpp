// The drive table's file system and the storage file on a Windows host (kdm.exe): the Windows
// forms of their host calls, run under wine.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "backends/posix/ini_file_store.h"
#include "backends/posix/posix_file_system.h"
#include "backends/posix/storage_lock.h"

namespace launcher::backends::posix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the raw bytes, so that the tests can compare line ends too; text mode on Windows would
// turn CR LF into LF. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// A fresh temporary folder whose subfolder d is drive D:, removed afterwards.
class TWindowsHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FTemp = fs::temp_directory_path() / ("windows_host_" + std::to_string(std::random_device()()));
    // Sub is there in every test and counts in listings of D:. Storage files go into FTemp itself,
    // outside the drive's folder.
    fs::create_directories(FTemp / "d" / "Sub");
    FDrives.Add('D', FTemp / "d", platform::TDriveKind::CdRom);
  }
  void TearDown() override {
    std::error_code Ignored;
    fs::remove_all(FTemp, Ignored);
  }

  // Writes a file below drive D:'s folder; Utf8Name may hold non-ASCII names.
  void Write(std::string_view Utf8Name, std::string_view Content) {
    // The char8_t string marks the name as UTF-8; a path made from plain char would be read in the
    // system's code page on Windows.
    const fs::path Path = FTemp / "d" / fs::path(std::u8string(Utf8Name.begin(), Utf8Name.end()));
    std::ofstream(Path, std::ios::binary) << Content;
  }

  fs::path FTemp;
  TDriveTable FDrives;
};

TEST_F(TWindowsHostTest, ReadsFindsAndOpensFilesOfTheDriveFolder) {
  Write("Sub/Menu.kdm", "[First]\r\n");
  Write("Caf\xC3\xA9.txt", "coffee");  // UTF-16 on the host, Windows-1252 in the core
  TPosixFileSystem Files(FDrives, "D:\\");

  EXPECT_EQ(Files.ReadFile("D:\\sub\\MENU.KDM"), "[First]\r\n");
  EXPECT_EQ(Files.ReadFile("Caf\xE9.txt"), "coffee");
  EXPECT_TRUE(Files.FileExists("D:\\Caf\xE9.txt"));
  EXPECT_FALSE(Files.FileExists("D:\\Sub"));
  // The file and the folder Sub, in that order, as 'C' sorts before 'S'. The count is fatal
  // because the next lines index the result.
  ASSERT_EQ(Files.Find("D:\\*").size(), 2u);
  EXPECT_EQ(Files.Find("D:\\*")[0].Name, "Caf\xE9.txt");
  EXPECT_TRUE(Files.Find("D:\\*")[1].Directory);

  auto Input = Files.OpenRead("D:\\Caf\xE9.txt");
  EXPECT_EQ(Input->Size(), 6);
  Input->Seek(3);
  char Rest[8] = {};
  // "coffee" has 6 bytes, so 3 are left after position 3. The zeroed buffer ends the text for the
  // comparison below.
  EXPECT_EQ(Input->Read(Rest, sizeof Rest), 3u);
  EXPECT_EQ(std::string(Rest), "fee");
  // Position 6, the end, would still be allowed; 7 is the first one outside.
  EXPECT_THROW(Input->Seek(7), platform::EFileError);
}

TEST_F(TWindowsHostTest, RefusesFoldersMissingFilesAndNamesOfOtherDrives) {
  TPosixFileSystem Files(FDrives, "D:\\");
  for (const char* Path : {"D:\\Sub", "D:\\missing.txt"}) {
    SCOPED_TRACE(Path);
    try {
      Files.ReadFile(Path);
      ADD_FAILURE() << "read";
    } catch (const platform::EFileError& Error) {
      EXPECT_EQ(Error.what(), "Cannot open file \"" + std::string(Path) + "\"");
    }
    EXPECT_THROW(Files.OpenRead(Path), platform::EFileError);
  }
  // Never a name of the host: "C:x" would be on its drive C:, "x:y" a stream of x.
  EXPECT_FALSE(Files.ToHostPath("D:\\C:x"));
  // The rule holds for names in subfolders as well as directly below the root.
  EXPECT_FALSE(Files.ToHostPath("D:\\Sub\\a:b"));
}

TEST_F(TWindowsHostTest, FolderKeysTellFoldersApart) {
  TPosixFileSystem Files(FDrives, "D:\\");
  const auto Root = Files.FolderKey("D:\\");
  ASSERT_TRUE(Root);
  EXPECT_EQ(Files.FolderKey("D:\\Sub\\.."), Root);
  // Checked first because an empty key would also differ from Root and let the next line pass for
  // nothing.
  ASSERT_TRUE(Files.FolderKey("D:\\SUB"));
  EXPECT_NE(Files.FolderKey("D:\\SUB"), Root);
  Write("file.txt", "");
  EXPECT_FALSE(Files.FolderKey("D:\\file.txt"));
}

TEST_F(TWindowsHostTest, AFileStampChangesWithEveryRewrite) {
  // Made before the file exists, so the stamp cannot come from anything gathered at construction.
  TPosixFileSystem Files(FDrives, "D:\\");
  Write("a.bmp", "red");
  const auto Stamp = Files.FileStamp("D:\\A.BMP");
  ASSERT_TRUE(Stamp);
  EXPECT_EQ(Files.FileStamp("D:\\a.bmp"), Stamp);
  const fs::path Path = FTemp / "d" / "a.bmp";
  const fs::file_time_type Written = fs::last_write_time(Path);
  Write("a.bmp", "RED");
  // Size and modification time are now the same as at the first stamp, so the difference has to
  // come from something else.
  fs::last_write_time(Path, Written);
  EXPECT_NE(Files.FileStamp("D:\\a.bmp"), Stamp);
  EXPECT_FALSE(Files.FileStamp("D:\\Sub"));
  EXPECT_FALSE(Files.FileStamp("D:\\missing.bmp"));
}

TEST_F(TWindowsHostTest, TheStorageFileChangesOnlyTheLineOfItsKey) {
  const fs::path Ini = FTemp / "Zelk_Run.ini";
  std::ofstream(Ini, std::ios::binary) << "; kept\r\n[Storage]\r\nA=1\r\nB=2\r\n";
  TIniFileStore Store(Ini);
  EXPECT_EQ(Store.ReadString("storage", "b"), "2");
  EXPECT_TRUE(Store.WriteString("Storage", "A", "one"));
  // A section the file lacks is added at its end, with the lines before it left alone.
  EXPECT_TRUE(Store.WriteString("Other", "C", "3"));
  EXPECT_EQ(ReadText(Ini), "; kept\r\n[Storage]\r\nA=one\r\nB=2\r\n[Other]\r\nC=3\r\n");
  // The line break would add a second line "B=3" to the section, so the value is refused instead
  // of being written in part.
  EXPECT_FALSE(Store.WriteString("Storage", "A", "two\r\nB=3"));
  // Only the file and its lock are left: no temporary file.
  std::size_t Entries = 0;
  // Counts only the top level, so d is one entry whatever it holds. This has to come before
  // new.ini is written below.
  for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(FTemp)) ++Entries;
  EXPECT_EQ(Entries, 3u);  // d, the file and its lock

  const fs::path Fresh = FTemp / "new.ini";
  TIniFileStore New(Fresh);
  // A missing file reads like a missing key and is no error; the first write creates it.
  EXPECT_EQ(New.ReadString("Storage", "A"), std::nullopt);
  EXPECT_TRUE(New.WriteString("Storage", "A", "1"));
  EXPECT_EQ(New.ReadString("Storage", "A"), "1");
}

TEST_F(TWindowsHostTest, AReadOnlyStorageFileIsNotReplaced) {
  const fs::path Ini = FTemp / "Zelk_Run.ini";
  std::ofstream(Ini, std::ios::binary) << "[Storage]\r\nA=1\r\n";
  // With no write permission left, Windows marks the file read-only. The write then has to report
  // failure and leave both the content and reading intact.
  fs::permissions(Ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  TIniFileStore Store(Ini);
  EXPECT_FALSE(Store.WriteString("Storage", "A", "2"));
  EXPECT_EQ(ReadText(Ini), "[Storage]\r\nA=1\r\n");
  EXPECT_EQ(Store.ReadString("Storage", "A"), "1");
  // Windows does not delete read-only files, so TearDown needs the permission back.
  fs::permissions(Ini, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(TWindowsHostTest, AHeldLockCostsWritesNotReads) {
  const fs::path Ini = FTemp / "Zelk_Run.ini";
  std::ofstream(Ini, std::ios::binary) << "[Storage]\r\nA=1\r\n";
  TStorageLock::TPendingWaits Pending;
  {
    // The lock file's name is the storage file's name plus ".lock", the lock the store needs for
    // writing. On Windows native() is a wide string, hence the wide suffix.
    const TStorageLock Held = TStorageLock::Take(Ini.native() + L".lock", 100ms, Pending);
    ASSERT_TRUE(Held.IsHeld());
    // A second take fails even within the same process, so the lock also keeps apart two users in
    // one program.
    EXPECT_FALSE(TStorageLock::Take(Ini.native() + L".lock", 50ms, Pending).IsHeld());
    TIniFileStore Store(Ini, 100ms);
    EXPECT_FALSE(Store.WriteString("Storage", "A", "2"));
    EXPECT_EQ(Store.ReadString("Storage", "A"), "1");
  }
  // Held was released at the end of the block, so the same write now succeeds.
  TIniFileStore Store(Ini, 100ms);
  EXPECT_TRUE(Store.WriteString("Storage", "A", "2"));
  EXPECT_EQ(ReadText(Ini), "[Storage]\r\nA=2\r\n");
}

}  // namespace
}  // namespace launcher::backends::posix
