// A whole menu run headless: a shaped window with pictures, masks, a hotspot map, a hover
// animation, a scroll list, a sound and a window that closes itself, driven by pointer input;
// the procedures it calls, in order, and the pixels it shows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "disc_builder.h"
#include "kdm_runner.h"
#include "pictures/png_test_reader.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// Pixels here are 0xRRGGBB, while the script's colour numbers keep red in the low byte: 255 in the
// script is Red, 65280 is Green, 16711680 is Blue and 65535 is Yellow.
constexpr pictures::TPixel Black = 0x000000;
constexpr pictures::TPixel White = 0xFFFFFF;
constexpr pictures::TPixel Red = 0xFF0000;
constexpr pictures::TPixel Green = 0x00FF00;
constexpr pictures::TPixel Blue = 0x0000FF;
constexpr pictures::TPixel Yellow = 0xFFFF00;

// The pixel checks depend on these positions. MENU covers 40..240 by 30..150 on the screen, so
// BUTTON at 20,40 starts at 60,70 and LISTFRAME at 100,10 covers 140..230 by 40..70. The first
// LIST.NEXT centres ITEM1 in the 90 pixel wide frame, at (90 - 30) / 2 = 30, which is 170..200 on
// the screen; ITEM2, 40 further on, is cut at 230. Moving a window or a graphic means working out
// the points of the pixel test again.
const char* const MenuScript = R"([AutoCreate]
NEWWINDOW MENU
MENU.LEFT=40
MENU.TOP=30
MENU.WIDTH=200
MENU.HEIGHT=120
MENU.LOADSHAPE "menu.rgn"
NEWGRAPHIC BACK,MENU
BACK.LOADFRAME 1,"pics.dat:back.bmp"
NEWGRAPHIC BUTTON,MENU
BUTTON.LOADFRAME 1,"button1.bmp","button2.bmp"
BUTTON.LOADMASK 1,"buttonmask.bmp"
BUTTON.LOADHOTSPOT 1,"buttonmap.bmp"
BUTTON.LEFT=20
BUTTON.TOP=40
NEWHOTSPOT PLAY,255,BUTTON
NEWANIMATION BLINK,BUTTON,"FORWARD",1,2,100,1,100
NEWSOUND CLICK
CLICK.LOAD "click.wav"
NEWGRAPHIC LISTFRAME,MENU
LISTFRAME.LEFT=100
LISTFRAME.TOP=10
LISTFRAME.WIDTH=90
LISTFRAME.HEIGHT=30
NEWGRAPHIC ITEM1,LISTFRAME
ITEM1.WIDTH=30
ITEM1.HEIGHT=30
ITEM1.COLOR=65280
NEWGRAPHIC ITEM2,LISTFRAME
ITEM2.WIDTH=30
ITEM2.HEIGHT=30
ITEM2.LEFT=40
ITEM2.COLOR=16711680
NEWGRAPHIC ITEM3,LISTFRAME
ITEM3.WIDTH=30
ITEM3.HEIGHT=30
ITEM3.LEFT=80
ITEM3.COLOR=65535
NEWSCROLLTOLIST LIST,LISTFRAME,ITEM1,ITEM2,ITEM3
LIST.NEXT
NEWWINDOW POPUP
POPUP.LEFT=250
POPUP.TOP=10
POPUP.WIDTH=60
POPUP.HEIGHT=40
POPUP.COLOR=65535
POPUP.CLOSEAFTER=500

[Start]
MENU.SHOW
POPUP.SHOW

[MENU_Show]
[POPUP_Show]
[POPUP_Hide]
[BACK_MouseEnter]
[BACK_MouseExit]
[PLAY_MouseEnter]
BUTTON.PLAYANIMATION BLINK
[PLAY_MouseExit]
BUTTON.STOPANIMATION
BUTTON.FRAME=1
[PLAY_MouseDown]
[PLAY_MouseUp]
[PLAY_Click]
CLICK.PLAY
LIST.NEXT 200
[LIST_Change]
IF LIST.CURRENTNO=2 THEN
MESSAGE "second"
ENDIF
)";

// Screen positions, so the window's corner must be taken off: 150,140 is 110,110 inside MENU, on
// the bare background. 70,80 is 10,10 inside BUTTON, in the left half that the mask shows and the
// map paints red. 300,200 lies outside both windows.
const char* const Events = R"(# over the background, onto the hotspot, a click, then off the window
300 move 150 140
400 move 70 80
600 click 70 80
900 move 300 200
)";

class MenuTest : public ::testing::Test {
 protected:
  // Builds the disc and runs the whole menu anew for each test, so the tests share no state. A
  // failed ASSERT here also keeps the test body from running, so a body can count on the
  // transcript and the three pictures.
  void SetUp() override {
    const fs::path& Disc = Folder.Path();
    WriteFile(Disc / "launcher.kdm", std::string(MenuScript));
    WriteFile(Disc / "events.txt", std::string(Events));
    WriteFile(Disc / "mask.bmp", BmpOf(Picture(200, 120, White, {{0, 0, 20, 20, Black}})));
    WriteFile(Disc / "back.bmp", BmpOf(Picture(200, 120, Blue)));
    WriteFile(Disc / "button1.bmp", BmpOf(Picture(40, 30, Green)));
    WriteFile(Disc / "button2.bmp", BmpOf(Picture(40, 30, Yellow)));
    // A rectangle is left, top, right, bottom and colour, with right and bottom exclusive: white
    // covers columns 0 to 19, the half of the button that stays visible. The map below marks the
    // same half, so the visible part and the hotspot coincide.
    WriteFile(Disc / "buttonmask.bmp", BmpOf(Picture(40, 30, Black, {{0, 0, 20, 30, White}})));
    WriteFile(Disc / "buttonmap.bmp", BmpOf(Picture(40, 30, Black, {{0, 0, 20, 30, Red}})));
    WriteFile(Disc / "click.wav", WaveOf(800));
    // The container and the shape come from the authoring tools.
    ASSERT_EQ(
        RunKdm({"shape", (Disc / "mask.bmp").string(), (Disc / "menu.rgn").string()}).ExitCode, 0);
    ASSERT_EQ(RunKdm({"pack", (Disc / "pics.dat").string(), (Disc / "back.bmp").string()}).ExitCode,
              0);
    // With the loose picture gone, "pics.dat:back.bmp" can only be served from inside the
    // container. It has to be removed after the pack step, which reads it.
    fs::remove(Disc / "back.bmp");

    // The render times sit between the inputs: 350 is before the pointer reaches the hotspot at
    // 400, 490 falls within the first 100 ms step of the animation started there, and 1000 follows
    // the exit at 900. The run goes on to 1200 so that the last picture is still taken.
    Result = RunKdm({"run", "--drive", "D=" + Disc.string(), "--screen", "320x240", "--events",
                     (Disc / "events.txt").string(), "--render", "350=" + (Disc / "a.png").string(),
                     "--render", "490=" + (Disc / "b.png").string(), "--render",
                     "1000=" + (Disc / "c.png").string(), "--until", "1200"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    for (const std::string& Line : Result.Lines())
      Transcript.push_back(nlohmann::json::parse(Line));
  }

  // Reads back a picture the run in SetUp wrote, so Name must be one of its --render targets.
  pictures::TBitmap Render(const char* Name) {
    return ReadPngForTest(ReadBytes(Folder.Path() / Name)).Pixels;
  }

  // Reduces the transcript to procedure names in call order. The elements are const, and
  // operator[] on const JSON must not be asked for a missing key, so "name" is read only once the
  // line is known to be a "proc" line.
  std::vector<std::string> Procedures() const {
    std::vector<std::string> Names;
    for (const auto& Event : Transcript) {
      if (Event["ev"] == "proc") Names.push_back(Event["name"]);
    }
    return Names;
  }

  TScratchFolder Folder;
  TKdmResult Result;
  std::vector<nlohmann::json> Transcript;
};

// The whole list is compared, so an extra call fails as much as a missing one. LIST_Change stands
// in it once, after the click: the untimed LIST.NEXT in AutoCreate adds no entry. BACK is left
// before PLAY is entered, although the hotspot's button lies over BACK.
TEST_F(MenuTest, CallsTheEventProceduresInOrder) {
  EXPECT_EQ(Procedures(), (std::vector<std::string>{
                              "AutoCreate", "Start", "MENU_Show", "POPUP_Show", "BACK_MouseEnter",
                              "BACK_MouseExit", "PLAY_MouseEnter", "PLAY_MouseDown", "PLAY_MouseUp",
                              "PLAY_Click", "LIST_Change", "POPUP_Hide", "PLAY_MouseExit"}))
      << Result.Out;
}

TEST_F(MenuTest, ReportsWindowsSoundsAndBoxes) {
  std::vector<std::string> Seen;
  for (const auto& Event : Transcript) {
    if (Event["ev"] == "window") {
      Seen.push_back("window " + Event["name"].get<std::string>() + " " +
                     Event["op"].get<std::string>());
    } else if (Event["ev"] == "sound") {
      // The size is that of the whole wave file: the 800 asked of WaveOf and a 44 byte header give
      // 844.
      Seen.push_back("sound " + Event["op"].get<std::string>() + " " +
                     std::to_string(Event["bytes"].get<int>()));
    } else if (Event["ev"] == "msgbox") {
      Seen.push_back("msgbox " + Event["text"].get<std::string>());
    } else if (Event["ev"] == "report") {
      Seen.push_back("report " + Event["text"].get<std::string>());
    }
  }
  // No "report" entry is expected, so a script failure shows up here with its text. "msgbox
  // second" proves that LIST.CURRENTNO is already 2 when LIST_Change runs.
  EXPECT_EQ(Seen,
            (std::vector<std::string>{"window MENU shape", "window MENU show", "window POPUP show",
                                      "sound play 844", "msgbox second", "window POPUP hide"}))
      << Result.Out;
}

// Compares single pixels from three moments of one run: before the hover, during it, and after the
// pointer has left and the pop-up has closed.
TEST_F(MenuTest, ShowsThePixelsOfTheShapedMenu) {
  const pictures::TBitmap Before = Render("a.png");
  ASSERT_EQ(Before.Width(), 320);
  ASSERT_EQ(Before.Height(), 240);
  const struct {
    std::int64_t X, Y;
    pictures::TPixel Pixel;
    const char* What;
  } Points[] = {
      {42, 32, Black, "the corner the shape cuts away"},
      {62, 32, Blue, "the background picture beside the corner"},
      {150, 140, Blue, "the background picture"},
      {65, 75, Green, "the button's first frame"},
      {90, 75, Blue, "the button's masked half shows the background"},
      {150, 55, Black, "the list frame's fill"},
      {185, 55, Green, "the first item, centred in the frame"},
      {220, 55, Blue, "the second item, cut by the frame"},
      {280, 30, Yellow, "the pop-up window"},
      {20, 20, Black, "the screen outside every window"},
  };
  for (const auto& Point : Points) {
    EXPECT_EQ(Before.Pixel(Point.X, Point.Y), Point.Pixel) << Point.What;
  }
  // The same point was Green at 350; Yellow is button2.bmp, the second frame.
  EXPECT_EQ(Render("b.png").Pixel(65, 75), Yellow) << "the hover animation's first step";

  // ITEM2 now fills 170..200, where ITEM1 was, and PLAY_MouseExit has set the button back to frame
  // 1.
  const pictures::TBitmap After = Render("c.png");
  EXPECT_EQ(After.Pixel(185, 55), Blue) << "the second item, centred after the glide";
  EXPECT_EQ(After.Pixel(65, 75), Green) << "the first frame again after the exit";
  EXPECT_EQ(After.Pixel(280, 30), Black) << "the pop-up closed itself";
}

}  // namespace
}  // namespace launcher::testing
