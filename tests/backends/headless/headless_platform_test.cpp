// The headless machine as a whole: shell and sound lines, screen snapshots at virtual times
// with their warnings, and the order in which it goes away.

#include "backends/headless/headless_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "headless_fixture.h"
#include "pictures/png_test_reader.h"

namespace launcher::backends::headless::testing {
namespace {

namespace fs = std::filesystem;

TEST(HeadlessShellAndSound, WriteWhatTheyAreAskedAndTheShellGivesItsResult) {
  std::ostringstream Out;
  // A clock fixed at 7 puts the same time in each line, so the whole output can be compared as one
  // string.
  TTranscript Transcript(Out, [] { return 7; });
  posix::TDriveTable Drives;
  Drives.Add('D', fs::temp_directory_path(), posix::TDriveKind::CdRom);
  posix::TPosixFileSystem Files(Drives);
  // The 2 is the result that both Open calls return and that both lines record.
  THeadlessShell Shell(Transcript, 2, {}, Files);
  EXPECT_EQ(Shell.Open({"open", "D:\\Setup\\Setup.exe", "/s \"x y\"", "D:\\Setup",
                        platform::TShowMode::Maximized}),
            2);
  // The name goes in with the single byte E9 and comes out in the transcript as é. The dot ends
  // the hex escape, so no later letter is drawn into it.
  EXPECT_EQ(Shell.Open({"explore", "caf\xE9.html", "", "", platform::TShowMode::Hidden}), 2);

  THeadlessSoundPlayer Sound(Transcript);
  // Thirteen bytes: the RIFF tag, a four-byte size, the WAVE tag and one byte more. The size field
  // says 4 although 5 bytes follow it, and the sound is still played, so that field is not held
  // against the real length.
  std::vector<std::uint8_t> Wave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 0};
  Sound.Play(Wave);
  // Eleven bytes stop after "WAV", one short of the full tag.
  Sound.Play(std::span(Wave).first(11));  // too short for the header
  // Long enough now, but the tag reads "WOVE", so the content is refused rather than the length.
  Wave[9] = 'O';
  Sound.Play(Wave);
  // An empty sound is refused with a line of its own like the others; a refusal does not throw.
  Sound.Play({});
  Sound.Stop();
  EXPECT_EQ(
      Out.str(),
      R"({"t":7,"ev":"shell","verb":"open","file":"D:\\Setup\\Setup.exe","params":"/s \"x y\"","dir":"D:\\Setup","show":"maximized","result":2})"
      "\n"
      R"({"t":7,"ev":"shell","verb":"explore","file":"café.html","params":"","dir":"","show":"hidden","result":2})"
      "\n"
      R"({"t":7,"ev":"sound","op":"play","bytes":13})"
      "\n"
      R"({"t":7,"ev":"sound","op":"refused","bytes":11})"
      "\n"
      R"({"t":7,"ev":"sound","op":"refused","bytes":13})"
      "\n"
      R"({"t":7,"ev":"sound","op":"refused","bytes":0})"
      "\n"
      R"({"t":7,"ev":"sound","op":"stop","bytes":0})"
      "\n");
}

// Gives each test a fresh folder that serves as drive D, holds the settings file and receives the
// saved screens. The machine is a local of the test body, so it is gone before the destructor
// removes the folder.
class HeadlessMachine : public ::testing::Test {
 protected:
  HeadlessMachine() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable string and
    // not a literal.
    std::string Pattern = (fs::temp_directory_path() / "headless-platform-test-XXXXXX").string();
    FFolder = ::mkdtemp(Pattern.data());
  }
  ~HeadlessMachine() override { fs::remove_all(FFolder); }

  // Takes the options by value and completes them with the drive and the settings path, replacing
  // any IniFile the caller set. The machine writes to FOut, which therefore has to outlive it.
  std::unique_ptr<THeadlessPlatform> Platform(THeadlessOptions Options) {
    Options.Drives.Add('D', FFolder, posix::TDriveKind::CdRom);
    Options.IniFile = FFolder / "Zelk_Run.ini";
    return std::make_unique<THeadlessPlatform>(std::move(Options), FOut);
  }
  pictures::TBitmap Png(const std::string& Name) const {
    std::ifstream In(FFolder / Name, std::ios::binary);
    // Stream buffer iterators pass on each byte, whereas formatted ones would skip bytes that look
    // like white space and spoil the PNG.
    std::vector<std::uint8_t> Data{std::istreambuf_iterator<char>(In), {}};
    return launcher::testing::ReadPngForTest(Data).Pixels;
  }

  fs::path FFolder;
  std::ostringstream FOut;
  std::vector<std::string> FLog;
};

TEST_F(HeadlessMachine, SavesTheScreenAtTheRequestedTimesAndWarnsOfTheRest) {
  THeadlessOptions Options;
  Options.ScreenWidth = 3;
  Options.ScreenHeight = 2;
  Options.UntilMs = 100;
  // The times are deliberately out of order: 100 stands before 50, yet each picture must show its
  // own moment. The entry at 60 names a folder that does not exist, and the one at 101 lies past
  // the end of the run.
  Options.Renders = {{0, FFolder / "start.png"},
                     {100, FFolder / "end.png"},
                     {50, FFolder / "half.png"},
                     {60, FFolder / "no" / "such" / "folder.png"},
                     {101, FFolder / "late.png"}};
  auto Machine = Platform(std::move(Options));
  TFakeEvents Events("W", FLog);
  auto Window = Machine->Desktop().CreateWindow("W", Events);
  Window->SetBounds(1, 0, 2, 2);
  Window->Show();
  const std::uint32_t Red[] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
  const std::uint32_t Green = 0x00FF00;
  Window->Paint({Red, 2, 2}, 0, 0);
  auto Repaint = Machine->Application().CreateTimer();
  Repaint->SetInterval(50);
  // Pixel 1,1 of a window placed at 1,0 is pixel 2,1 of the screen, the one expected to be green
  // below.
  Repaint->SetOnTimer([&] { Window->Paint({&Green, 1, 1}, 1, 1); });
  // The red is painted before the loop starts, so the picture due at 0 already contains it.
  Machine->Loop().Run();

  // At 50 the timer has painted; at 100, the end of the run, it has painted again.
  pictures::TBitmap Start(3, 2);
  // A 2 by 2 window at 1,0 fills columns 1 and 2 of both rows; column 0 stays as a new bitmap has
  // it.
  Start.Fill({1, 0, 3, 2}, 0xFF0000);
  EXPECT_EQ(Png("start.png"), Start);
  pictures::TBitmap Painted = Start;
  Painted.SetPixel(2, 1, 0x00FF00);
  EXPECT_EQ(Png("half.png"), Painted);
  EXPECT_EQ(Png("end.png"), Painted);
  const std::vector<std::string> Warnings = Machine->Warnings();
  // Stops the test here on a wrong count, because the next lines index the list. The failed write
  // at 60 did not end the run, since end.png was saved at 100.
  ASSERT_EQ(Warnings.size(), 2U);
  EXPECT_NE(Warnings[0].find("folder.png: cannot write"), std::string::npos) << Warnings[0];
  EXPECT_NE(Warnings[1].find("--render 101="), std::string::npos) << Warnings[1];
  EXPECT_NE(Warnings[1].find("the run ended at 100 ms"), std::string::npos) << Warnings[1];
  EXPECT_FALSE(fs::exists(FFolder / "late.png"));
}

TEST_F(HeadlessMachine, ReleasedObjectsGoBeforeTheScreenAndTheLoop) {
  auto Machine = Platform({});
  // An object of the core whose release is still waiting when the run ends: it holds a window
  // and a timer of the platform.
  struct TReleased {
    std::unique_ptr<TFakeEvents> Events;
    std::unique_ptr<platform::TPlatformWindow> Window;
    std::unique_ptr<platform::TTimer> Timer;
  };
  // The closure below shares ownership with this pointer, so it can become the last owner once the
  // local one is reset.
  auto Object = std::make_shared<TReleased>();
  Object->Events = std::make_unique<TFakeEvents>("W", FLog);
  Object->Window = Machine->Desktop().CreateWindow("W", *Object->Events);
  Object->Timer = Machine->Application().CreateTimer();
  Object->Window->Release();
  // The lambda is mutable because resetting its captured pointer changes it. Whether the closure
  // is run or merely dropped, the window and the timer are destroyed with it.
  Machine->Application().DeferRelease([Object]() mutable { Object.reset(); });
  // From here only the waiting release keeps the window and the timer alive.
  Object.reset();
  Machine.reset();  // under the address sanitizer a wrong order is a use after free
  // There is no value to compare: the test passes when the teardown above completes.
  SUCCEED();
}

}  // namespace
}  // namespace launcher::backends::headless::testing
