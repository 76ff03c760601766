/*
 * Checks the INI file store against real files, comparing exact bytes as well as the values read
 * back. The tests plant content past the store, act through it, then look at the file and at what
 * else lies in its folder. The first part covers the reading and writing rules and refused input,
 * the next permissions, links and odd file types. The last part lets processes and threads
 * compete, kills a writer halfway and holds the lock from outside, relying on the lock file and
 * temporary files beside the store.
 */
#include "backends/posix/ini_file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/profile_text.h"

namespace launcher::backends::posix {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, so the lock and temporary files that the store puts beside the
// INI file can be listed without strangers among them.
class TIniFileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in place, hence the mutable string. A failed ASSERT here
  // keeps the test body from running without a folder.
  void SetUp() override {
    std::string Template = (fs::path(::testing::TempDir()) / "ini_file_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FDir = Template;
    FPath = FDir / "Zelk_Run.ini";
  }
  // The owner's rights are added back first, because a folder without them could not be emptied.
  // The error codes keep a failed cleanup from throwing.
  void TearDown() override {
    std::error_code Ignored;
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add, Ignored);
    fs::remove_all(FDir, Ignored);
  }

  // Writes past the store and without its lock. The stream closes on return, so the bytes are in
  // the file before the store opens it.
  void Put(const std::string& Bytes) const {
    std::ofstream Out(FPath, std::ios::binary | std::ios::trunc);
    Out << Bytes;
  }
  // A missing file gives an empty string here, so tests that care about the difference ask
  // fs::exists.
  std::string Get() const {
    std::ifstream In(FPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }
  // Names are collected as a set, so the order in which the folder is listed does not matter.
  std::set<std::string> Entries() const {
    std::set<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(FDir)) {
      Names.insert(Entry.path().filename().string());
    }
    return Names;
  }

  fs::path FDir;
  fs::path FPath;
};

// The odd lines each stand for one reading rule. General appears twice with different case, and
// Name has another value in the second block, so merging the blocks or taking the last one would
// show.
constexpr char kReadFixture[] =
    "Orphan=before any section\n"
    "; comment\n"
    "[General]\n"
    "Name=Alpha\n"
    "  Spaced  =  padded value  \n"
    "Tabbed\t=\tvalue with tabs\t\n"
    "Quoted=\"quoted value\"\n"
    "Inner=\"a\"b\"\n"
    "Half=\"open\n"
    "Empty=\n"
    "Equals=a=b\n"
    "NoEquals\n"
    ";Commented=hidden\n"
    "Dup=first\n"
    "dup=second\n"
    "  [ Spaced Section ]  \n"
    "Key=spaced\n"
    "[general]\n"
    "Later=from the duplicate section\n"
    "Name=Beta\n"
    "[Other]\n"
    "Name=Gamma\n"
    "[Bytes]\n"
    "Raw=caf\xE9 \xFF\x01\n";

// Puts a CR before each LF, so the same fixture and the same expectations serve both line endings.
std::string WithCrlf(std::string_view Text) {
  std::string Out;
  for (char Ch : Text) {
    if (Ch == '\n') Out += '\r';
    Out += Ch;
  }
  return Out;
}

// Names match without regard to case or outer blanks, and the first match wins. One outer pair of
// quotes is taken off a value, so "a"b" reads as a"b, while a quote without its partner stays. An
// empty value is found as empty text, which differs from a missing key.
TEST_F(TIniFileTest, ReadingRules) {
  struct TCase {
    const char* FSection;
    const char* FKey;
    std::optional<std::string> FExpected;
  };
  const TCase Cases[] = {
      {"General", "Name", "Alpha"},
      {"GENERAL", "nAmE", "Alpha"},
      {" General ", "\tName ", "Alpha"},
      {"General", "Spaced", "padded value"},
      {"General", "Tabbed", "value with tabs"},
      {"General", "Quoted", "quoted value"},
      {"General", "Inner", "a\"b"},
      {"General", "Half", "\"open"},
      {"General", "Empty", ""},
      {"General", "Equals", "a=b"},
      {"General", "NoEquals", std::nullopt},
      {"General", "Commented", std::nullopt},
      {"General", ";Commented", std::nullopt},
      {"General", "Dup", "first"},
      {"General", "Later", std::nullopt},  // only the first [General] block counts
      {"General", "Missing", std::nullopt},
      {"General", "", std::nullopt},
      {"", "Orphan", std::nullopt},
      {"spaced section", "KEY", "spaced"},
      {"Other", "Name", "Gamma"},
      {"Missing", "Name", std::nullopt},
      {"Bytes", "Raw", "caf\xE9 \xFF\x01"},
  };
  for (const bool Crlf : {false, true}) {
    Put(Crlf ? WithCrlf(kReadFixture) : std::string(kReadFixture));
    TIniFileStore Store(FPath);
    for (const TCase& Case : Cases) {
      EXPECT_EQ(Store.ReadString(Case.FSection, Case.FKey), Case.FExpected)
          << "[" << Case.FSection << "] " << Case.FKey << (Crlf ? " (CRLF)" : " (LF)");
    }
  }
}

TEST_F(TIniFileTest, MissingFileReadsAsNothing) {
  TIniFileStore Store(FPath);
  EXPECT_EQ(Store.ReadString("General", "Name"), std::nullopt);
  EXPECT_FALSE(fs::exists(FPath));
}

// Each case compares the whole file, so a change to a neighbouring line shows. A replaced line
// keeps what stands before the value and loses the blanks after it. A new key goes after the
// section's last filled line, and a comment counts as filled. New lines follow the file's own line
// endings, with CRLF for an empty or new file.
TEST_F(TIniFileTest, WriteChangesOnlyItsOwnLine) {
  struct TCase {
    const char* FName;
    std::optional<std::string> FBefore;  // nothing: the file does not exist yet
    const char* FSection;
    const char* FKey;
    std::string FValue;
    std::string FAfter;
  };
  const TCase Cases[] = {
      {"replace in place keeps layout, spelling and the rest of a CRLF file",
       "; top comment\r\n\r\n[First]\r\n  MyKey = old value  \r\nOther=1\r\n\r\n"
       "; between\r\n[Second]\r\nx=y\r\n",
       "FIRST", "mykey", "new",
       "; top comment\r\n\r\n[First]\r\n  MyKey = new\r\nOther=1\r\n\r\n"
       "; between\r\n[Second]\r\nx=y\r\n"},
      {"replace touches only the first duplicate", "[S]\nk=1\nK=2\n[s]\nk=3\n", "S", "k", "9",
       "[S]\nk=9\nK=2\n[s]\nk=3\n"},
      {"replace with an empty value", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
      {"append after the last filled line, blank separators stay",
       "[First]\r\nA=1\r\n; note\r\n\r\n\r\n[Second]\r\nB=2\r\n", "first", "C", "3",
       "[First]\r\nA=1\r\n; note\r\nC=3\r\n\r\n\r\n[Second]\r\nB=2\r\n"},
      {"append to an empty section", "[A]\n\n[B]\nx=1\n", "A", "k", "v", "[A]\nk=v\n\n[B]\nx=1\n"},
      {"append to the last section of a file without a final newline", "[S]\nA=1", "S", "B", "2",
       "[S]\nA=1\nB=2\n"},
      {"append goes to the first of duplicate sections", "[S]\nA=1\n[S]\nB=2\n", "S", "C", "3",
       "[S]\nA=1\nC=3\n[S]\nB=2\n"},
      {"new section at the end of an LF file", "[S]\nA=1\n\n", "T", "K", "v",
       "[S]\nA=1\n\n[T]\nK=v\n"},
      {"new section after a missing final newline", "[S]\r\nA=1", "T", "K", "v",
       "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
      {"keys before any section are not a section", "K=1\n", "S", "K", "2", "K=1\n[S]\nK=2\n"},
      {"a CR that ends the file ends its last line: appended in its section", "[A]\nb=0\r", "A",
       "c", "2", "[A]\nb=0\r\nc=2\n"},
      {"a CR that ends the file ends its last line: a new section after it", "[A]\nb=0\r", "T", "K",
       "v", "[A]\nb=0\r\n[T]\nK=v\n"},
      {"empty file gets CRLF", "", "Sec", "Key", "Val", "[Sec]\r\nKey=Val\r\n"},
      {"new file gets CRLF", std::nullopt, "Sec", "Key", "Val", "[Sec]\r\nKey=Val\r\n"},
      {"names are trimmed like on reading", "[S]\nA=1\n", " S ", "\tA ", "2", "[S]\nA=2\n"},
      {"8-bit bytes are stored as they are", "[S]\n", "S\xE9", "K\xFF", "v\xE9\x80",
       "[S]\n[S\xE9]\nK\xFF=v\xE9\x80\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FName);
    std::error_code Ignored;
    // Only the store file is removed between cases. The lock file stays, so later cases also write
    // with a lock file already present.
    fs::remove(FPath, Ignored);
    if (Case.FBefore) Put(*Case.FBefore);
    TIniFileStore Store(FPath);
    ASSERT_TRUE(Store.WriteString(Case.FSection, Case.FKey, Case.FValue));
    EXPECT_EQ(Get(), Case.FAfter);
    EXPECT_EQ(Store.ReadString(Case.FSection, Case.FKey), Case.FValue);
  }
  // Before the write the CR was no part of the value either.
  Put("[A]\nb=0\r");
  // The lone CR counts as part of the line's end, which is why the cases above complete it to CRLF
  // instead of starting another line after it.
  EXPECT_EQ(TIniFileStore(FPath).ReadString("A", "b"), "0");
  EXPECT_EQ(Entries(), (std::set<std::string>{"Zelk_Run.ini", "Zelk_Run.ini.lock"}))
      << "temporary files left behind";
}

// The blank already in front of the value and the value's own first blank must not add up.
// Otherwise each of the three writes would push the text one blank further to the right.
TEST_F(TIniFileTest, RewritingAValueWithBlanksKeepsTheLineAsItIs) {
  Put("[S]\r\nk = old\r\n");
  TIniFileStore Store(FPath);
  for (int Write = 0; Write < 3; ++Write) ASSERT_TRUE(Store.WriteString("S", "k", " \ta"));
  EXPECT_EQ(Get(), "[S]\r\nk = \ta\r\n");
  EXPECT_EQ(Store.ReadString("S", "k"), "a");  // reading trims, as the system's reader does
  // The blanks that stand in the file now are its layout, which a plain value keeps.
  ASSERT_TRUE(Store.WriteString("S", "k", "b"));
  EXPECT_EQ(Get(), "[S]\r\nk = \tb\r\n");
}

// The limit holds for the file that a write would produce, not only for the one it finds, since
// otherwise a write could leave a file that can no longer be read.
TEST_F(TIniFileTest, AFileBeyondTheSizeLimitIsNeitherReadNorGrown) {
  TIniFileStore Store(FPath);
  // Just within the limit: read, and written while the file stays within it.
  const std::string Head = "[S]\r\nk=v\r\n";
  // Head is 10 bytes long, so the file ends up 10 bytes below the limit. Replacing v by w keeps
  // the size, while 20 characters in place of one add 19 and go 9 over.
  Put(Head +
      std::string(static_cast<std::size_t>(support::MaxProfileFileBytes) - Head.size() - 10, ';'));
  EXPECT_EQ(Store.ReadString("S", "k"), "v");
  EXPECT_TRUE(Store.WriteString("S", "k", "w"));
  EXPECT_FALSE(Store.WriteString("S", "k", std::string(20, 'x')));
  EXPECT_EQ(Store.ReadString("S", "k"), "w");
  // Beyond it: nothing is read and the file stays as it is.
  Put(Head + std::string(static_cast<std::size_t>(support::MaxProfileFileBytes), ';'));
  EXPECT_EQ(Store.ReadString("S", "k"), std::nullopt);
  EXPECT_FALSE(Store.WriteString("S", "k", "w"));
  EXPECT_EQ(fs::file_size(FPath),
            Head.size() + static_cast<std::size_t>(support::MaxProfileFileBytes));
}

// Such text would not read back as what was written: a line break in a value would start a new
// line such as X=1, and the key k=x would be cut at its first equals sign. The store has to answer
// false and change nothing.
TEST_F(TIniFileTest, RefusesWhatCannotBeStoredSafely) {
  using namespace std::string_literals;
  struct TCase {
    std::string FSection;
    std::string FKey;
    std::string FValue;
  };
  // The s suffix makes strings that keep an embedded NUL, where a plain literal would be cut at
  // it. The keys with a leading blank show that the check looks at the name after trimming.
  const TCase Cases[] = {
      {"S\nX", "k", "v"},  {"S", "k\nX", "v"}, {"S", "k", "v\nX=1"}, {"S\r", "k", "v"},
      {"S", "k\r", "v"},   {"S", "k", "v\r"},  {"S\0"s, "k", "v"},   {"S", "k\0"s, "v"},
      {"S", "k", "v\0w"s}, {"S", "k=x", "v"},  {"S]", "k", "v"},     {"[S]", "k", "v"},
      {"S", "", "v"},      {"S", "  ", "v"},   {"S", ";k", "v"},     {"S", " [k", "v"},
  };
  const std::string Before = "; keep\r\n[S]\r\nk=old\r\n";
  // The second round starts without a file, because a refused write must not create one either.
  for (const bool Exists : {true, false}) {
    std::error_code Ignored;
    fs::remove(FPath, Ignored);
    if (Exists) Put(Before);
    TIniFileStore Store(FPath);
    for (const TCase& Case : Cases) {
      EXPECT_FALSE(Store.WriteString(Case.FSection, Case.FKey, Case.FValue))
          << "[" << Case.FSection << "] " << Case.FKey << "=" << Case.FValue;
    }
    if (Exists) {
      EXPECT_EQ(Get(), Before);
    } else {
      EXPECT_FALSE(fs::exists(FPath));
    }
  }
}

// Reading goes on without the lock, while a write without it could overwrite another writer's
// change. One write would replace a line and the other would add one, so both ways are covered.
TEST_F(TIniFileTest, WithoutLockFileReadsWorkAndWritesFail) {
  Put("[S]\r\nk=v\r\n");
  // A folder in the lock file's place cannot be opened as the lock, even by root.
  fs::create_directory(FDir / "Zelk_Run.ini.lock");
  TIniFileStore Store(FPath);
  EXPECT_EQ(Store.ReadString("S", "k"), "v");
  EXPECT_FALSE(Store.WriteString("S", "k", "new"));
  EXPECT_FALSE(Store.WriteString("S", "other", "new"));
  EXPECT_EQ(Get(), "[S]\r\nk=v\r\n");
}

// A store that exists but cannot be read must not be taken for a missing one, or the write would
// put a new file in its place.
TEST_F(TIniFileTest, UnreadableStoreIsNeverReplaced) {
  fs::create_directory(FPath);
  TIniFileStore Store(FPath);
  EXPECT_EQ(Store.ReadString("S", "k"), std::nullopt);
  EXPECT_FALSE(Store.WriteString("S", "k", "v"));
  EXPECT_TRUE(fs::is_directory(FPath));
  // A FIFO neither hangs the reader nor is replaced.
  fs::remove(FPath);
  // Opening a FIFO for reading normally blocks until a writer comes, and there is none here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo(FPath.c_str(), 0600), 0);
  EXPECT_EQ(Store.ReadString("S", "k"), std::nullopt);
  EXPECT_FALSE(Store.WriteString("S", "k", "v"));
  EXPECT_TRUE(fs::is_fifo(FPath));
  // Nor does a FIFO in the lock file's place.
  fs::remove(FPath);
  // An earlier write may have left a lock file, and mkfifo fails when the name is taken.
  fs::remove(FPath.string() + ".lock");
  ASSERT_EQ(::mkfifo((FPath.string() + ".lock").c_str(), 0600), 0);
  // The results are left unchecked; what counts is that both calls return.
  Store.WriteString("S", "k", "v");
  Store.ReadString("S", "k");
}

// The folder is not there, so neither the lock nor the file can be made. That shows as a missing
// value and a false result, not as an exception.
TEST_F(TIniFileTest, MissingFolderFailsQuietly) {
  TIniFileStore Store(FDir / "no such folder" / "Zelk_Run.ini");
  EXPECT_EQ(Store.ReadString("S", "k"), std::nullopt);
  EXPECT_FALSE(Store.WriteString("S", "k", "v"));
}

// Renaming a new file onto the link's own name would replace the link, so the write has to act on
// the file that the link leads to. The new content must also take over the mode 0640, which
// differs from what a new file would usually get.
TEST_F(TIniFileTest, ReplacementKeepsPermissionsAndLinks) {
  Put("[S]\nk=1\n");
  fs::permissions(FPath, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path Link = FDir / "link.ini";
  // The target is a bare file name, which is resolved from the link's own folder.
  fs::create_symlink(FPath.filename(), Link);

  TIniFileStore ThroughLink(Link);
  ASSERT_TRUE(ThroughLink.WriteString("S", "k", "2"));
  EXPECT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ(Get(), "[S]\nk=2\n");
  EXPECT_EQ(fs::status(FPath).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write through a link, or onto a file the user may not change, is refused and leaves the
// link, the file and whatever it points at as they were. Another user's files need root to
// make; without it those cases are left out.
TEST_F(TIniFileTest, RefusesToWriteWhereTheUserMayNot) {
  // Root may change owners but is not bound by mode bits. The read-only cases run for root too, so
  // there the refusal cannot come from a failed open.
  const bool Root = ::geteuid() == 0;
  constexpr uid_t OtherUser = 65534;
  const fs::path Elsewhere = FDir / "elsewhere.ini";
  const std::string Original = "[Storage]\nk=1\n";
  struct TCase {
    const char* Name;
    bool NeedsRoot;
    // Sets up FPath, and Elsewhere where it is needed, after both were removed. An ASSERT inside
    // it leaves only the lambda, and the loop goes on with the case.
    std::function<void()> Plant;
  };
  const std::vector<TCase> Cases = {
      {"read-only file", false,
       [&] {
         Put(Original);
         fs::permissions(FPath, fs::perms::owner_read | fs::perms::group_read);
       }},
      {"link to another user's file", true,
       [&] {
         std::ofstream(Elsewhere, std::ios::binary) << Original;
         ASSERT_EQ(::chown(Elsewhere.c_str(), OtherUser, OtherUser), 0);
         fs::create_symlink(Elsewhere, FPath);
       }},
      {"another user's link to our file", true,
       [&] {
         std::ofstream(Elsewhere, std::ios::binary) << Original;
         fs::create_symlink(Elsewhere, FPath);
         // lchown changes the owner of the link itself, where chown would follow it to the target.
         ASSERT_EQ(::lchown(FPath.c_str(), OtherUser, OtherUser), 0);
       }},
      {"link to a read-only file", false,
       [&] {
         std::ofstream(Elsewhere, std::ios::binary) << Original;
         fs::permissions(Elsewhere, fs::perms::owner_read);
         fs::create_symlink(Elsewhere, FPath);
       }},
      {"link that leads nowhere", false, [&] { fs::create_symlink(Elsewhere, FPath); }},
      {"link to a device", false, [&] { fs::create_symlink("/dev/null", FPath); }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.NeedsRoot && !Root) continue;
    // Removing a link leaves its target alone, so the second file is removed separately. A name
    // that is not there is no error.
    fs::remove(FPath);
    fs::remove(Elsewhere);
    Case.Plant();
    // Both facts are noted before the write, because afterwards a replaced link or a newly made
    // target could not be told from what was planted.
    const bool WasLink = fs::is_symlink(FPath);
    const bool HadTarget = fs::exists(Elsewhere);
    TIniFileStore Store(FPath);
    EXPECT_FALSE(Store.WriteString("Storage", "k", "2"));
    EXPECT_EQ(fs::is_symlink(FPath), WasLink);
    EXPECT_EQ(fs::exists(Elsewhere), HadTarget);
    const fs::path Holder = WasLink ? Elsewhere : FPath;
    // The dangling link and the device have no regular file at Elsewhere, so there is no content
    // to compare for them.
    if (fs::is_regular_file(Holder)) {
      std::ifstream In(Holder, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Original);
      // Reading is still allowed: only a write could change what the link points at.
      EXPECT_EQ(Store.ReadString("Storage", "k"), "1");
    }
  }
  EXPECT_EQ(Entries().count("elsewhere.ini"), 0u);
}

// The expected mode is 0666 without the bits of 022, which is 0644. A temporary file made with
// mode 0600 and renamed as it is would fail here.
TEST_F(TIniFileTest, NewFileGetsUmaskPermissions) {
  const mode_t Previous = ::umask(022);
  TIniFileStore Store(FPath);
  const bool Written = Store.WriteString("S", "k", "v");
  ::umask(Previous);
  // The umask belongs to the whole process, so it is put back before this check, which may leave
  // the test early.
  ASSERT_TRUE(Written);
  struct stat Info {};
  ASSERT_EQ(::stat(FPath.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0644u);
}

// Each writer has its own store object, as separate launchers would.
bool WriteKeys(const fs::path& Path, char Prefix, int Count) {
  TIniFileStore Store(Path);
  bool Ok = true;
  for (int I = 0; I < Count; ++I) {
    // The write stands left of the &&, so it is still made after an earlier failure and one bad
    // write does not skip the rest.
    Ok = Store.WriteString("Shared", Prefix + std::to_string(I), std::to_string(I)) && Ok;
  }
  return Ok;
}

// Counts the keys that are missing or wrong, so a lost update shows as one number instead of up to
// 2000 separate failures.
void ExpectAllKeys(const fs::path& Path, int Count) {
  TIniFileStore Store(Path);
  int Missing = 0;
  for (const char Prefix : {'A', 'B'}) {
    for (int I = 0; I < Count; ++I) {
      if (Store.ReadString("Shared", Prefix + std::to_string(I)) != std::to_string(I)) ++Missing;
    }
  }
  EXPECT_EQ(Missing, 0);
}

constexpr int kKeysPerWriter = 1000;

// A write carries the whole file over, so two writers that both start from the same content would
// lose one key. The lock has to cover reading, changing and replacing as one step.
TEST_F(TIniFileTest, ConcurrentWriterProcessesAllLand) {
  Put("; shared by two launchers\r\n[Shared]\r\n");
  std::vector<pid_t> Children;
  for (const char Prefix : {'A', 'B'}) {
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    // _exit ends the child without returning into the test framework, whose teardown would remove
    // the folder under the other processes. The exit code carries the result back to the parent.
    if (Child == 0) ::_exit(WriteKeys(FPath, Prefix, kKeysPerWriter) ? 0 : 1);
    Children.push_back(Child);
  }
  for (const pid_t Child : Children) {
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }
  ExpectAllKeys(FPath, kKeysPerWriter);
  // Whichever writer came first, the lines before the keys stay as they were.
  EXPECT_EQ(Get().rfind("; shared by two launchers\r\n[Shared]\r\n", 0), 0u);
  EXPECT_EQ(Entries(), (std::set<std::string>{"Zelk_Run.ini", "Zelk_Run.ini.lock"}));
}

// The lock has to hold between threads of one process as well, which locks owned by the process as
// a whole would not do. The file does not exist yet, so the two writers also compete to create it
// and its section.
TEST_F(TIniFileTest, ConcurrentWriterThreadsAllLand) {
  bool OkA = false;
  bool OkB = false;
  std::thread WriterA([&] { OkA = WriteKeys(FPath, 'A', kKeysPerWriter); });
  std::thread WriterB([&] { OkB = WriteKeys(FPath, 'B', kKeysPerWriter); });
  // The flags are plain bools, each written by one thread, and may be read only after both joins.
  WriterA.join();
  WriterB.join();
  EXPECT_TRUE(OkA);
  EXPECT_TRUE(OkB);
  ExpectAllKeys(FPath, kKeysPerWriter);
}

// What the store should hold after the first Count writes of the killed writer below.
std::string AfterWrites(const std::string& Base, int Count) {
  // This must match the child's writes byte for byte, so the key names, the length 4000 and the
  // letter sequence have to change in both places. Base ends with the [S] header, so the new keys
  // simply follow at the end.
  std::string Content = Base;
  for (int I = 0; I < Count; ++I) {
    Content += "K" + std::to_string(I) + "=" + std::string(4000, static_cast<char>('a' + I % 26));
    Content += "\r\n";
  }
  return Content;
}

// After each kill the file must equal the state after some whole number of writes, from 0 to 300.
// Large values make the file grow quickly, which gives the kill more chance to fall inside a
// write.
TEST_F(TIniFileTest, WriterKilledHalfwayLeavesOldOrNewFile) {
  const std::string Base = "[Keep]\r\nA=1\r\n[S]\r\n";
  constexpr int kWrites = 300;
  // The fixed seed repeats the delays from run to run, though not the exact point at which a kill
  // lands.
  std::mt19937 Random(12345);
  int RoundsWithLeftover = 0;
  for (int Round = 0; Round < 15; ++Round) {
    Put(Base);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      TIniFileStore Store(FPath);
      for (int I = 0; I < kWrites; ++I) {
        Store.WriteString("S", "K" + std::to_string(I),
                          std::string(4000, static_cast<char>('a' + I % 26)));
      }
      ::_exit(0);
    }
    // The delay is 2 to 41 ms, since the remainder runs from 0 to 39.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + Random() % 40));
    ::kill(Child, SIGKILL);
    int Status = 0;
    // The child must be gone and reaped before the file is read: until then it could still write,
    // and its process id would still be in use.
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);

    const std::string Content = Get();
    int Landed = -1;
    // Looks for the write count whose content matches. Landed stays at -1 when none does, which
    // means a mixed or cut-off file.
    for (int Count = 0; Count <= kWrites && Landed < 0; ++Count) {
      if (Content == AfterWrites(Base, Count)) Landed = Count;
    }
    EXPECT_GE(Landed, 0) << "round " << Round << ": a torn file of " << Content.size() << " bytes";
    // The store and its lock file make two entries, so a third is a temporary file of the killed
    // writer.
    if (Entries().size() > 2) ++RoundsWithLeftover;

    // The killed writer's lock went with it, and the next write clears what it left.
    TIniFileStore Store(FPath);
    EXPECT_TRUE(Store.WriteString("Keep", "A", "2"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"Zelk_Run.ini", "Zelk_Run.ini.lock"}));
  }
  // The kills did land in the middle of writes.
  EXPECT_GT(RoundsWithLeftover, 0);
}

TEST_F(TIniFileTest, OnlyLeftoversOfEndedWritersAreRemoved) {
  Put("[S]\r\nk=v\r\n");
  // This child exists only to give a process id that was real and has ended; waiting for it also
  // frees the id.
  const pid_t Ended = ::fork();
  ASSERT_GE(Ended, 0);
  if (Ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(Ended, nullptr, 0), Ended);
  // The name carries the writer's process id and then a number. The store judges by that id, so
  // the test's parent stands for a running writer, and the name with "notes" in place of an id is
  // not a leftover at all.
  const std::string OfEnded = "Zelk_Run.ini.tmp." + std::to_string(Ended) + ".0";
  const std::string OfRunning = "Zelk_Run.ini.tmp." + std::to_string(::getppid()) + ".3";
  const std::string Unrelated = "Zelk_Run.ini.tmp.notes";
  for (const std::string& Name : {OfEnded, OfRunning, Unrelated}) {
    std::ofstream(FDir / Name) << "partial";
  }
  TIniFileStore Store(FPath);
  ASSERT_TRUE(Store.WriteString("S", "k", "w"));
  EXPECT_EQ(Entries(),
            (std::set<std::string>{"Zelk_Run.ini", "Zelk_Run.ini.lock", OfRunning, Unrelated}));
}

// Reading does not wait for the lock, so a stuck peer can only make writes fail, and they fail
// within the time limit.
TEST_F(TIniFileTest, PeerHoldingTheLockCostsWritesNotReads) {
  Put("[S]\r\nk=v\r\n");
  // Another process's lock: flock locks of separate opens of the file exclude each other.
  const int Peer = ::open((FPath.string() + ".lock").c_str(), O_RDONLY | O_CREAT, 0600);
  ASSERT_GE(Peer, 0);
  ASSERT_EQ(::flock(Peer, LOCK_EX), 0);

  // The short limit of 100 ms keeps the failing writes below from taking long.
  TIniFileStore Store(FPath, std::chrono::milliseconds(100));
  // Twice the allowed number of pending waits takes the loop past that bound, where a write must
  // still return false and leave the file alone.
  for (int Attempt = 0; Attempt < 2 * TStorageLock::kMaxPendingWaits; ++Attempt) {
    EXPECT_FALSE(Store.WriteString("S", "k", "lost"));
  }
  EXPECT_EQ(Store.ReadString("S", "k"), "v");
  EXPECT_EQ(Get(), "[S]\r\nk=v\r\n");

  // Once the peer lets go, the abandoned waits end and writes land again (with the usual
  // time limit: the abandoned waits take the lock in turn before they let it go).
  ::close(Peer);
  TIniFileStore Later(FPath);
  EXPECT_TRUE(Later.WriteString("S", "k", "kept"));
  EXPECT_EQ(Later.ReadString("S", "k"), "kept");
}

}  // namespace
}  // namespace launcher::backends::posix
