// `kdm preview` on the Linux desktop: a disc folder tried in the desktop launcher as an inserted
// disc. The menu shows, the disc's program passes its disc check and runs from the folder, the
// user's own storage file is left alone, and the scratch storage goes however the preview ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "backends/gtk/overlay_look.h"
#include "child_process.h"
#include "gtk_launcher.h"
#include "keyboard.h"
#include "menu_disc.h"
#include "pointer.h"
#include "recording_script.h"
#include "screen_shows.h"
#include "scripts/disc_builder.h"
#include "text_files.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

// The whole text of a file.
std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

class GtkPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sandbox = std::make_unique<TGtkLauncher>(LAUNCHER_PROGRAM);
    Server = std::make_unique<TXvfbServer>(Sandbox->LogFolder() / "xvfb.log");
    Pointer = std::make_unique<TPointer>(Server->DisplayName());
    Keyboard = std::make_unique<TKeyboard>(Server->DisplayName());
  }

  void TearDown() override {
    Preview.reset();
    if (HasFailure() && Sandbox) std::cerr << ReadLogs(Sandbox->LogFolder());
  }

  // The tests' menu disc in the sandbox's disc folder, with a program of its own that records
  // its start.
  void MakeMenuDisc() {
    TMenuDisc::TPlace Place = Sandbox->MenuDiscPlace();
    Place.DiscProgram = "Programs\\program.sh";
    Place.DiscProgramParameters = "from disc";
    Disc = std::make_unique<TMenuDisc>(Place, KDM_PROGRAM);
    fs::create_directory(Sandbox->DiscFolder() / "Programs");
    WriteRecordingScript(Sandbox->DiscFolder() / "Programs" / "program.sh", DiscProgramRecord());
  }

  void StartPreview(const std::vector<std::string>& Arguments) {
    std::vector<std::string> Command = {"preview"};
    Command.insert(Command.end(), Arguments.begin(), Arguments.end());
    Preview = Sandbox->StartInSandbox(KDM_PROGRAM, Server->DisplayName(), Command);
  }

  fs::path DiscProgramRecord() const { return Sandbox->Elsewhere() / "disc-program.txt"; }

  // What the preview has left in its temporary folder.
  std::vector<fs::path> Leftovers() const {
    std::vector<fs::path> Found;
    for (const auto& Entry : fs::directory_iterator(Sandbox->TemporaryFolder()))
      Found.push_back(Entry.path());
    return Found;
  }

  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel) {
    return ScreenShows(*Server, *Preview, Point, Pixel);
  }

  std::unique_ptr<TGtkLauncher> Sandbox;
  std::unique_ptr<TXvfbServer> Server;
  std::unique_ptr<TPointer> Pointer;
  std::unique_ptr<TKeyboard> Keyboard;
  std::unique_ptr<TMenuDisc> Disc;
  std::unique_ptr<TChildProcess> Preview;
};

TEST_F(GtkPreviewTest, TheMenuShowsItsProgramRunsFromTheFolderAndTheUsersStorageIsLeftAlone) {
  MakeMenuDisc();
  const std::vector<std::string> UsersStorage = ReadLines(Sandbox->StorageFile());
  StartPreview({Sandbox->DiscFolder().string()});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
  const pictures::TBitmap Screen = Server->Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Screen.Pixel(Point.Point.X, Point.Point.Y), Point.Pixel) << Point.What;
  }
  ASSERT_EQ(Leftovers().size(), 1u) << "the scratch storage folder";

  Pointer->ClickAt(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y);
  // A failed disc check would show its prompt instead, and the program would not run.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DiscProgramRecord()); }))
      << "the disc's program did not run";
  const TProgramRecord Record = ReadScriptRecord(DiscProgramRecord());
  EXPECT_EQ(Record.Folder, (Sandbox->DiscFolder() / "Programs").string());
  EXPECT_EQ(Record.Arguments, (std::vector<std::string>{"from", "disc"}));

  // The save button and the script's end both write to the storage file: the scratch one.
  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0) << "the preview ends with the script";
  EXPECT_EQ(ReadLines(Sandbox->StorageFile()), UsersStorage);
  EXPECT_EQ(Leftovers(), std::vector<fs::path>{});
}

TEST_F(GtkPreviewTest, AScriptInASubfolderRunsOnTheSameDisc) {
  MakeMenuDisc();
  // Nothing at the root for the launcher to choose by itself: the menu comes from SCRIPT alone.
  // Its pictures go with it (a script names them from its own folder); the disc's identity and
  // its program stay at the root, where the disc check and the program's start find them.
  const fs::path Menus = Sandbox->DiscFolder() / "menus";
  fs::create_directory(Menus);
  for (const auto& Entry : fs::directory_iterator(Sandbox->DiscFolder())) {
    const fs::path Extension = Entry.path().extension();
    if (Extension == ".bmp" || Extension == ".rgn")
      fs::rename(Entry.path(), Menus / Entry.path().filename());
  }
  fs::rename(Sandbox->DiscFolder() / "launcher.kdm", Menus / "try.kdm");
  StartPreview({Sandbox->DiscFolder().string(), "menus/try.kdm"});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
  Pointer->ClickAt(TMenuDisc::DiscProgramButton.X, TMenuDisc::DiscProgramButton.Y);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DiscProgramRecord()); }))
      << "the disc's program did not run";
  EXPECT_EQ(ReadScriptRecord(DiscProgramRecord()).Folder,
            (Sandbox->DiscFolder() / "Programs").string());
}

TEST_F(GtkPreviewTest, ASignalEndsThePreviewAndTheScratchStorageGoes) {
  MakeMenuDisc();
  for (const int Signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(Signal);
    StartPreview({Sandbox->DiscFolder().string()});
    ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
    Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
    // The pointer leaves the button, so that the next click there moves it.
    Pointer->MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
    ASSERT_EQ(Leftovers().size(), 1u) << "the scratch storage folder";
    const fs::path Scratch = Leftovers().front();
    ASSERT_TRUE(WaitUntil([&] {
      return ReadIniValue(Scratch / "Zelk_Run.ini", "Storage", TMenuDisc::SavedKey) ==
             std::optional<std::string>(TMenuDisc::SavedValue);
    })) << "the click's value in the scratch storage";
    ASSERT_EQ(::kill(Preview->Pid(), Signal), 0);
    EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
    EXPECT_EQ(Leftovers(), std::vector<fs::path>{});
    // The menu has gone with it, and the next preview starts from nothing stored.
    EXPECT_TRUE(WaitUntil(
        [&] { return Server->Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y) == 0; }));
  }
}

// Live reload: a saved change to the script shows without a new process; a script that fails
// shows its error box and the next good save brings the menu back, on the same storage.
TEST_F(GtkPreviewTest, ASaveStartsTheMenuAgainAndABrokenOneWaitsForTheNext) {
  MakeMenuDisc();
  const fs::path Script = Sandbox->DiscFolder() / "launcher.kdm";
  const std::string Original = ReadText(Script);
  const auto Saved = [&Script](const std::string& From, const std::string& To,
                               const std::string& Text) {
    std::string Changed = Text;
    const std::size_t At = Changed.find(From);
    EXPECT_NE(At, std::string::npos) << From;
    if (At != std::string::npos) Changed.replace(At, From.size(), To);
    // As editors save: the new text beside the file, then moved over it.
    const fs::path Aside = Script.string() + "~";
    testing::WriteFile(Aside, Changed);
    fs::rename(Aside, Script);
    return Changed;
  };
  StartPreview({Sandbox->DiscFolder().string()});
  ASSERT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::QuitColour)) << "the quit button";
  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  Pointer->MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
  ASSERT_EQ(Leftovers().size(), 1u) << "the scratch storage folder";
  const fs::path Storage = Leftovers().front() / "Zelk_Run.ini";
  ASSERT_TRUE(WaitUntil([&] {
    return ReadIniValue(Storage, "Storage", TMenuDisc::SavedKey) ==
           std::optional<std::string>(TMenuDisc::SavedValue);
  }));

  // The quit button now shows the run button's picture.
  const std::string Changed = Saved("\"quit.bmp\"", "\"run.bmp\"", Original);
  EXPECT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::RunColour)) << "the changed script";
  // A misspelt command: the error box instead of the menu, and the preview goes on.
  Saved("MENU.SHOW", "MENU.SHOWW", Changed);
  EXPECT_TRUE(WaitUntil([&] {
    return Server->Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y) !=
               TMenuDisc::Background ||
           !Preview->Running();
  })) << "the menu did not go";
  EXPECT_TRUE(Preview->Running());
  Saved("MENU.SHOWW", "MENU.SHOW", ReadText(Script));
  EXPECT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::RunColour)) << "the mended script";
  EXPECT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background));
  // The scratch storage stayed through the reloads.
  EXPECT_EQ(ReadIniValue(Storage, "Storage", TMenuDisc::SavedKey),
            std::optional<std::string>(TMenuDisc::SavedValue));
  ASSERT_EQ(::kill(Preview->Pid(), SIGTERM), 0);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
}

// The inspector from the start, and as the author left it across a reload.
TEST_F(GtkPreviewTest, InspectStartsWithTheInspectorOnAndAReloadKeepsItSo) {
  MakeMenuDisc();
  // The back graphic covers the window: its outline runs along the window's top edge, right of
  // the corner that the shape cuts away.
  constexpr TScreenPoint BackTopEdge{TMenuDisc::Left + TMenuDisc::CutAway + 10, TMenuDisc::Top};
  StartPreview({Sandbox->DiscFolder().string(), "--inspect"});
  ASSERT_TRUE(Shows(BackTopEdge, backends::gtk::InspectorOutlineColour)) << "the outline";
  Pointer->MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
  Keyboard->Press("F12");
  ASSERT_TRUE(Shows(BackTopEdge, TMenuDisc::Background)) << "F12 turned it off";
  const fs::path Script = Sandbox->DiscFolder() / "launcher.kdm";
  testing::WriteFile(Script, ReadText(Script) + "\n// saved again\n");
  // The new run starts without the inspector, as F12 left it; the menu is there again.
  ASSERT_TRUE(WaitUntil([&] {
    return Server->Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y) !=
               TMenuDisc::Background ||
           !Preview->Running();
  })) << "no reload";
  EXPECT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background));
  EXPECT_TRUE(Shows(BackTopEdge, TMenuDisc::Background));
  ASSERT_EQ(::kill(Preview->Pid(), SIGTERM), 0);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
}

// The transcript's lines without their times.
std::vector<std::string> Untimed(const std::vector<std::string>& Lines) {
  std::vector<std::string> Result;
  for (const std::string& Line : Lines)
    Result.push_back(std::regex_replace(Line, std::regex(R"(^\{"t":[0-9]+,)"), "{"));
  return Result;
}

// The same moves and clicks, with the inspector off and on: the same procedures in the same
// order, as the transcript writes them.
TEST_F(GtkPreviewTest, TheTranscriptOfTheSameInputIsTheSameWithTheInspectorOn) {
  MakeMenuDisc();
  std::vector<std::vector<std::string>> Transcripts;
  for (const bool Inspect : {false, true}) {
    SCOPED_TRACE(Inspect);
    const fs::path Transcript =
        Sandbox->Elsewhere() / (Inspect ? "inspected.jsonl" : "plain.jsonl");
    std::vector<std::string> Arguments = {Sandbox->DiscFolder().string(), "--transcript",
                                          Transcript.string()};
    if (Inspect) Arguments.push_back("--inspect");
    StartPreview(Arguments);
    ASSERT_TRUE(Shows(TMenuDisc::QuitButton, TMenuDisc::QuitColour)) << "the quit button";
    Pointer->MoveTo(TMenuDisc::HoverButton.X, TMenuDisc::HoverButton.Y);
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<std::string> Lines = ReadLines(Transcript);
      return !Lines.empty() && Lines.back().find("HOVER_MouseEnter") != std::string::npos;
    }));
    Pointer->MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
    Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
    Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
    ASSERT_EQ(Preview->WaitForExit(EffectTimeout), 0);
    Transcripts.push_back(Untimed(ReadLines(Transcript)));
  }
  const auto Proc = [](const char* Name, bool Outermost) {
    return std::string(R"({"ev":"proc","name":")") + Name + R"(","outermost":)" +
           (Outermost ? "true" : "false") + "}";
  };
  EXPECT_EQ(Transcripts[0],
            (std::vector<std::string>{
                Proc("AutoCreate", true), Proc("Start", true), Proc("HOVER_MouseEnter", true),
                Proc("HOVER_MouseExit", true), Proc("SAVEBUTTON_Click", true),
                Proc("QUITBUTTON_Click", true), Proc("Launcher_Close", false)}));
  EXPECT_EQ(Transcripts[1], Transcripts[0]);
}

// A storage file inside the disc folder changes with each value stored: that starts nothing.
TEST_F(GtkPreviewTest, AStorageFileInsideTheFolderDoesNotStartTheMenuAgain) {
  MakeMenuDisc();
  const fs::path Storage = Sandbox->DiscFolder() / "Zelk_Run.ini";
  const fs::path Transcript = Sandbox->Elsewhere() / "transcript.jsonl";
  StartPreview({Sandbox->DiscFolder().string(), "--ini", Storage.string(), "--transcript",
                Transcript.string()});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  ASSERT_TRUE(WaitUntil([&] {
    return ReadIniValue(Storage, "Storage", TMenuDisc::SavedKey) ==
           std::optional<std::string>(TMenuDisc::SavedValue);
  }));
  // Past the quiet time a reload would wait for, the menu is still the first one.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Pointer->ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  ASSERT_EQ(Preview->WaitForExit(EffectTimeout), 0);
  const std::vector<std::string> Lines = ReadLines(Transcript);
  EXPECT_EQ(std::count_if(Lines.begin(), Lines.end(),
                          [](const std::string& Line) {
                            return Line.find(R"("name":"AutoCreate")") != std::string::npos;
                          }),
            1);
  for (const std::string& Line : Lines) EXPECT_EQ(Line.find("reload"), std::string::npos);
}

TEST_F(GtkPreviewTest, TheIniOptionNamesTheStorageFile) {
  MakeMenuDisc();
  const fs::path Storage = Sandbox->Elsewhere() / "trial.ini";
  StartPreview({Sandbox->DiscFolder().string(), "--ini", Storage.string()});
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background)) << "the menu's background";
  Pointer->ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  EXPECT_TRUE(WaitUntil([&] {
    return ReadIniValue(Storage, "Storage", TMenuDisc::SavedKey) ==
           std::optional<std::string>(TMenuDisc::SavedValue);
  }));
  EXPECT_EQ(Leftovers(), std::vector<fs::path>{}) << "no scratch storage";
  ASSERT_EQ(::kill(Preview->Pid(), SIGTERM), 0);
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 0);
  EXPECT_TRUE(fs::exists(Storage)) << "the named storage file stays";
}

TEST_F(GtkPreviewTest, WithoutADisplayItSaysSoAndLeavesNothing) {
  MakeMenuDisc();
  Preview = Sandbox->StartInSandbox(KDM_PROGRAM, "", {"preview", Sandbox->DiscFolder().string()});
  EXPECT_EQ(Preview->WaitForExit(EffectTimeout), 1);
  EXPECT_EQ(ReadLines(Sandbox->LogFolder() / "kdm-1.log"),
            std::vector<std::string>{"kdm preview: Cannot open the display"});
  EXPECT_EQ(Leftovers(), std::vector<fs::path>{});
}

// The sample disc as the build assembles it, its program replaced by one that records its start:
// the menu's "Run hello" button starts it from the disc once the disc check has found the disc's
// identity.
TEST_F(GtkPreviewTest, TheSampleDiscsMenuStartsItsProgramFromTheFolder) {
  const fs::path Sample = Sandbox->Elsewhere() / "sample";
  fs::copy(DEMO_DISC_DIR, Sample, fs::copy_options::recursive);
  fs::remove(Sample / "Programs" / "hello");
  WriteRecordingScript(Sample / "Programs" / "hello", DiscProgramRecord());
  StartPreview({Sample.string()});

  // The 640 x 400 panel in the middle of the 800 x 600 screen; its "Run hello" button at
  // 120,236 (216 x 50), clicked left of where the welcome window covers it.
  constexpr TScreenPoint RunButton{150, 261};
  ASSERT_TRUE(WaitUntil([&] {
    return Server->Capture().Pixel(RunButton.X, RunButton.Y) != 0 || !Preview->Running();
  })) << "no menu";
  ASSERT_TRUE(Preview->Running());
  Pointer->ClickAt(RunButton.X, RunButton.Y);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DiscProgramRecord()); }))
      << "the disc's program did not run";
  EXPECT_EQ(ReadScriptRecord(DiscProgramRecord()).Folder, (Sample / "Programs").string());
}

}  // namespace
}  // namespace launcher::end_to_end
