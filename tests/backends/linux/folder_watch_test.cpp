#include "backends/linux/folder_watch.h"

#include <poll.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "linux_test_folder.h"

namespace launcher::backends::linux_system {
namespace {

using testing::TTestFolder;
namespace fs = std::filesystem;

// Whether the watch reports a change within a second (the system queues its events at once;
// the second only bounds a wait that should never happen).
bool ChangedSoon(TFolderWatch& Watch) {
  pollfd Wait{Watch.Descriptor(), POLLIN, 0};
  if (poll(&Wait, 1, 1000) <= 0) return false;
  return Watch.TakeChanges();
}

void Write(const fs::path& Path, const char* Text) { std::ofstream(Path) << Text; }

TEST(FolderWatchTest, SeesEveryKindOfChangeBelowTheFolderAndNoEditorCompanion) {
  TTestFolder Disc;
  fs::create_directories(Disc / "pictures");
  Write(Disc / "launcher.kdm", "[First]");
  TFolderWatch Watch(Disc.Path());
  EXPECT_FALSE(Watch.TakeChanges());  // nothing yet

  Write(Disc / "launcher.kdm", "[First]\nX=1");  // written and closed
  EXPECT_TRUE(ChangedSoon(Watch));
  Write(Disc / "pictures" / "a.bmp", "BM");  // in a subfolder
  EXPECT_TRUE(ChangedSoon(Watch));
  // An editor's save: a companion file written, then moved over the script.
  Write(Disc / ".launcher.kdm.swp", "swap");
  EXPECT_FALSE(ChangedSoon(Watch));
  Write(Disc / "launcher.kdm~", "[First]");
  fs::rename(Disc / "launcher.kdm~", Disc / "launcher.kdm");
  EXPECT_TRUE(ChangedSoon(Watch));
  // A folder made after the watch began is watched too.
  fs::create_directory(Disc / "later");
  EXPECT_TRUE(ChangedSoon(Watch));
  Write(Disc / "later" / "b.bmp", "BM");
  EXPECT_TRUE(ChangedSoon(Watch));
  fs::remove(Disc / "pictures" / "a.bmp");
  EXPECT_TRUE(ChangedSoon(Watch));
  EXPECT_FALSE(Watch.TakeChanges());
}

TEST(FolderWatchTest, TheFilesItIgnoresAndTheirCompanionsDoNotCount) {
  TTestFolder Disc;
  TFolderWatch Watch(Disc.Path());
  Watch.Ignore(Disc / "Zelk_Run.ini");
  // The storage file as its writer replaces it: a lock, a temporary copy renamed over it.
  Write(Disc / "Zelk_Run.ini.lock", "");
  Write(Disc / "Zelk_Run.ini.tmp.1234", "[Storage]");
  fs::rename(Disc / "Zelk_Run.ini.tmp.1234", Disc / "Zelk_Run.ini");
  EXPECT_FALSE(ChangedSoon(Watch));
  Write(Disc / "Zelk_Run.initial", "");  // another file, whose name only begins the same
  EXPECT_TRUE(ChangedSoon(Watch));
}

TEST(FolderWatchTest, RefusesWhatIsNoFolder) {
  TTestFolder Disc;
  Write(Disc / "file.txt", "");
  EXPECT_THROW(TFolderWatch(Disc / "file.txt"), std::system_error);
  EXPECT_THROW(TFolderWatch(Disc / "missing"), std::system_error);
}

}  // namespace
}  // namespace launcher::backends::linux_system
