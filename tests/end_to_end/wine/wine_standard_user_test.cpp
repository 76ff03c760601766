// The storage file of a standard user of Windows, who cannot write the Windows folder: Launcher.exe
// under wine as an unprivileged user keeps what it stores in the per-user copy that the system's
// file virtualization uses, made from the Windows folder's file at the first write and read in
// preference from then on; the Windows folder's file is read while there is no copy, and is
// never changed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu_disc.h"
#include "pointer.h"
#include "scripts/disc_builder.h"
#include "test_prefix_templates.h"
#include "text_files.h"
#include "wait_until.h"
#include "wine_sandbox.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

// The first program of a prefix starts wine's services, which may take some seconds on a loaded
// machine.
constexpr std::chrono::seconds LauncherTimeout{60};

// What an administrator's launcher of another disc left in the Windows folder's file.
const std::string EarlierKey = "Earlier";
const std::string EarlierValue = "kept";
const std::string EarlierStorage = "[Storage]\r\n" + EarlierKey + "=" + EarlierValue + "\r\n";

// A window of its own colour (0x00BBGGRR in the script) where no menu reaches, shown by a script
// that SHOWs it.
constexpr const char* SignWindow =
    "NEWWINDOW SIGN\nSIGN.LEFT=600\nSIGN.TOP=420\nSIGN.WIDTH=120\nSIGN.HEIGHT=100\n"
    "SIGN.COLOR=16576";
constexpr TScreenPoint SignPoint{660, 470};
constexpr pictures::TPixel SignColour = 0xC04000;

// A script of the test from its lines.
std::string ScriptOf(std::initializer_list<std::string> Lines) {
  std::string Script;
  for (const std::string& Line : Lines) Script += Line + "\n";
  return Script;
}

std::string Hex(pictures::TPixel Pixel) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%06X", Pixel);
  return Text;
}

class WineStandardUserStorageTest : public ::testing::Test {
 protected:
  WineStandardUserStorageTest()
      : Server(Sandbox.LogFolder() / "xvfb.log"), Pointer(Server.DisplayName()) {}

  void TearDown() override {
    Sandbox.Prefix().EndAll();
    if (HasFailure()) std::cerr << Sandbox.Logs();
  }

  // Leaves Text as the Windows folder's storage file, as an administrator's launcher would have,
  // before any launcher of the test starts.
  void LeaveInWindowsFolder(const std::string& Text) {
    testing::WriteFile(Sandbox.WindowsStorageFile(), Text);
    FWindowsFolderText = Text;
  }

  // The Windows folder's file is as it was left.
  ::testing::AssertionResult WindowsFolderFileUnchanged() const {
    const std::vector<std::uint8_t> Bytes = testing::ReadBytes(Sandbox.WindowsStorageFile());
    if (std::string(Bytes.begin(), Bytes.end()) == FWindowsFolderText)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the Windows folder's storage file was changed";
  }

  // The value of Key in Section of the user's copy.
  std::optional<std::string> Stored(const std::string& Section, const std::string& Key) const {
    return ReadIniValue(Sandbox.StorageFile(), Section, Key);
  }

  std::unique_ptr<TChildProcess> StartLauncher(const std::vector<std::string>& Arguments = {}) {
    return Sandbox.StartLauncher(Server.DisplayName(), Arguments);
  }

  // Waits until the screen shows Pixel at Point, or Shower has ended.
  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel,
                                   TChildProcess& Shower,
                                   std::chrono::milliseconds Timeout = LauncherTimeout) {
    pictures::TPixel Seen = 0;
    WaitUntil(
        [&] {
          Seen = Server.Capture().Pixel(Point.X, Point.Y);
          return Seen == Pixel || !Shower.Running();
        },
        Timeout);
    if (Seen == Pixel) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen shows " << Hex(Seen) << " at " << Point.X
                                         << "," << Point.Y << " instead of " << Hex(Pixel);
  }

  // Runs a launcher of the disc's script Script and checks that it ends by itself with 0.
  ::testing::AssertionResult RunsToItsEnd(const std::string& Script) {
    const std::unique_ptr<TChildProcess> Launcher = StartLauncher({Script});
    const std::optional<int> Status = Launcher->WaitForExit(LauncherTimeout);
    if (!Status) return ::testing::AssertionFailure() << "the launcher of " << Script << " runs on";
    if (*Status != 0)
      return ::testing::AssertionFailure()
             << "the launcher of " << Script << " ended with status " << *Status;
    return ::testing::AssertionSuccess();
  }

  // Waits until the user's copy holds Value under Key in Section.
  ::testing::AssertionResult StoredSoon(const std::string& Section, const std::string& Key,
                                        const std::string& Value) {
    if (WaitUntil([&] { return Stored(Section, Key) == Value; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the user's copy holds " << Section << "/" << Key << " = "
           << Stored(Section, Key).value_or("(nothing)") << ", not " << Value;
  }

  TWineSandbox Sandbox{LAUNCHER_PROGRAM, RECORDING_PROGRAM, StandardUserPrefixTemplate()};
  TXvfbServer Server;
  TPointer Pointer;

 private:
  std::string FWindowsFolderText;
};

TEST_F(WineStandardUserStorageTest, AStoredValueAndAnInstallationRecordSurviveInTheUsersCopy) {
  // No installation record: the run button's launch searches for the installed program and
  // writes down where it found it. The administrator's launcher stored the click's key too.
  TMenuDisc::TPlace Place = Sandbox.MenuDiscPlace();
  const std::string InstalledUniqueFile = *Place.ToolWindowsFolder + "\\tool.id";
  Place.ToolWindowsFolder.reset();
  const TMenuDisc Disc(Place, KDM_PROGRAM);
  LeaveInWindowsFolder(EarlierStorage + TMenuDisc::SavedKey + "=the administrator's\r\n");

  {
    SCOPED_TRACE("the first run");
    const std::unique_ptr<TChildProcess> Menu = StartLauncher();
    ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, *Menu));
    Pointer.ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
    EXPECT_TRUE(StoredSoon("Storage", TMenuDisc::SavedKey, TMenuDisc::SavedValue));
    Pointer.ClickAt(TMenuDisc::RunButton.X, TMenuDisc::RunButton.Y);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(Disc.ToolRecord); }, LauncherTimeout))
        << "the installed program did not run";
    EXPECT_TRUE(StoredSoon("Apps", "E2E-7", InstalledUniqueFile));
    Pointer.ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
    EXPECT_EQ(Menu->WaitForExit(LauncherTimeout), 0);
  }
  // The copy was made from the Windows folder's file.
  EXPECT_EQ(Stored("Storage", EarlierKey), EarlierValue);
  EXPECT_EQ(Stored("Storage", TMenuDisc::ClosedKey), std::string(TMenuDisc::ClosedValue));

  // The next run reads the copy, not the Windows folder's file, and writes what it read back.
  testing::WriteFile(
      Sandbox.Disc() / "next.kdm",
      ScriptOf({"[Start]", "CDNumber=\"E2E\"", "NEWAPPLICATION TOOL", "TOOL.UNIQUENUMBER=\"7\"",
                "SEEN=\"nothing\"", "LOADFROMINI \"" + std::string(TMenuDisc::SavedKey) + "\",SEEN",
                "SAVETOINI \"SeenClicked\",SEEN", "SAVETOINI \"SeenInstalled\",TOOL.INSTALLED",
                "CLOSELAUNCHER"}));
  {
    SCOPED_TRACE("the next run");
    ASSERT_TRUE(RunsToItsEnd("next.kdm"));
  }
  EXPECT_EQ(Stored("Storage", "SeenClicked"), std::string(TMenuDisc::SavedValue));
  EXPECT_EQ(Stored("Storage", "SeenInstalled"), std::string("1"));
  EXPECT_TRUE(WindowsFolderFileUnchanged());
}

TEST_F(WineStandardUserStorageTest, TheWindowsFoldersFileIsReadWhileTheUserHasNoCopy) {
  LeaveInWindowsFolder(EarlierStorage);
  // The sign shows only when the value was read; reading alone makes no copy.
  testing::WriteFile(Sandbox.Disc() / "read.kdm",
                     ScriptOf({"[Start]", SignWindow, "SEEN=\"nothing\"",
                               "LOADFROMINI \"" + EarlierKey + "\",SEEN",
                               "IF SEEN=\"" + EarlierValue + "\" THEN", "SIGN.SHOW", "ENDIF"}));
  const std::unique_ptr<TChildProcess> Reader = StartLauncher({"read.kdm"});
  EXPECT_TRUE(Shows(SignPoint, SignColour, *Reader)) << "the value was not read";
  EXPECT_FALSE(fs::exists(Sandbox.StorageFile())) << "a read made the user's copy";
  EXPECT_TRUE(WindowsFolderFileUnchanged());
}

TEST_F(WineStandardUserStorageTest, TwoLaunchersWritingAtOnceLoseNothing) {
  // Both start without a copy: each one's first write may find the Windows folder's file
  // unwritable and make the copy.
  LeaveInWindowsFolder(EarlierStorage);
  constexpr int KeysEach = 150;
  const std::vector<std::string> Writers = {"A", "B"};
  for (const std::string& Writer : Writers) {
    std::string Script = "[Start]\n";
    for (int Index = 0; Index < KeysEach; ++Index) {
      const std::string Number = std::to_string(Index);
      Script += "SAVETOINI \"" + Writer + Number + "\"," + Number + "\n";
    }
    Script += "CLOSELAUNCHER\n";
    testing::WriteFile(Sandbox.Disc() / ("writer-" + Writer + ".kdm"), Script);
  }
  std::vector<std::unique_ptr<TChildProcess>> Launchers;
  for (const std::string& Writer : Writers)
    Launchers.push_back(StartLauncher({"writer-" + Writer + ".kdm"}));
  for (const std::unique_ptr<TChildProcess>& Launcher : Launchers)
    ASSERT_EQ(Launcher->WaitForExit(LauncherTimeout), 0);

  std::vector<std::string> Missing;
  for (const std::string& Writer : Writers) {
    for (int Index = 0; Index < KeysEach; ++Index) {
      const std::string Key = Writer + std::to_string(Index);
      if (Stored("Storage", Key) != std::to_string(Index)) Missing.push_back(Key);
    }
  }
  EXPECT_EQ(Missing, std::vector<std::string>{}) << Missing.size() << " keys are missing";
  EXPECT_EQ(Stored("Storage", EarlierKey), EarlierValue);
  EXPECT_TRUE(WindowsFolderFileUnchanged());
}

}  // namespace
}  // namespace launcher::end_to_end
