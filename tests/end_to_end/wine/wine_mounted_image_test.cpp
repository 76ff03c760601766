// Launcher.exe under wine started from the menu disc's image, mounted read-only through FUSE as
// a person's disc is and given to the prefix as its CD-ROM drive D:: the menu shows, the disc's
// own program runs from it once the disc check has found the disc's identity and finds its
// drive a CD-ROM, and the program that autorun.inf names is on the image.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "disc_image.h"
#include "menu_disc.h"
#include "mounted_image.h"
#include "pointer.h"
#include "screen_shows.h"
#include "scripts/disc_builder.h"
#include "test_prefix_templates.h"
#include "text_files.h"
#include "wait_until.h"
#include "wine_sandbox.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* ImageLabel = "E2E_IMAGE";
// The record of the program on the disc, in C:, which it is told by its parameter.
constexpr const char* DriveTypeRecordName = "drive-type.txt";
// A fresh prefix starts wine's own services with the first program.
constexpr std::chrono::seconds StartTimeout{60};

struct TAccountUnderTest {
  std::string Name;
  TPrefixTemplate (*Template)();
};

void PrintTo(const TAccountUnderTest& Account, std::ostream* Out) { *Out << Account.Name; }

class WineMountedImageTest : public ::testing::TestWithParam<TAccountUnderTest> {
 protected:
  void SetUp() override {
    if (const auto Why = TMountedImage::Unavailable()) GTEST_SKIP() << *Why;
    Sandbox =
        std::make_unique<TWineSandbox>(LAUNCHER_PROGRAM, RECORDING_PROGRAM, GetParam().Template());
    Server = std::make_unique<TXvfbServer>(Sandbox->LogFolder() / "xvfb.log");
    TMenuDisc::TPlace Place = Sandbox->MenuDiscPlace();
    Place.DiscProgram = "Programs\\drivetype.exe";
    Place.DiscProgramParameters = std::string("C:\\") + DriveTypeRecordName;
    Disc = std::make_unique<TMenuDisc>(Place, KDM_PROGRAM);
    fs::create_directory(Sandbox->Disc() / "Programs");
    fs::copy_file(DRIVE_TYPE_PROGRAM, Sandbox->Disc() / "Programs" / "drivetype.exe");

    const fs::path Work = Sandbox->Root() / "image";
    fs::create_directory(Work);
    MakeDiscImage(KDM_PROGRAM, Sandbox->Disc(), Work / "disc.iso", ImageLabel, TAutorun::Made);
    Image = std::make_unique<TMountedImage>(Work / "disc.iso", Work / "mount",
                                            Sandbox->LogFolder() / "fuseiso.log");
    Sandbox->ServeDiscFrom(Image->MountPoint());
    Pointer = std::make_unique<TPointer>(Server->DisplayName());
  }

  void TearDown() override {
    if (!Sandbox) return;
    // Every wine process lets go of the mount before it is unmounted.
    Sandbox->Prefix().EndAll();
    Menu.reset();
    if (HasFailure()) std::cerr << Sandbox->Logs();
  }

  fs::path DriveTypeRecord() const { return Sandbox->Prefix().DriveC() / DriveTypeRecordName; }

  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel,
                                   std::chrono::milliseconds Timeout = EffectTimeout) {
    return ScreenShows(*Server, *Menu, Point, Pixel, Timeout);
  }

  // In the order they go: the launcher ends before the image is unmounted.
  std::unique_ptr<TWineSandbox> Sandbox;
  std::unique_ptr<TXvfbServer> Server;
  std::unique_ptr<TMenuDisc> Disc;
  std::unique_ptr<TMountedImage> Image;
  std::unique_ptr<TPointer> Pointer;
  std::unique_ptr<TChildProcess> Menu;
};

TEST_P(WineMountedImageTest, ItsMenuShowsAndItsProgramRunsFromTheCdRomAfterTheDiscCheck) {
  Menu = Sandbox->StartLauncher(Server->DisplayName());
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, StartTimeout))
      << "the menu's background";
  const pictures::TBitmap Screen = Server->Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Screen.Pixel(Point.Point.X, Point.Point.Y), Point.Pixel) << Point.What;
  }

  Pointer->ClickAt(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y);
  // A failed disc check would show its prompt instead, and the program would not run.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DriveTypeRecord()); }))
      << "the disc's program did not run";
  EXPECT_EQ(ReadLines(DriveTypeRecord()),
            (std::vector<std::string>{"D:\\Programs\\drivetype.exe", "D:\\Programs", "cdrom"}));
  EXPECT_TRUE(Menu->Running());
}

TEST_P(WineMountedImageTest, TheProgramThatAutorunNamesIsOnTheImage) {
  const std::string Prefix = "open=";
  std::vector<std::string> Opened;
  for (const std::string& Line : ReadLines(Image->MountPoint() / "autorun.inf")) {
    if (Line.starts_with(Prefix)) Opened.push_back(Line.substr(Prefix.size()));
  }
  ASSERT_EQ(Opened.size(), 1u) << "autorun.inf names one program";
  EXPECT_TRUE(fs::is_regular_file(Image->MountPoint() / Opened.front())) << Opened.front();
}

INSTANTIATE_TEST_SUITE_P(
    , WineMountedImageTest,
    ::testing::Values(TAccountUnderTest{"Administrator", AdministratorPrefixTemplate},
                      TAccountUnderTest{"StandardUser", StandardUserPrefixTemplate}),
    [](const ::testing::TestParamInfo<TAccountUnderTest>& Info) { return Info.param.Name; });

}  // namespace
}  // namespace launcher::end_to_end
