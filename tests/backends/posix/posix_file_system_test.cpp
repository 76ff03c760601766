/*
 * Checks the drive-letter file system, its drive table and its wildcard matcher against real files
 * in a temp folder. The fixture maps C: and D: to two subfolders. Tests lay out files there by
 * host path, build a file system over the drive table, and then ask for the same files by Windows
 * path, in other letter case or in Windows-1252 bytes. Expected results therefore tie the two
 * naming worlds together. Folders that serve as a starting or current directory are created before
 * they are used.
 */
#include "backends/posix/posix_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "backends/posix/wildcard.h"

namespace launcher::backends::posix {
namespace {

namespace fs = std::filesystem;

// A fresh temp folder holding the host roots of the drives C: and D:, removed afterwards.
class TPosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the name is built in a writable string, and that
    // string holds the real folder name afterwards.
    std::string Template = (fs::temp_directory_path() / "posix_fs_XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FTemp = Template;
    fs::create_directories(FTemp / "c");
    fs::create_directories(FTemp / "d");
    // Added as D before C and in mixed case on purpose: the table has to sort and upper-case the
    // letters itself, which InitialDirectory relies on when it expects C: to come first.
    FDrives.Add('d', FTemp / "d", platform::TDriveKind::CdRom);
    FDrives.Add('C', FTemp / "c", platform::TDriveKind::Fixed);
  }
  void TearDown() override {
    // The overload with an error code does not throw on a failed removal, so cleanup cannot turn a
    // finished test into an exception.
    std::error_code Error;
    fs::remove_all(FTemp, Error);
  }

  // Writes a file below the temp folder, making its folders.
  void Write(const fs::path& Relative, std::string_view Content) {
    // Relative starts with the drive's folder, as in "d/setup/a.bmp". A path without it, such as
    // "outside.txt", lands beside both drive roots, where no drive path should reach it.
    const fs::path Path = FTemp / Relative;
    fs::create_directories(Path.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
    // statement, so the content can be read back at once.
    std::ofstream(Path, std::ios::binary) << Content;
  }

  // Current has to be an absolute path on a drive in the table; otherwise the constructor throws
  // std::invalid_argument, as InitialDirectory checks.
  TPosixFileSystem Make(const std::string& Current = "D:\\") {
    return TPosixFileSystem(FDrives, Current);
  }

  // Keeps the order of the entries, so comparing the result with a list checks the sorting as well
  // as the names.
  static std::vector<std::string> Names(const std::vector<platform::TFileEntry>& Entries) {
    std::vector<std::string> Result;
    for (const auto& Entry : Entries) {
      Result.push_back(Entry.Name);
    }
    return Result;
  }

  fs::path FTemp;
  TDriveTable FDrives;
};

TEST(DriveTableTest, LettersAreCaseInsensitiveAndStoredUpperCase) {
  TDriveTable Table;
  Table.Add('e', "/mnt/e", platform::TDriveKind::Removable);
  Table.Add('B', "/mnt/b", platform::TDriveKind::Remote);
  ASSERT_NE(Table.Find('E'), nullptr);
  // Compares pointers: both cases of the letter lead to the same entry, not to two equal ones.
  EXPECT_EQ(Table.Find('e'), Table.Find('E'));
  EXPECT_EQ(Table.Find('e')->Letter, 'E');
  EXPECT_EQ(Table.Find('E')->Kind, platform::TDriveKind::Removable);
  EXPECT_EQ(Table.Find('F'), nullptr);
  EXPECT_EQ(Table.Find('1'), nullptr);
  ASSERT_EQ(Table.Drives().size(), 2u);
  // B comes first although E was added before it, so the drives are ordered by letter and not by
  // insertion.
  EXPECT_EQ(Table.Drives().front().Letter, 'B');

  Table.Add('E', "/other", platform::TDriveKind::Fixed);  // replaces
  // Replacing works on the folded letter: the entry added as 'e' now has the new root.
  EXPECT_EQ(Table.Find('e')->HostRoot, fs::path("/other"));
  EXPECT_THROW(Table.Add('1', "/x", platform::TDriveKind::Fixed), std::invalid_argument);
}

TEST(WildcardTest, Table) {
  struct TCase {
    std::string_view Pattern;
    std::string_view Name;
    bool Matches;
  };
  // Each row is a pattern, a name and the expected answer. A final ".*" also accepts a name
  // without an extension, so "readme.*" takes "README" but not "readme2". With "*a" and "banana"
  // the star has to grow past the first two a's to "banan" before the match ends at the end of the
  // name; a matcher that stopped at the first 'a' would fail.
  const TCase Cases[] = {
      {"*", "anything.txt", true},
      {"*.*", "README", true},  // Windows reads "*.*" as every name
      {"*.*", "a.b.c", true},
      {"*.kdm", "SETUP.KDM", true},
      {"*.kdm", "setup.kdm.bak", false},
      {"*.kdm", "kdm", false},
      {"readme.*", "README", true},
      {"readme.*", "readme.txt", true},
      {"readme.*", "readme2", false},
      {"?.txt", "a.txt", true},
      {"?.txt", ".txt", false},
      {"?.txt", "ab.txt", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc!", false},
      {"*a", "banana", true},
      {"**", "", true},
      {"setup.exe", "SETUP.EXE", true},
      {"\xE9t\xE9", "\xE9T\xE9", true},   // ASCII letters fold
      {"\xE9t\xE9", "\xC9T\xC9", false},  // others do not
      {"?", "\xE9", true},                // one Windows-1252 byte is one character
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(MatchesWildcard(Case.Pattern, Case.Name), Case.Matches)
        << Case.Pattern << " vs " << Case.Name;
  }
}

TEST_F(TPosixFileSystemTest, ResolvesEveryWindowsForm) {
  fs::create_directories(FTemp / "d" / "games" / "one");
  fs::create_directories(FTemp / "c" / "work");
  // The current folder lies two levels deep, so a path taken from it, from its parent and from the
  // drive root give three different results.
  auto System = Make("D:\\games\\one");
  struct TCase {
    std::string Path;
    std::string Expected;
  };
  // An empty Expected marks a form that is refused: network and device paths, a drive that is no
  // letter, a second colon, and the empty path. Surplus ".." parts are dropped at the root:
  // "D:\a\..\..\b" goes to a, back to the root, stays there, and ends as "D:\b".
  const TCase Cases[] = {
      {"a\\b", "D:\\games\\one\\a\\b"},
      {"a/b", "D:\\games\\one\\a\\b"},
      {"\\x\\y", "D:\\x\\y"},
      {"/x", "D:\\x"},
      {"d:y", "D:\\games\\one\\y"},  // drive-relative on the current drive
      {"C:y", "C:\\y"},              // another drive: from its root
      {"D:", "D:\\games\\one"},
      {"..", "D:\\games"},
      {"..\\..\\..\\..\\z", "D:\\z"},  // never above the root
      {"D:\\a\\..\\..\\b", "D:\\b"},
      {"D:\\a\\.\\\\b\\", "D:\\a\\b"},
      {"c:\\", "C:\\"},
      {"Q:\\x", "Q:\\x"},  // lexical: the drive need not exist
      {"\\\\server\\share\\x", ""},
      {"//server/share", ""},
      {"\\\\?\\D:\\x", ""},
      {"1:\\x", ""},
      {"a:b:c", ""},
      {"", ""},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(System.FullWindowsPath(Case.Path), Case.Expected) << Case.Path;
  }

  // After a change of drive, "D:x" still means the D: root, and "x" the new current folder.
  ASSERT_TRUE(System.SetCurrentDirectory("C:\\work"));
  // One current folder is kept for the whole file system, not one for each drive, so the earlier
  // D:\games\one no longer counts here.
  EXPECT_EQ(System.FullWindowsPath("D:x"), "D:\\x");
  EXPECT_EQ(System.FullWindowsPath("x"), "C:\\work\\x");
}

TEST_F(TPosixFileSystemTest, FindsNamesWithoutRegardToCase) {
  Write("d/FOO/Bar.KDM", "script");
  auto System = Make();
  // Folder and file both differ in case from the host's names, so the lookup has to fold every
  // part of the path and not just the last.
  EXPECT_EQ(System.ReadFile("d:\\foo\\bar.kdm"), "script");
  EXPECT_EQ(System.ToHostPath("d:\\foo\\bar.kdm"), FTemp / "d" / "FOO" / "Bar.KDM");
  const auto Found = System.Find("D:\\Foo\\BAR.kdm");
  ASSERT_EQ(Found.size(), 1u);
  EXPECT_EQ(Found[0].Name, "Bar.KDM");  // the name as the disc holds it
  EXPECT_FALSE(Found[0].Directory);
  // Without a wildcard the whole name has to match; "bar.kd" is only the beginning of "Bar.KDM".
  EXPECT_TRUE(System.Find("D:\\foo\\bar.kd").empty());

  // A missing tail is taken as written, so new files can be named.
  EXPECT_EQ(System.ToHostPath("D:\\foo\\New\\x.ini"), FTemp / "d" / "FOO" / "New" / "x.ini");
}

TEST_F(TPosixFileSystemTest, NameAsWrittenWinsOverOtherCase) {
  // These three names differ only in case, so the test needs a host file system that keeps them as
  // separate files.
  Write("d/read.me", "lower");
  Write("d/READ.ME", "upper");
  Write("d/Read.Me", "mixed");
  auto System = Make();
  EXPECT_EQ(System.ReadFile("D:\\Read.Me"), "mixed");
  EXPECT_EQ(System.ReadFile("D:\\read.me"), "lower");
  // No file is spelled this way, so the byte order decides: 'E' (0x45) sorts before 'e' (0x65),
  // which puts READ.ME ahead of Read.Me and read.me.
  EXPECT_EQ(System.ReadFile("D:\\rEAD.ME"), "upper");  // lowest match, byte by byte
  // A plain name gives one entry, chosen by the same rule as for reading, while the pattern below
  // gives all three files.
  EXPECT_EQ(Names(System.Find("D:\\rEAD.ME")), std::vector<std::string>{"READ.ME"});
  EXPECT_EQ(Names(System.Find("D:\\read.*")),
            (std::vector<std::string>{"READ.ME", "Read.Me", "read.me"}));
}

TEST_F(TPosixFileSystemTest, WildcardSearchIsSortedAndFlagsFolders) {
  Write("d/setup/b.kdm", "");
  Write("d/setup/A.KDM", "");
  Write("d/setup/c.txt", "");
  Write("d/setup/README", "");
  fs::create_directories(FTemp / "d" / "setup" / "Z.KDM");
  auto System = Make();

  const auto Scripts = System.Find("D:\\SETUP\\*.KDM");
  // The order is by byte and not alphabetical: 'Z' (0x5A) comes before 'b' (0x62), so the folder
  // Z.KDM stands between the two scripts.
  EXPECT_EQ(Names(Scripts), (std::vector<std::string>{"A.KDM", "Z.KDM", "b.kdm"}));
  ASSERT_EQ(Scripts.size(), 3u);
  EXPECT_FALSE(Scripts[0].Directory);
  EXPECT_TRUE(Scripts[1].Directory);

  const std::vector<std::string> Everything{"A.KDM", "README", "Z.KDM", "b.kdm", "c.txt"};
  EXPECT_EQ(Names(System.Find("D:\\setup\\*.*")), Everything);  // no "." or ".."
  // "d:setup" has no backslash after the colon and is taken from the current folder, here the root
  // of D:.
  EXPECT_EQ(Names(System.Find("d:setup\\*")), Everything);
  EXPECT_EQ(Names(System.Find("D:\\setup\\?.kdm")),
            (std::vector<std::string>{"A.KDM", "Z.KDM", "b.kdm"}));

  EXPECT_TRUE(System.Find("D:\\missing\\*.*").empty());
  EXPECT_TRUE(System.Find("D:\\setup\\c.txt\\*").empty());  // a file is no folder
  // A path that ends in a backslash leaves no name to search for, so nothing is found even though
  // the folder exists.
  EXPECT_TRUE(System.Find("D:\\setup\\").empty());
}

TEST_F(TPosixFileSystemTest, AFileStampChangesWithEveryRewriteEvenOfTheSameSizeAndTime) {
  Write("d/setup/a.bmp", "red");
  Write("d/setup/Sub/b.bmp", "red");
  auto System = Make();
  // The stamp is optional: it has a value for a file and none for a folder or a missing name.
  // While the file is untouched it stays equal, however the path is spelled.
  const auto Stamp = System.FileStamp("D:\\SETUP\\A.BMP");
  ASSERT_TRUE(Stamp);
  EXPECT_EQ(System.FileStamp("D:\\setup\\a.bmp"), Stamp);
  EXPECT_NE(System.FileStamp("D:\\setup\\Sub\\b.bmp"), Stamp);  // same size, another file
  // Rewritten with bytes of the same size, the modification time put back: the change time
  // still tells.
  const fs::path Path = FTemp / "d" / "setup" / "a.bmp";
  // Has to be read before the rewrite below, as that sets a new modification time.
  const fs::file_time_type Written = fs::last_write_time(Path);
  Write("d/setup/a.bmp", "RED");
  fs::last_write_time(Path, Written);
  EXPECT_NE(System.FileStamp("D:\\setup\\a.bmp"), Stamp);
  EXPECT_FALSE(System.FileStamp("D:\\setup\\Sub"));
  EXPECT_FALSE(System.FileStamp("D:\\setup\\missing.bmp"));
}

TEST_F(TPosixFileSystemTest, OpenFolderListsAsFindDoesAndOpensSubfolders) {
  Write("d/setup/b.kdm", "");
  Write("d/setup/Sub/inner.txt", "");
  Write("d/setup/\xC3\xA9t\xC3\xA9.txt", "");  // "été", a Windows-1252 name
  Write("d/setup/\xE6\x97\xA5.txt", "");       // no Windows-1252 name
  const fs::path Setup = FTemp / "d" / "setup";
  // One link to a folder, one to nothing and one to a file, so that both ways of listing have to
  // agree on how links are followed.
  fs::create_directory_symlink(Setup / "Sub", Setup / "Alias");
  fs::create_symlink(Setup / "missing", Setup / "Broken");
  fs::create_symlink(Setup / "b.kdm", Setup / "Linked.kdm");
  auto System = Make();

  const auto Listing = System.OpenFolder("d:\\SETUP\\");
  ASSERT_NE(Listing, nullptr);
  EXPECT_EQ(Listing->Key(), System.FolderKey("D:\\setup"));
  const auto Found = System.Find("D:\\setup\\*.*");
  const auto& Entries = Listing->Entries();
  // Seven names exist in the folder but six are listed: the one without a Windows-1252 form is
  // left out by both. The name check is fatal because the loop below indexes both lists in step.
  ASSERT_EQ(Names(Entries), Names(Found));
  for (std::size_t I = 0; I < Found.size(); ++I) {
    EXPECT_EQ(Entries[I].Directory, Found[I].Directory) << Found[I].Name;
  }
  // Alias, Broken, Linked.kdm, Sub, b.kdm, été.txt.
  ASSERT_EQ(Entries.size(), 6u);
  // Alias counts as a folder because its target is one; Broken is still listed, but not as a
  // folder.
  EXPECT_TRUE(Entries[0].Directory);
  EXPECT_FALSE(Entries[1].Directory);

  const auto Alias = Listing->OpenSubfolder(0);
  ASSERT_NE(Alias, nullptr);
  // Index 3 is Sub, the target of Alias. The key belongs to the folder itself and not to the path
  // that led there, so a link and its target can be recognised as one.
  EXPECT_EQ(Alias->Key(), Listing->OpenSubfolder(3)->Key());  // the same folder
  EXPECT_EQ(Names(Alias->Entries()), (std::vector<std::string>{"inner.txt"}));
  EXPECT_EQ(Listing->OpenSubfolder(1), nullptr);  // a file
  // An index one past the last entry gives null, just like an entry that cannot be opened as a
  // folder.
  EXPECT_EQ(Listing->OpenSubfolder(Entries.size()), nullptr);
  EXPECT_EQ(System.OpenFolder("D:\\missing"), nullptr);
  EXPECT_EQ(System.OpenFolder("D:\\setup\\b.kdm"), nullptr);
}

TEST_F(TPosixFileSystemTest, RelativeFormsUseTheCurrentDirectory) {
  Write("d/setup/data/x.txt", "x");
  Write("d/top.txt", "top");
  Write("c/other.txt", "other");
  auto System = Make();
  EXPECT_EQ(System.CurrentDirectory(), "D:\\");

  ASSERT_TRUE(System.SetCurrentDirectory("Setup\\"));
  // The current folder keeps the spelling it was given, "Setup", although the host has "setup";
  // only the final backslash is dropped.
  EXPECT_EQ(System.CurrentDirectory(), "D:\\Setup");
  EXPECT_EQ(System.ReadFile("data\\x.txt"), "x");
  EXPECT_EQ(System.ReadFile("d:data/x.txt"), "x");
  EXPECT_EQ(System.ReadFile("..\\top.txt"), "top");
  EXPECT_EQ(System.ReadFile("\\top.txt"), "top");
  EXPECT_EQ(System.ReadFile("C:other.txt"), "other");
  // The search stays in D:\Setup, which holds only the folder data; top.txt one level up is not
  // found.
  EXPECT_EQ(Names(System.Find("*.txt")), std::vector<std::string>{});
  EXPECT_EQ(Names(System.Find("data\\*")), std::vector<std::string>{"x.txt"});

  // A missing folder, a file, an unknown drive and a network path are all refused, and the current
  // folder stays as it was.
  EXPECT_FALSE(System.SetCurrentDirectory("D:\\nowhere"));
  EXPECT_FALSE(System.SetCurrentDirectory("\\top.txt"));
  EXPECT_FALSE(System.SetCurrentDirectory("Q:\\"));
  EXPECT_FALSE(System.SetCurrentDirectory("\\\\server\\share"));
  EXPECT_EQ(System.CurrentDirectory(), "D:\\Setup");

  // A bare letter of another drive means that drive's root.
  ASSERT_TRUE(System.SetCurrentDirectory("c:"));
  EXPECT_EQ(System.CurrentDirectory(), "C:\\");
}

TEST_F(TPosixFileSystemTest, NoPathLeavesTheDriveRoot) {
  Write("outside.txt", "secret");
  Write("d/inside.txt", "inside");
  auto System = Make();
  // The file lies in the parent of D:'s host folder. Each ".." at the root is dropped, so every
  // path here becomes D:\outside.txt, which does not exist.
  for (const std::string Path : {"..\\outside.txt", "D:\\..\\outside.txt", "\\..\\..\\outside.txt",
                                 "../outside.txt", "D:..\\d\\..\\outside.txt"}) {
    EXPECT_THROW(System.ReadFile(Path), platform::EFileError) << Path;
    // A missing name still gets a host path, which shows where the path really led: inside the
    // folder of D:.
    const auto Host = System.ToHostPath(Path);
    ASSERT_TRUE(Host) << Path;
    EXPECT_EQ(*Host, FTemp / "d" / "outside.txt") << Path;
  }
  EXPECT_EQ(System.ReadFile("..\\inside.txt"), "inside");
}

TEST_F(TPosixFileSystemTest, UnknownDrivesAndUncPathsNameNothing) {
  Write("d/x.txt", "x");
  auto System = Make();
  for (const std::string Path : {"Q:\\x.txt", "\\\\server\\share\\x.txt", "//server/x.txt"}) {
    EXPECT_TRUE(System.Find(Path).empty()) << Path;
    EXPECT_FALSE(System.ToHostPath(Path)) << Path;
    try {
      System.ReadFile(Path);
      ADD_FAILURE() << Path;
    } catch (const platform::EFileError& Error) {
      // The message quotes the path exactly as the caller wrote it, not its full or host form.
      EXPECT_EQ(Error.what(), "Cannot open file \"" + Path + "\"");
    }
  }
}

TEST_F(TPosixFileSystemTest, ReadFileRefusesWhatIsNoReadableFile) {
  fs::create_directories(FTemp / "d" / "Folder");
  const fs::path Big = FTemp / "d" / "big.iso";
  std::ofstream(Big, std::ios::binary).put('x');
  // One byte over the limit, the smallest size that has to be refused.
  fs::resize_file(Big, TPosixFileSystem::MaxFileSize + 1);  // sparse: costs no disk
  Write("d/empty.txt", "");
  // The length is given because the text holds a NUL, at which a plain literal would end after
  // "a".
  Write("d/bytes.bin", std::string("a\0\xFF\r\n", 5));
  auto System = Make();

  struct TCase {
    std::string Path;
    std::string Message;
  };
  // A folder, a missing file and a file used as a folder share one message; only the size limit
  // has its own.
  const TCase Cases[] = {
      {"D:\\folder", "Cannot open file \"D:\\folder\""},
      {"D:\\missing.txt", "Cannot open file \"D:\\missing.txt\""},
      {"D:\\empty.txt\\x", "Cannot open file \"D:\\empty.txt\\x\""},
      {"big.ISO", "File too large: \"big.ISO\""},
  };
  for (const auto& Case : Cases) {
    try {
      System.ReadFile(Case.Path);
      ADD_FAILURE() << Case.Path;
    } catch (const platform::EFileError& Error) {
      EXPECT_EQ(Error.what(), Case.Message);
    }
  }
  EXPECT_EQ(System.ReadFile("D:\\empty.txt"), "");
  // NUL, a byte above ASCII and the CR LF come back unchanged: reading translates nothing.
  EXPECT_EQ(System.ReadFile("D:\\bytes.bin"), std::string("a\0\xFF\r\n", 5));
}

TEST_F(TPosixFileSystemTest, Windows1252NamesMapToUtf8HostNames) {
  Write("d/Caf\xC3\xA9/\xC3\xA9t\xC3\xA9.txt", "summer");  // "Café/été.txt" on the host
  Write("d/\xE2\x82\xAC.txt", "euro");                     // U+20AC is byte 0x80
  Write("d/\xE4\xB8\xAD.txt", "");                         // no Windows-1252 form
  Write("d/bad\xFF.txt", "");                              // not UTF-8
  auto System = Make();

  EXPECT_EQ(System.ReadFile("D:\\CAF\xE9\\\xE9T\xE9.TXT"), "summer");
  EXPECT_EQ(System.ReadFile("D:\\\x80.txt"), "euro");
  EXPECT_EQ(Names(System.Find("D:\\caf\xE9\\*")), std::vector<std::string>{"\xE9t\xE9.txt"});
  // The other two .txt names in this folder have no Windows-1252 form and are left out, not shown
  // with substitute characters.
  EXPECT_EQ(Names(System.Find("D:\\*.txt")), std::vector<std::string>{"\x80.txt"});
  // The existing folder gets the host's own spelling, while the new name is only converted, from
  // byte 0xE9 to the UTF-8 pair C3 A9.
  EXPECT_EQ(System.ToHostPath("D:\\caf\xE9\\new\xE9"), FTemp / "d" / "Caf\xC3\xA9" / "new\xC3\xA9");
  EXPECT_TRUE(System.Find("D:\\CAF\xC9").empty());  // É is not é: only ASCII folds
}

TEST_F(TPosixFileSystemTest, InitialDirectory) {
  fs::create_directories(FTemp / "d" / "setup");
  EXPECT_EQ(TPosixFileSystem(FDrives).CurrentDirectory(), "C:\\");  // first drive by letter
  EXPECT_EQ(Make("d:\\setup\\.\\").CurrentDirectory(), "D:\\setup");
  // A relative start is refused, since there is no current folder yet to take it from.
  EXPECT_THROW(Make("setup"), std::invalid_argument);
  EXPECT_THROW(Make("Q:\\"), std::invalid_argument);
  EXPECT_THROW(TPosixFileSystem(TDriveTable{}), std::invalid_argument);
}

TEST_F(TPosixFileSystemTest, OpenReadReadsAndSeeksWithinTheFile) {
  Write("d/Pics/Menu.DAT", "0123456789");
  auto System = Make();
  const auto File = System.OpenRead("pics\\menu.dat");  // relative, other case
  ASSERT_NE(File, nullptr);
  EXPECT_EQ(File->Size(), 10);
  EXPECT_EQ(File->Position(), 0);

  char Buffer[16] = {};
  EXPECT_EQ(File->Read(Buffer, 4), 4u);
  EXPECT_EQ(std::string(Buffer, 4), "0123");
  EXPECT_EQ(File->Position(), 4);
  File->Seek(7);
  // Asks for 16 bytes at position 7 of 10, so three are left; at the end itself a read gives 0 and
  // does not throw.
  EXPECT_EQ(File->Read(Buffer, sizeof Buffer), 3u);  // fewer only at the end
  EXPECT_EQ(std::string(Buffer, 3), "789");
  EXPECT_EQ(File->Read(Buffer, sizeof Buffer), 0u);
  File->Seek(10);  // exactly the end is a position
  EXPECT_EQ(File->Position(), 10);
  File->Seek(0);
  EXPECT_EQ(File->Read(Buffer, 1), 1u);
  EXPECT_EQ(Buffer[0], '0');

  // The nearest positions outside 0 to 10. A refused seek leaves the position at 1, where the
  // one-byte read above put it.
  for (const std::int64_t Outside : {std::int64_t{-1}, std::int64_t{11}}) {
    EXPECT_THROW(File->Seek(Outside), platform::EFileError) << Outside;
    EXPECT_EQ(File->Position(), 1) << Outside;
  }
}

TEST_F(TPosixFileSystemTest, OpenReadRefusesWhatIsNoFileAsReadFileDoes) {
  fs::create_directories(FTemp / "d" / "Folder");
  Write("d/file.txt", "x");
  // An ordinary blocking open of a pipe for reading waits for a writer, so an OpenRead that did
  // this would hang here instead of failing.
  ASSERT_EQ(::mkfifo((FTemp / "d" / "pipe").c_str(), 0600), 0);
  auto System = Make();
  for (const std::string Path : {"D:\\folder", "D:\\missing.txt", "D:\\file.txt\\x", "D:\\pipe",
                                 "Q:\\file.txt", "\\\\server\\share\\file.txt"}) {
    try {
      System.OpenRead(Path);
      ADD_FAILURE() << Path;
    } catch (const platform::EFileError& Error) {
      EXPECT_EQ(Error.what(), "Cannot open file \"" + Path + "\"");
    }
  }
}

TEST_F(TPosixFileSystemTest, OpenReadHasNoSizeLimit) {
  const fs::path Big = FTemp / "d" / "disc.iso";
  std::ofstream(Big, std::ios::binary).put('x');
  fs::resize_file(Big, TPosixFileSystem::MaxFileSize + 1);  // sparse: costs no disk
  auto System = Make();
  const auto File = System.OpenRead("D:\\DISC.ISO");
  EXPECT_EQ(File->Size(), static_cast<std::int64_t>(TPosixFileSystem::MaxFileSize + 1));
  File->Seek(File->Size() - 1);
  // Starts as 'x' so that the zero byte can only come from the read; the one 'x' in the file is at
  // its start, and the extended part reads as zeros.
  char Last = 'x';
  EXPECT_EQ(File->Read(&Last, 1), 1u);
  EXPECT_EQ(Last, '\0');
}

}  // namespace
}  // namespace launcher::backends::posix
