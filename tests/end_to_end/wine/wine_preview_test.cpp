// `kdm.exe preview` under wine: a disc folder tried in the Windows launcher, in kdm.exe's own
// process, as an inserted disc on its drive. The menu shows, the disc's program passes its disc
// check and runs from that drive, the Windows folder's storage file is left alone for a scratch
// one, which goes when the preview ends, and a save of the script starts the menu again in the
// same process.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "menu_disc.h"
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

// The record of the program on the disc, in C:, which it is told by its parameter.
constexpr const char* DriveTypeRecordName = "drive-type.txt";
// A fresh prefix starts wine's own services with the first program.
constexpr std::chrono::seconds StartTimeout{60};

std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

struct TAccountUnderTest {
  std::string Name;
  TPrefixTemplate (*Template)();
};

void PrintTo(const TAccountUnderTest& Account, std::ostream* Out) { *Out << Account.Name; }

class WinePreviewTest : public ::testing::TestWithParam<TAccountUnderTest> {
 protected:
  void SetUp() override {
    Sandbox =
        std::make_unique<TWineSandbox>(LAUNCHER_PROGRAM, RECORDING_PROGRAM, GetParam().Template());
    Server = std::make_unique<TXvfbServer>(Sandbox->LogFolder() / "xvfb.log");
    TMenuDisc::TPlace Place = Sandbox->MenuDiscPlace();
    Place.DiscProgram = "Programs\\drivetype.exe";
    Place.DiscProgramParameters = std::string("C:\\") + DriveTypeRecordName;
    Disc = std::make_unique<TMenuDisc>(Place, KDM_PROGRAM);
    fs::create_directory(Sandbox->Disc() / "Programs");
    fs::copy_file(DRIVE_TYPE_PROGRAM, Sandbox->Disc() / "Programs" / "drivetype.exe");
    // kdm.exe lies in P:, the sandbox's folder. The disc folder is a drive of its own, Q:, as a
    // user maps a folder to a drive: wine opens no file through a drive that a program defines
    // for itself (DefineDosDeviceW), which a preview of a folder that is no drive's root makes
    // on Windows, so these runs take the folder's own drive.
    fs::copy_file(KDM_EXE_PROGRAM, Sandbox->Root() / "kdm.exe");
    fs::remove(Sandbox->Prefix().Folder() / "dosdevices" / "d:");
    Sandbox->Prefix().MapDrive('p', Sandbox->Root());
    Sandbox->Prefix().MapDrive('q', Sandbox->Disc());
    Pointer = std::make_unique<TPointer>(Server->DisplayName());
  }

  void TearDown() override {
    if (!Sandbox) return;
    Sandbox->Prefix().EndAll();
    Preview.reset();
    if (HasFailure()) std::cerr << Sandbox->Logs();
  }

  void StartPreview(const std::vector<std::string>& Arguments = {},
                    const std::string& Folder = "Q:\\") {
    std::vector<std::string> Command = {"preview", Folder};
    Command.insert(Command.end(), Arguments.begin(), Arguments.end());
    Preview = Sandbox->Prefix().Start("P:\\kdm.exe", Command, Server->DisplayName(),
                                      Sandbox->Root(), Sandbox->LogFolder() / "kdm-preview.log");
  }

  // How the prefix holds the disc folder's drive.
  fs::path DiscDriveLink() const { return Sandbox->Prefix().Folder() / "dosdevices" / "q:"; }
  fs::path DriveTypeRecord() const { return Sandbox->Prefix().DriveC() / DriveTypeRecordName; }

  // The preview's scratch storage folders in the user's temporary folder.
  std::vector<fs::path> ScratchFolders() const {
    std::vector<fs::path> Found;
    // Wine's %TEMP%: the Temp folder of the user's profile.
    const fs::path Temporary =
        Sandbox->Prefix().LocalAppData().parent_path().parent_path() / "Temp";
    std::error_code Ignored;
    for (const auto& Entry : fs::directory_iterator(Temporary, Ignored)) {
      if (Entry.path().filename().string().starts_with("kdm-preview-"))
        Found.push_back(Entry.path());
    }
    return Found;
  }

  // Whether the script's error box shows, centred on the screen: the middle row of the screen,
  // right of the menu, is bare screen (black) while none is open.
  bool ErrorBoxShows() {
    const pictures::TBitmap Screen = Server->Capture();
    const std::int64_t Row = Screen.Height() / 2;
    for (std::int64_t X = TMenuDisc::Left + TMenuDisc::Width; X < Screen.Width(); ++X) {
      if (Screen.Pixel(X, Row) != 0) return true;
    }
    return false;
  }

  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel,
                                   std::chrono::milliseconds Timeout = EffectTimeout) {
    return ScreenShows(*Server, *Preview, Point, Pixel, Timeout);
  }

  std::unique_ptr<TWineSandbox> Sandbox;
  std::unique_ptr<TXvfbServer> Server;
  std::unique_ptr<TMenuDisc> Disc;
  std::unique_ptr<TPointer> Pointer;
  std::unique_ptr<TChildProcess> Preview;
};

TEST_P(WinePreviewTest, TheMenuShowsItsProgramPassesTheDiscCheckAndTheStorageIsScratch) {
  const std::string WindowsStorage = ReadText(Sandbox->WindowsStorageFile());
  StartPreview();
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, StartTimeout))
      << "the menu's background";
  const pictures::TBitmap Screen = Server->Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Screen.Pixel(Point.Point.X, Point.Point.Y), Point.Pixel) << Point.What;
  }

  Pointer->ClickAt(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y);
  // A failed disc check would show its prompt instead, and the program would not run. The
  // system calls the drive fixed; the launcher takes it for the CD-ROM drive.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DriveTypeRecord()); }))
      << "the disc's program did not run";
  EXPECT_EQ(ReadLines(DriveTypeRecord()),
            (std::vector<std::string>{"Q:\\Programs\\drivetype.exe", "Q:\\Programs", "fixed"}));

  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  ASSERT_EQ(ScratchFolders().size(), 1u) << "the scratch storage folder";
  const fs::path Scratch = ScratchFolders().front();
  EXPECT_TRUE(WaitUntil([&] {
    return ReadIniValue(Scratch / "Zelk_Run.ini", "Storage", TMenuDisc::SavedKey) ==
           std::optional<std::string>(TMenuDisc::SavedValue);
  })) << "the click's value in the scratch storage";
  Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0) << "the preview ends with the script";
  EXPECT_EQ(ReadText(Sandbox->WindowsStorageFile()), WindowsStorage);
  EXPECT_FALSE(fs::exists(Sandbox->StorageFile()) &&
               Sandbox->StorageFile() != Sandbox->WindowsStorageFile())
      << "no copy of the Windows folder's storage file";
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(DiscDriveLink()))) << "the folder's drive stays";
  EXPECT_EQ(ScratchFolders(), std::vector<fs::path>{});
}

// A folder that is no drive's root needs a drive of its own: with D: to Z: all taken, there is
// none to define.
TEST_P(WinePreviewTest, WithNoLetterFreeItSaysSoAndLeavesNothing) {
  for (char Letter = 'd'; Letter <= 'z'; ++Letter) {
    if (Letter != 'p' && Letter != 'q') Sandbox->Prefix().MapDrive(Letter, Sandbox->Root());
  }
  StartPreview({}, "P:\\disc");
  EXPECT_EQ(Preview->WaitForExit(StartTimeout), 1);
  const std::vector<std::string> Log = ReadLines(Sandbox->LogFolder() / "kdm-preview.log");
  EXPECT_NE(
      std::find(Log.begin(), Log.end(), "kdm preview: No drive letter is free for the disc folder"),
      Log.end())
      << Sandbox->Logs();
  EXPECT_EQ(ScratchFolders(), std::vector<fs::path>{});
}

TEST_P(WinePreviewTest, TheIniOptionNamesTheStorageFile) {
  const fs::path Storage = Sandbox->Root() / "trial.ini";
  StartPreview({"--ini", "P:\\trial.ini"});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, StartTimeout))
      << "the menu's background";
  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  EXPECT_TRUE(WaitUntil([&] {
    return ReadIniValue(Storage, "Storage", TMenuDisc::SavedKey) ==
           std::optional<std::string>(TMenuDisc::SavedValue);
  }));
  EXPECT_EQ(ScratchFolders(), std::vector<fs::path>{}) << "no scratch storage";
  Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
  EXPECT_TRUE(fs::exists(Storage)) << "the named storage file stays";
}

// Ctrl-C in kdm.exe's console (wine gives it for SIGINT) ends the preview by its own path: the
// scratch storage goes.
TEST_P(WinePreviewTest, CtrlCEndsThePreviewAndTheScratchStorageGoes) {
  StartPreview();
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, StartTimeout))
      << "the menu's background";
  ASSERT_EQ(ScratchFolders().size(), 1u) << "the scratch storage folder";
  ASSERT_EQ(::kill(Preview->Pid(), SIGINT), 0);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
  EXPECT_EQ(ScratchFolders(), std::vector<fs::path>{});
}

// Live reload: a saved change to the script shows without a new process; a script that fails
// shows its error box, which the next good save takes away with the launcher that showed it.
TEST_P(WinePreviewTest, ASaveStartsTheMenuAgainAndTakesAnErrorBoxAway) {
  const fs::path Script = Sandbox->Disc() / "launcher.kdm";
  const auto Save = [&Script](const std::string& From, const std::string& To) {
    std::string Text = ReadText(Script);
    const std::size_t At = Text.find(From);
    ASSERT_NE(At, std::string::npos) << From;
    Text.replace(At, From.size(), To);
    testing::WriteFile(Script, Text);
  };
  StartPreview();
  ASSERT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::QuitColour, StartTimeout))
      << "the quit button";

  // The quit button now shows the run button's picture.
  Save("\"quit.bmp\"", "\"run.bmp\"");
  EXPECT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::RunColour)) << "the changed script";
  // A misspelt command: the error box instead of the menu, and the preview goes on.
  Save("MENU.SHOW", "MENU.SHOWW");
  EXPECT_TRUE(WaitUntil([&] { return ErrorBoxShows() || !Preview->Running(); })) << "no error box";
  EXPECT_TRUE(Preview->Running());
  Save("MENU.SHOWW", "MENU.SHOW");
  EXPECT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::RunColour)) << "the mended script";
  EXPECT_TRUE(WaitUntil([&] { return !ErrorBoxShows(); })) << "the error box stays";
  EXPECT_TRUE(Preview->Running());

  Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , WinePreviewTest,
    ::testing::Values(TAccountUnderTest{"Administrator", AdministratorPrefixTemplate},
                      TAccountUnderTest{"StandardUser", StandardUserPrefixTemplate}),
    [](const ::testing::TestParamInfo<TAccountUnderTest>& Info) { return Info.param.Name; });

}  // namespace
}  // namespace launcher::end_to_end
