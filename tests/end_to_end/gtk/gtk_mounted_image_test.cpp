// The Linux Launcher started from the menu disc's image, mounted read-only through FUSE as a
// person's disc is: the menu shows, the mount is a CD-ROM drive holding the disc's identity, and
// the disc's own program runs from it once the disc check has found that identity.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/linux/linux_drives.h"
#include "backends/linux/mount_table.h"
#include "child_process.h"
#include "disc_image.h"
#include "gtk_launcher.h"
#include "menu_disc.h"
#include "mounted_image.h"
#include "pointer.h"
#include "recording_script.h"
#include "screen_shows.h"
#include "text_files.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* ImageLabel = "E2E_IMAGE";

class GtkMountedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto Why = TMountedImage::Unavailable()) GTEST_SKIP() << *Why;
    Launcher = std::make_unique<TGtkLauncher>(LAUNCHER_PROGRAM);
    Server = std::make_unique<TXvfbServer>(Launcher->LogFolder() / "xvfb.log");
    TMenuDisc::TPlace Place = Launcher->MenuDiscPlace();
    Place.DiscProgram = "Programs\\program.sh";
    Place.DiscProgramParameters = "from disc";
    Disc = std::make_unique<TMenuDisc>(Place, KDM_PROGRAM);
    fs::create_directory(Launcher->DiscFolder() / "Programs");
    WriteRecordingScript(Launcher->DiscFolder() / "Programs" / "program.sh", DiscProgramRecord());

    const fs::path Work = Launcher->Elsewhere() / "image";
    fs::create_directory(Work);
    MakeDiscImage(KDM_PROGRAM, Launcher->DiscFolder(), Work / "disc.iso", ImageLabel);
    Image = std::make_unique<TMountedImage>(Work / "disc.iso", Work / "mount",
                                            Launcher->LogFolder() / "fuseiso.log");
    Launcher->ServeDiscFrom(Image->MountPoint());
    Pointer = std::make_unique<TPointer>(Server->DisplayName());
  }

  void TearDown() override {
    Menu.reset();
    if (HasFailure() && Launcher) std::cerr << ReadLogs(Launcher->LogFolder());
  }

  fs::path DiscProgramRecord() const { return Launcher->Elsewhere() / "disc-program.txt"; }

  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel) {
    return ScreenShows(*Server, *Menu, Point, Pixel);
  }

  // In the order they go: the launcher ends before the image is unmounted.
  std::unique_ptr<TGtkLauncher> Launcher;
  std::unique_ptr<TXvfbServer> Server;
  std::unique_ptr<TMenuDisc> Disc;
  std::unique_ptr<TMountedImage> Image;
  std::unique_ptr<TPointer> Pointer;
  std::unique_ptr<TChildProcess> Menu;
};

TEST_F(GtkMountedImageTest, ItsMenuShowsAndItsProgramRunsFromTheDiscAfterTheDiscCheck) {
  Menu = Launcher->Start(Server->DisplayName(), {});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
  const pictures::TBitmap Screen = Server->Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Screen.Pixel(Point.Point.X, Point.Point.Y), Point.Pixel) << Point.What;
  }
  EXPECT_EQ(Screen.Pixel(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y),
            TMenuDisc::DiscProgramColour)
      << "the disc program's button";

  Pointer->ClickAt(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y);
  // A failed disc check would show its prompt instead, and the program would not run.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DiscProgramRecord()); }))
      << "the disc's program did not run";
  const TProgramRecord Record = ReadScriptRecord(DiscProgramRecord());
  EXPECT_EQ(Record.Folder, (Image->MountPoint() / "Programs").string());
  EXPECT_EQ(Record.Arguments, (std::vector<std::string>{"from", "disc"}));
  EXPECT_TRUE(Menu->Running());
}

TEST_F(GtkMountedImageTest, TheMountIsAReadOnlyCdRomDriveWithTheDiscsIdentityAtItsRoot) {
  const auto Mounts = backends::linux_system::ReadMountTable();
  const fs::path Executable = Image->MountPoint() / "Launcher";
  const auto Drives = backends::linux_system::BuildDriveTable(Mounts, Executable);
  const auto Name = backends::linux_system::HostToWindowsPath(Drives, Executable);
  ASSERT_TRUE(Name.has_value());
  const backends::posix::TDrive* Drive = Drives.Find(Name->front());
  ASSERT_NE(Drive, nullptr);
  EXPECT_EQ(Drive->HostRoot, Image->MountPoint());
  EXPECT_EQ(Drive->Kind, platform::TDriveKind::CdRom);
  EXPECT_EQ(ReadLines(Drive->HostRoot / "DiscID.txt"), std::vector<std::string>{TMenuDisc::DiscId});
  // The image keeps the modes of the disc folder's files, and its mount is read-only.
  EXPECT_NE(fs::status(Executable).permissions() & fs::perms::owner_exec, fs::perms::none);
  const fs::path NewFile = Image->MountPoint() / "new.txt";
  EXPECT_EQ(::open(NewFile.c_str(), O_WRONLY | O_CREAT, 0644), -1);
  EXPECT_EQ(errno, EROFS);
}

}  // namespace
}  // namespace launcher::end_to_end
