// The pieces of launching below whole scripts: placeholder expansion, the identity's mutex
// name, the order of an any-drive search and tree walks over host folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "backends/posix/posix_file_system.h"
#include "interpreter/disc_request.h"
#include "interpreter/interpreter.h"
#include "interpreter/placeholders.h"
#include "interpreter/tree_search.h"

namespace launcher::interpreter {
namespace {

namespace fs = std::filesystem;

// Drive values end in the colon and path values in a backslash, so a parameter adds its own
// backslash after a drive only: "!!LAUNCHER DRIVE!!\data" gives "E:\data".
TEST(Placeholders, AreReplacedWhereverTheyStandInAnyCase) {
  const std::string Exe = "E:\\Disc\\Launcher.exe";
  const std::string Target = "C:\\Program Files\\App\\app.exe";
  struct TCase {
    std::string Parameters, Expected;
  };
  // A placeholder needs its marks at both ends, and a mark beyond them is kept: "!!!launcher
  // drive!!!" keeps one on each side of "E:".
  const TCase Cases[] = {
      {"/cd=!!LAUNCHER DRIVE!!\\data", "/cd=E:\\data"},
      {"!!launcher drive!! !!Launcher Drive!!", "E: E:"},
      {"!!file to run drive!!|!!launcher path!!|!!file to run path!!",
       "C:|E:\\Disc\\|C:\\Program Files\\App\\"},
      {"\"!!launcher exe!!\" \"!!FILE TO RUN EXE!!\"",
       "\"E:\\Disc\\Launcher.exe\" \"C:\\Program Files\\App\\app.exe\""},
      {"", ""},
      {"!!launcher drive", "!!launcher drive"},
      {"!!!launcher drive!!!", "!E:!"},
      // Overlapping placeholders: the earlier one in the list goes first.
      {"!!launcher exe!!launcher path!!", "!!launcher exeE:\\Disc\\"},
      // Accented letters are not folded.
      {"!!LAUNCHER DRÏVE!!", "!!LAUNCHER DRÏVE!!"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(ExpandPlaceholders(Case.Parameters, Exe, Target), Case.Expected) << Case.Parameters;
  }
}

TEST(Placeholders, AValueHoldingAPlaceholderIsNotSearchedAgain) {
  // A folder on the user's disk may be called anything; its name must not make the expansion
  // run for ever.
  const std::string Target = "C:\\!!file to run exe!!\\!!launcher drive\\app.exe";
  // The inserted path holds the very placeholder it replaces, so a search begun again from the
  // front would find it after each replacement.
  EXPECT_EQ(ExpandPlaceholders("!!file to run exe!!!!", "E:\\L.exe", Target), Target + "!!");
  // A different placeholder inside the value must stay as text as well.
  EXPECT_EQ(ExpandPlaceholders("!!file to run path!!", "E:\\L.exe", Target),
            "C:\\!!file to run exe!!\\!!launcher drive\\");
}

// White space around the identity is dropped, and an identity with nothing left gives the bare
// prefix. Upper-casing leaves the byte E9 as it is.
TEST(LauncherIdentity, MutexNamesDropBackslashesAndAreCutAndUpperCased) {
  EXPECT_EQ(LauncherMutexName(""), "QUORVANTELIXID");
  EXPECT_EQ(LauncherMutexName(" \t\r\n"), "QUORVANTELIXID");
  EXPECT_EQ(LauncherMutexName("  my\\disc\\ "), "QUORVANTELIXIDMYDISC");
  EXPECT_EQ(LauncherMutexName("\\"), "QUORVANTELIXID");
  EXPECT_EQ(LauncherMutexName("caf\xE9"), "QUORVANTELIXIDCAF\xE9");
  const std::string Long(100, 'a');
  EXPECT_EQ(LauncherMutexName(Long + "x"), LauncherMutexName(Long + "y"));
  // 14 characters of prefix and at most 100 of the identity.
  EXPECT_EQ(LauncherMutexName(Long).size(), 114u);
  // The differing letter is the 100th here, the last one kept. In the pair above it is the 101st
  // and is cut off, so those two identities share one mutex name.
  EXPECT_NE(LauncherMutexName(std::string(99, 'a') + "x"),
            LauncherMutexName(std::string(99, 'a') + "y"));
}

TEST(DiscSearch, AnyDriveGoesCdRomsRemovablesFixedThenTheRestDownward) {
  backends::posix::TDriveTable Drives;
  using platform::TDriveKind;
  // The letters are added out of order, so the expected order cannot come from the order of
  // adding. M, a RAM disk between two remote drives, shows that the rest go by letter alone and
  // not by kind.
  for (const auto& [Letter, Kind] :
       std::vector<std::pair<char, TDriveKind>>{{'F', TDriveKind::CdRom},
                                                {'E', TDriveKind::CdRom},
                                                {'A', TDriveKind::Removable},
                                                {'D', TDriveKind::Fixed},
                                                {'C', TDriveKind::Fixed},
                                                {'M', TDriveKind::RamDisk},
                                                {'Z', TDriveKind::Remote},
                                                {'B', TDriveKind::Remote}}) {
    Drives.Add(Letter, "/", Kind);
  }
  const backends::posix::TPosixFileSystem Files(Drives);
  EXPECT_EQ(AnyDriveSearchOrder(Files), (std::vector<std::string>{"E:\\", "F:\\", "A:\\", "C:\\",
                                                                  "D:\\", "Z:\\", "M:\\", "B:\\"}));
}

// Checked from both starting states: code that merely switched the silence off at its end would
// pass the first half and fail the second.
TEST(DiscSearch, PutsBackTheDriveErrorSettingItFound) {
  std::ostringstream Out;
  backends::headless::THeadlessOptions Options;
  Options.Drives.Add('D', fs::temp_directory_path(), platform::TDriveKind::CdRom);
  backends::headless::THeadlessPlatform Platform(std::move(Options), Out);
  auto& Files = Platform.HostFiles();
  EXPECT_FALSE(RequestDisc(Platform, "no such disc", "Insert it", true));  // Cancel
  EXPECT_FALSE(Files.Silenced());
  Files.SilenceDriveErrors();
  EXPECT_FALSE(RequestDisc(Platform, "no such disc", "Insert it", false));
  EXPECT_TRUE(Files.Silenced());
}

// Gives each test a fresh temporary folder as drive C:, so that the paths found can be compared in
// full.
class TreeSearch : public ::testing::Test {
 protected:
  TreeSearch() {
    std::string Pattern = (fs::temp_directory_path() / "tree-search-XXXXXX").string();
    FRoot = ::mkdtemp(Pattern.data());
    backends::posix::TDriveTable Drives;
    Drives.Add('C', FRoot, platform::TDriveKind::Fixed);
    FFiles = std::make_unique<backends::posix::TPosixFileSystem>(Drives);
  }
  ~TreeSearch() override {
    std::error_code Ignored;
    // Without its permissions back, an unprivileged user could not empty this folder. Most tests
    // have no such folder; the error code keeps that from throwing out of the destructor.
    fs::permissions(FRoot / "Locked", fs::perms::owner_all, Ignored);
    fs::remove_all(FRoot, Ignored);
  }
  void File(const fs::path& Relative) {
    fs::create_directories((FRoot / Relative).parent_path());
    std::ofstream(FRoot / Relative) << "x";
  }
  std::vector<std::string> All(TTreeSearch& Search, const std::string& Folder,
                               const std::string& Name) {
    std::vector<std::string> Found;
    // Returning false tells the walk to go on, so every match is collected; returning true would
    // end it at the first.
    Search.Walk(Folder, Name, [&Found](const std::string& Path) {
      Found.push_back(Path);
      return false;
    });
    return Found;
  }

  fs::path FRoot;
  std::unique_ptr<backends::posix::TPosixFileSystem> FFiles;
};

TEST_F(TreeSearch, IsDepthFirstInListingOrderAndIgnoresCase) {
  File("a/deep/APP.ID");
  File("app.id");
  File("b/app.Id");
  File("b/app.id.txt");
  TTreeSearch Search(*FFiles);
  // A subfolder is searched as soon as it is listed: "a" before the file "app.id".
  EXPECT_EQ(All(Search, "C:\\", "app.id"),
            (std::vector<std::string>{"C:\\a\\deep\\APP.ID", "C:\\app.id", "C:\\b\\app.Id"}));
  std::string First;
  // The drive without its backslash gives the same paths, and the accepted first match makes the
  // walk return true.
  EXPECT_TRUE(Search.Walk("C:", "APP.ID", [&First](const std::string& Path) {
    First = Path;
    return true;
  }));
  EXPECT_EQ(First, "C:\\a\\deep\\APP.ID");
  // The callback would accept anything, so false means that it was never called with a match.
  EXPECT_FALSE(Search.Walk("C:\\missing", "app.id", [](const std::string&) { return true; }));
}

TEST_F(TreeSearch, SkipsSearchedFoldersByNameAndByWhatTheyAre) {
  File("Programs/App/app.id");
  File("Other/app.id");
  // A second way to the skipped folder under another name: comparing paths alone would let the
  // walk report the file below Alias.
  fs::create_directory_symlink(FRoot / "Programs", FRoot / "Alias");
  TTreeSearch Search(*FFiles);
  Search.Skip("c:\\PROGRAMS");
  EXPECT_EQ(All(Search, "C:\\", "app.id"), (std::vector<std::string>{"C:\\Other\\app.id"}));
}

TEST_F(TreeSearch, NeverEntersAFolderItIsAlreadyWalkingAndSkipsUnreadableOnes) {
  File("Loop/Inner/x.txt");
  // Each link leads back to a folder that is still being walked. Followed, they would branch three
  // ways again at every level.
  for (const char* Link : {"Loop/Inner/Up1", "Loop/Inner/Up2", "Loop/Inner/Up3"}) {
    fs::create_directory_symlink(FRoot / "Loop", FRoot / Link);
  }
  File("Loop/Inner/app.id");
  File("Locked/app.id");
  File("Z/app.id");
  // Only after the file is in place, since an unprivileged user could not create it in a locked
  // folder.
  fs::permissions(FRoot / "Locked", fs::perms::none);
  TTreeSearch Search(*FFiles);
  // Locked comes before Loop in the listing, so its file goes to the front when it can be read.
  std::vector<std::string> Expected = {"C:\\Loop\\Inner\\app.id", "C:\\Z\\app.id"};
  // A privileged user reads every folder.
  if (::geteuid() == 0) Expected.insert(Expected.begin(), "C:\\Locked\\app.id");
  EXPECT_EQ(All(Search, "C:\\", "app.id"), Expected);
}

TEST_F(TreeSearch, WalksChainsDeeperThanTheFoldersItKeepsOpen) {
  fs::path Deep;
  for (int I = 0; I < 150; ++I) Deep /= "d";
  File(Deep / "app.id");
  // Found only if the walk comes back up all 150 levels and goes on with the root's listing.
  File("z/app.id");
  TTreeSearch Search(*FFiles);
  std::string Expected = "C:\\";
  for (int I = 0; I < 150; ++I) Expected += "d\\";
  EXPECT_EQ(All(Search, "C:\\", "app.id"),
            (std::vector<std::string>{Expected + "app.id", "C:\\z\\app.id"}));
}

}  // namespace
}  // namespace launcher::interpreter
