// The sample disc of demo/, as the build assembles it, run headless: it starts without an error
// in its shaped windows, its buttons glow under the pointer, its list browses and remembers the
// card shown, its program and start page open, Quit closes it, and a second menu of the same
// disc closes itself at once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "disc_builder.h"
#include "kdm_runner.h"
#include "pictures/bmp_reader.h"
#include "pictures/png_test_reader.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

const fs::path Disc = DEMO_DISC_DIR;

// Where things are inside the main window (see demo/launcher.kdm).
constexpr std::int64_t RunButtonLeft = 40, RunButtonTop = 136;
// The pointer tests aim at the middle of the Run button: 40 + 216 / 2 = 148 and 136 + 50 / 2 =
// 161.
constexpr std::int64_t ButtonWidth = 216, ButtonHeight = 50;
// The card's corner is at 308, 160 in the window. The tests compare 280 x 130 pixels from there,
// up to column 588 and row 290.
constexpr std::int64_t CardLeft = 296 + 12, CardTop = 150 + 10;
constexpr std::int64_t WelcomeLeft = 400, WelcomeTop = 40;

// How many pixels differ (all of them when the sizes differ).
std::int64_t Differences(const pictures::TBitmap& A, const pictures::TBitmap& B) {
  // Pixels can only be paired when the sizes agree. Otherwise A's whole pixel count is returned,
  // so that a picture of the wrong size does not pass as equal.
  if (A.Width() != B.Width() || A.Height() != B.Height()) return A.Width() * A.Height();
  std::int64_t Count = 0;
  for (std::int64_t Y = 0; Y < A.Height(); ++Y) {
    for (std::int64_t X = 0; X < A.Width(); ++X) Count += A.Pixel(X, Y) != B.Pixel(X, Y);
  }
  return Count;
}

// A test calls Run once, then asks about what it left: Transcript through Lines and Ran, the
// rendered screens through Screen and MenuPart, the saved settings through IniText. Each test gets
// a new fixture object, so no transcript or window position carries over. Anything the launcher
// should find at its start, such as the ini file, has to be written before Run.
class DemoDiscTest : public ::testing::Test {
 protected:
  // Runs the disc with pointer input (one event a line), rendering the screen at the times
  // given; the main window's place is read from the transcript.
  void Run(const std::string& Events, const std::vector<std::int64_t>& RenderTimes,
           const std::vector<std::string>& Extra = {}) {
    WriteFile(Folder.Path() / "events.txt", Events);
    std::vector<std::string> Arguments = {"run",
                                          "--drive",
                                          "D=" + Disc.string(),
                                          "--exe",
                                          "D:\\Launcher.exe",
                                          "--ini",
                                          Ini().string(),
                                          "--events",
                                          (Folder.Path() / "events.txt").string(),
                                          "--until",
                                          "6000"};
    // A time of 300 adds "--render" and "300=" followed by the path of screen300.png. Screen
    // builds its path with the same RenderPath, so it can read only the times that were passed
    // here.
    for (const std::int64_t Time : RenderTimes) {
      Arguments.push_back("--render");
      Arguments.push_back(std::to_string(Time) + "=" + RenderPath(Time).string());
    }
    Arguments.insert(Arguments.end(), Extra.begin(), Extra.end());
    Result = RunKdm(Arguments);
    // A failed ASSERT leaves Run but not the test that called it, so the test's own expectations
    // are still evaluated afterwards.
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    Transcript.clear();
    for (const std::string& Line : Result.Lines()) {
      // Each output line must be a JSON value of its own; parse throws on anything else.
      Transcript.push_back(nlohmann::json::parse(Line));
      const auto& Event = Transcript.back();
      // The kind is tested first because Event is const, and operator[] on a const JSON object
      // requires the key to exist. The other two keys are looked up only for window events.
      if (Event["ev"] == "window" && Event["name"] == "MENU" && Event["op"] == "show") {
        MenuLeft = Event["left"];
        MenuTop = Event["top"];
      }
    }
  }

  fs::path Ini() const { return Folder.Path() / "Zelk_Run.ini"; }
  fs::path RenderPath(std::int64_t Time) const {
    return Folder.Path() / ("screen" + std::to_string(Time) + ".png");
  }
  // Decodes the PNG anew at each call, so MenuPart keeps one copy for its loops.
  pictures::TBitmap Screen(std::int64_t Time) const {
    return ReadPngForTest(ReadBytes(RenderPath(Time))).Pixels;
  }
  // A part of the main window on the screen at Time.
  pictures::TBitmap MenuPart(std::int64_t Time, std::int64_t Left, std::int64_t Top,
                             std::int64_t Width, std::int64_t Height) const {
    // Left and Top count from the main window's corner, and the window's place on the screen is
    // added below. With the window at 192, 184 the greeting's part at 400, 40 starts at 592, 224
    // on the screen. The part must lie wholly on the screen.
    const pictures::TBitmap Whole = Screen(Time);
    pictures::TBitmap Part(Width, Height);
    for (std::int64_t Y = 0; Y < Height; ++Y) {
      for (std::int64_t X = 0; X < Width; ++X)
        Part.SetPixel(X, Y, Whole.Pixel(MenuLeft + Left + X, MenuTop + Top + Y));
    }
    return Part;
  }
  // The expected pictures come from the disc that is run, so new artwork of the same size needs no
  // change in the tests.
  static pictures::TBitmap DiscPicture(const std::string& Name) {
    return pictures::ReadBmp(ReadBytes(Disc / "pictures" / Name));
  }

  // The lines of one kind, each as "field field ...".
  std::vector<std::string> Lines(const std::string& Kind,
                                 const std::vector<std::string>& Fields) const {
    // Keeps the order of the transcript, so comparing the result with a list checks the sequence
    // and the number of events as well as their fields.
    std::vector<std::string> Seen;
    for (const auto& Event : Transcript) {
      if (Event["ev"] != Kind) continue;
      std::string Text;
      for (const std::string& Field : Fields) {
        if (!Text.empty()) Text += " ";
        // A field the event lacks becomes "-", which keeps the later ones in place: showing the
        // menu without a "shaped" field reads "MENU show - 640 400". The test is also needed
        // because a const JSON object may not be indexed with an absent key.
        if (!Event.contains(Field)) {
          Text += "-";
        } else {
          // Strings are taken without their JSON quotes, while numbers and booleans are written as
          // JSON has them, such as 640 or true.
          Text += Event[Field].is_string() ? Event[Field].get<std::string>() : Event[Field].dump();
        }
      }
      Seen.push_back(Text);
    }
    return Seen;
  }
  bool Ran(const std::string& Procedure) const {
    // Lines returns a new vector at each call. It is kept in a variable so that both iterators
    // belong to the same one.
    const auto Names = Lines("proc", {"name"});
    return std::find(Names.begin(), Names.end(), Procedure) != Names.end();
  }
  std::string IniText() const {
    const auto Bytes = ReadBytes(Ini());
    return {Bytes.begin(), Bytes.end()};
  }

  // Screen points of places in the main window.
  std::string At(std::int64_t X, std::int64_t Y) const {
    // Gives the "X Y" part of an event line: At(320, 200) is "512 384" with the default position.
    // The tests build their events before Run has read a transcript, so the defaults of MenuLeft
    // and MenuTop must be where the window really opens.
    return std::to_string(MenuLeft + X) + " " + std::to_string(MenuTop + Y);
  }

  TScratchFolder Folder;
  TKdmResult Result;
  std::vector<nlohmann::json> Transcript;
  // (1024 - 640) / 2 = 192 and (768 - 400) / 2 = 184 for a window of 640 x 400. Run replaces both
  // once the transcript shows the main window.
  std::int64_t MenuLeft = 192;  // the centre of the default 1024 x 768 screen
  std::int64_t MenuTop = 184;
};

TEST_F(DemoDiscTest, StartsWithoutAnErrorInItsShapedWindowsAndTheWelcomeClosesItself) {
  // No input at all: the first screen is taken while the welcome window is up, the second after it
  // has closed by itself.
  Run("", {300, 4200});
  EXPECT_EQ(Lines("msgbox", {"text"}), std::vector<std::string>{}) << Result.Out;
  EXPECT_EQ(Lines("report", {"text"}), std::vector<std::string>{}) << Result.Out;
  // The shapes must be set before either window is shown, and the welcome window must be hidden
  // again within the run. The menu is never hidden.
  EXPECT_EQ(Lines("window", {"name", "op", "shaped", "width", "height"}),
            (std::vector<std::string>{"MENU shape true 640 400", "SPLASH shape true 360 180",
                                      "MENU show - 640 400", "SPLASH show - 360 180",
                                      "SPLASH hide - 360 180"}))
      << Result.Out;
  // The point one pixel inside the window's corner must show the black screen behind it, while a
  // point at the top of the panel must not.
  const pictures::TBitmap Start = Screen(300);
  EXPECT_EQ(Start.Pixel(MenuLeft + 1, MenuTop + 1), pictures::BlackPixel)
      << "the rounded shape cuts the corner away";
  EXPECT_NE(Start.Pixel(MenuLeft + 320, MenuTop + 20), pictures::BlackPixel) << "the panel";
  EXPECT_EQ(
      Differences(MenuPart(300, WelcomeLeft, WelcomeTop, 200, 20), DiscPicture("welcome1.bmp")), 0)
      << "the first visit's greeting";
  EXPECT_EQ(Differences(MenuPart(4200, CardLeft, CardTop, 280, 130), DiscPicture("item1.bmp")), 0)
      << "the first card, once the welcome window is gone";
}

TEST_F(DemoDiscTest, ButtonsGlowTheListBrowsesAndRemembersAndQuitCloses) {
  // The render times fall between the events. 800 comes before the pointer reaches Run at 900,
  // 1000 while it rests there, and 1350 after it has left but before the first click on next. 1900
  // shows the card after one click, and 2900 the card after two steps on and one back, just before
  // Quit.
  Run("300 click " + At(320, 200) + "\n" +     // the welcome window, which closes on a click
          "900 move " + At(148, 161) + "\n" +  // onto Run
          "1300 move " + At(578, 330) + "\n" + "1400 click " + At(578, 330) + "\n" +  // next
          "2000 click " + At(578, 330) + "\n" +                                       // next
          "2500 click " + At(322, 330) + "\n" +  // previous: the second card again
          "3000 move " + At(148, 347) + "\n" + "3100 click " + At(148, 347) + "\n",  // Quit
      {800, 1000, 1350, 1900, 2900});
  EXPECT_EQ(Lines("msgbox", {"text"}), std::vector<std::string>{}) << Result.Out;
  EXPECT_EQ(Lines("report", {"text"}), std::vector<std::string>{}) << Result.Out;

  const auto AtRest = MenuPart(800, RunButtonLeft, RunButtonTop, ButtonWidth, ButtonHeight);
  // The button part has 216 x 50 = 10800 pixels, so more than 1000 changed ones mean a visible
  // glow without fixing its exact look.
  EXPECT_GT(
      Differences(MenuPart(1000, RunButtonLeft, RunButtonTop, ButtonWidth, ButtonHeight), AtRest),
      1000)
      << "the glow under the pointer";
  EXPECT_EQ(
      Differences(MenuPart(1350, RunButtonLeft, RunButtonTop, ButtonWidth, ButtonHeight), AtRest),
      0)
      << "at rest again once the pointer left";
  // The list starts at card 1, so one click on next gives card 2. The second click goes on to card
  // 3 and the click on previous returns to 2, which is why both times expect the same picture.
  EXPECT_EQ(Differences(MenuPart(1900, CardLeft, CardTop, 280, 130), DiscPicture("item2.bmp")), 0);
  EXPECT_EQ(Differences(MenuPart(2900, CardLeft, CardTop, 280, 130), DiscPicture("item2.bmp")), 0);
  EXPECT_EQ(Differences(MenuPart(2900, 400, 320, 100, 20), DiscPicture("pager2.bmp")), 0);

  EXPECT_TRUE(Ran("QUIT_Click") && Ran("Launcher_Close")) << Result.Out;
  // The only field asked for is the kind itself, so the comparison just checks that there is
  // exactly one close event.
  EXPECT_EQ(Lines("close", {"ev"}), std::vector<std::string>{"close"}) << Result.Out;
  EXPECT_EQ(Lines("end", {"reason"}), std::vector<std::string>{"closed"});
  // The ini file is read after the run has ended. It must hold the mark of a visit and card 2, the
  // one on show when Quit was clicked, not card 3, which was the furthest reached.
  EXPECT_NE(IniText().find("DemoDiscSeen=yes"), std::string::npos) << IniText();
  EXPECT_NE(IniText().find("DemoDiscLastItem=2"), std::string::npos) << IniText();
}

TEST_F(DemoDiscTest, ANewRunGreetsAgainAtTheCardShownLast) {
  // Written before Run so that the launcher finds the state of an earlier visit. Card 4 differs
  // from the starting card 1, so showing it proves that the stored value was used.
  WriteFile(Ini(), std::string("[Storage]\r\nDemoDiscSeen=yes\r\nDemoDiscLastItem=4\r\n"));
  Run("", {4200});
  EXPECT_EQ(
      Differences(MenuPart(4200, WelcomeLeft, WelcomeTop, 200, 20), DiscPicture("welcome2.bmp")),
      0);
  EXPECT_EQ(Differences(MenuPart(4200, CardLeft, CardTop, 280, 130), DiscPicture("item4.bmp")), 0);
  EXPECT_EQ(Differences(MenuPart(4200, 400, 320, 100, 20), DiscPicture("pager4.bmp")), 0);
}

TEST_F(DemoDiscTest, RunsItsProgramFromTheDiscAndOpensItsStartPage) {
  ASSERT_TRUE(fs::is_regular_file(Disc / "Programs" / "hello"));
  // The program must be executable by its owner on the assembled disc; the run below checks only
  // that the launcher asks for it to be opened.
  EXPECT_NE(fs::status(Disc / "Programs" / "hello").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  ASSERT_TRUE(fs::is_regular_file(Disc / "index.HTML"));
  // The first click closes the welcome window, as in the test of the buttons, before the menu's
  // own buttons are used. No render times are given, so this test has no screens to read.
  Run("300 click " + At(320, 200) + "\n" + "900 click " + At(148, 161) + "\n" +  // Run
          "1200 click " + At(148, 223) + "\n",                                   // Start page
      {});
  EXPECT_EQ(Lines("msgbox", {"text"}), std::vector<std::string>{}) << Result.Out;
  // The paths carry the drive letter that Run assigns to the disc's folder. Each directory is that
  // of the file opened, with its closing backslash.
  EXPECT_EQ(Lines("shell", {"verb", "file", "dir"}),
            (std::vector<std::string>{"Open D:\\Programs\\hello D:\\Programs\\",
                                      "Open D:\\index.HTML D:\\"}))
      << Result.Out;
}

TEST_F(DemoDiscTest, ASecondMenuOfTheDiscClosesAtOnceWithoutAnError) {
  // The name given to --taken makes the run behave as the second menu of this disc.
  Run("", {}, {"--taken", "QUORVANTELIXIDDEMODISC"});
  EXPECT_EQ(Lines("msgbox", {"text"}), std::vector<std::string>{}) << Result.Out;
  EXPECT_EQ(Lines("report", {"text"}), std::vector<std::string>{}) << Result.Out;
  // Not one window event is allowed, not even the setting of a shape, so the script must leave
  // before it touches its windows. It still has to run Launcher_Close and end as closed.
  EXPECT_EQ(Lines("window", {"name", "op"}), std::vector<std::string>{}) << Result.Out;
  EXPECT_TRUE(Ran("Launcher_Close")) << Result.Out;
  EXPECT_EQ(Lines("end", {"reason"}), std::vector<std::string>{"closed"}) << Result.Out;
}

}  // namespace
}  // namespace launcher::testing
