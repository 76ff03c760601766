// Where the storage file lives: the XDG configuration folder, made private when it is missing.

#include "backends/linux/profile_location.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "linux_test_folder.h"

namespace launcher::backends::linux_system::testing {
namespace {

namespace fs = std::filesystem;

// Two levels are missing, config and deeper, and both must come out as 0700. Making only the last
// one private would fail the check on the parent.
TEST(ProfileLocationTest, IsInTheConfigurationFolderWhichIsMadeWhenMissing) {
  TTestFolder Folder;
  const fs::path Config = Folder / "config/deeper";
  EXPECT_EQ(ProfileFilePath({{{"XDG_CONFIG_HOME", Config.string()}, {"HOME", "/nonexistent"}}}),
            Config / "Zelk_Run.ini");
  EXPECT_TRUE(fs::is_directory(Config));
  // The mask keeps the nine permission bits and drops set-id and sticky bits, which a parent
  // folder may pass on.
  EXPECT_EQ(fs::status(Config).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(Folder / "config").permissions() & fs::perms::all, fs::perms::owner_all);
}

// An empty and a relative XDG value count as unset. HOME ends in a slash here; paths compare by
// their elements, so a doubled slash would pass too.
TEST(ProfileLocationTest, WithoutAnAbsoluteXdgValueItIsBelowHome) {
  TTestFolder Folder;
  const fs::path Home = Folder / "home";
  fs::create_directories(Home);
  for (const char* Config : {"", "relative/config"}) {
    SCOPED_TRACE(Config);
    EXPECT_EQ(ProfileFilePath({{{"XDG_CONFIG_HOME", Config}, {"HOME", Home.string() + "/"}}}),
              Home / ".config/Zelk_Run.ini");
  }
  EXPECT_TRUE(fs::is_directory(Home / ".config"));
}

// With neither XDG_CONFIG_HOME nor HOME given, TMPDIR is the base, and the user id in the folder's
// name keeps users of one temporary folder apart.
TEST(ProfileLocationTest, WithoutAHomeItIsInTheUsersPrivateTemporaryFolder) {
  TTestFolder Folder;
  const fs::path Private = Folder / ("disc-launcher-" + std::to_string(::getuid()));
  EXPECT_EQ(ProfileFilePath({{{"TMPDIR", Folder.Path().string()}}}), Private / "Zelk_Run.ini");
  EXPECT_EQ(fs::status(Private).permissions() & fs::perms::all, fs::perms::owner_all);

  // A folder of that name that anybody may write in is not used: nothing can be stored.
  ::chmod(Private.c_str(), 0777);
  // The folder now exists with mode 0777, so its name alone is not enough: the mode is looked at
  // again on the next call. Opening an ofstream creates a missing file where it can, so a failed
  // open shows that the returned path cannot hold a file.
  const fs::path Refused = ProfileFilePath({{{"TMPDIR", Folder.Path().string()}}});
  EXPECT_NE(Refused.parent_path(), Private);
  EXPECT_FALSE(std::ofstream(Refused).is_open());
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
