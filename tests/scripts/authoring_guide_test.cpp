// The worked example of docs/authoring.md, end to end: the guide's own kdm commands, script,
// pointer input and transcript, read from the page, so that the guide cannot drift from what
// the tools do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "disc_builder.h"
#include "kdm_runner.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_file.h"
#include "pictures/png_test_reader.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// The fenced block that follows the line "<!-- authoring-example: NAME -->" of the guide.
std::string GuideBlock(const std::string& Name) {
  std::ifstream In(AUTHORING_GUIDE_FILE);
  const std::string Marker = "<!-- authoring-example: " + Name + " -->";
  std::string Line;
  while (std::getline(In, Line) && Line != Marker) {
  }
  if (!std::getline(In, Line) || !Line.starts_with("```")) {
    ADD_FAILURE() << "the guide has no block marked " << Name;
    return {};
  }
  std::string Block;
  while (std::getline(In, Line) && !Line.starts_with("```")) Block += Line + '\n';
  return Block;
}

// The commands of a shell block, continuation lines joined.
std::vector<std::string> ShellCommands(const std::string& Block) {
  std::vector<std::string> Commands;
  std::istringstream In(Block);
  std::string Pending;
  for (std::string Line; std::getline(In, Line);) {
    if (Line.ends_with("\\")) {
      Pending += Line.substr(0, Line.size() - 1);
      continue;
    }
    Commands.push_back(Pending + Line);
    Pending.clear();
  }
  return Commands;
}

// The arguments of a "kdm ..." command (the guide's kdm lines need no quoting).
std::vector<std::string> KdmArguments(const std::string& Command) {
  std::istringstream In(Command.substr(Command.find("kdm ") + 4));
  std::vector<std::string> Arguments;
  for (std::string Word; In >> Word;) Arguments.push_back(Word);
  return Arguments;
}

// The pictures of the example, as its ImageMagick commands draw them (0x00RRGGBB).
std::map<std::string, pictures::TBitmap> ExamplePictures() {
  return {
      {"art/menu_mask.bmp",
       Picture(300, 200, 0x000000, {{0, 0, 120, 20, 0xFFFFFF}, {0, 20, 300, 200, 0xFFFFFF}})},
      {"art/background.bmp", Picture(300, 200, 0x203060,
                                     {{0, 0, 120, 20, 0x3070C0},
                                      {30, 120, 130, 170, 0x40A040},
                                      {170, 120, 270, 170, 0xC04040}})},
      {"art/backmap.bmp", Picture(300, 200, 0x000000,
                                  {{30, 120, 130, 170, 0xFF0000}, {170, 120, 270, 170, 0x00FF00}})},
  };
}

// Runs the example in a scratch folder that is the current directory, as an author would.
class AuthoringGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPrevious = fs::current_path();
    fs::current_path(FFolder.Path());
  }
  void TearDown() override { fs::current_path(FPrevious); }

  TScratchFolder FFolder;
  fs::path FPrevious;
};

TEST_F(AuthoringGuideTest, WorkedExampleRunsAsShown) {
  fs::create_directories("art");
  fs::create_directories("disc");
  for (const auto& [Name, Bitmap] : ExamplePictures()) WriteFile(Name, BmpOf(Bitmap));
  WriteFile("disc/readme.txt", std::string("Thank you for reading me.\n"));

  // The guide's kdm commands make the shape and the container, in its order.
  std::vector<std::string> Outputs;
  for (const std::string& Command : ShellCommands(GuideBlock("make-disc"))) {
    if (!Command.starts_with("kdm ")) continue;
    const TKdmResult Result = RunKdm(KdmArguments(Command));
    ASSERT_EQ(Result.ExitCode, 0) << Command << '\n' << Result.Err;
    EXPECT_EQ(Result.Err, "") << Command;
    Outputs.push_back(Result.Out);
  }
  EXPECT_EQ(Outputs, (std::vector<std::string>{
                         "disc/menu.rgn: 2 rectangles from a 300 x 200 mask\n",
                         "disc/menu.dat: 2 entries, 360149 bytes\n",
                         "  180054  background.bmp\n"
                         "  180054  backmap.bmp\n"
                         "  360108  total, 2 entries\n",
                     }));

  const std::string Script = GuideBlock("launcher.kdm");
  ASSERT_NE(Script.find("[QUIT_Click]"), std::string::npos);
  WriteFile("disc/launcher.kdm", Script);
  WriteFile("menu.events", GuideBlock("menu.events"));
  // As the guide's `kdm check` section says: nothing to report, with the disc's files opened.
  const TKdmResult Checked = RunKdm({"check", "--werror", "disc/launcher.kdm"});
  EXPECT_EQ(Checked.Out, "");
  EXPECT_EQ(Checked.ExitCode, 0);

  // The run and its transcript, both as the guide shows them.
  const std::vector<std::string> Shown = ShellCommands(GuideBlock("run"));
  ASSERT_FALSE(Shown.empty());
  ASSERT_TRUE(Shown.front().starts_with("$ kdm run ")) << Shown.front();
  const TKdmResult Run = RunKdm(KdmArguments(Shown.front()));
  ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
  EXPECT_EQ(Run.Err, "");
  EXPECT_EQ(Run.Lines(), std::vector<std::string>(Shown.begin() + 1, Shown.end()));

  // menu.png at 300 ms: the shaped window over a black screen.
  const pictures::TBitmap Screen = ReadPngForTest(ReadBytes("menu.png")).Pixels;
  ASSERT_EQ(Screen.Width(), 640);
  ASSERT_EQ(Screen.Height(), 480);
  const struct {
    std::int64_t X, Y;
    pictures::TPixel Pixel;
    const char* What;
  } Points[] = {
      {150, 90, 0x3070C0, "the tab"},
      {300, 90, 0x000000, "beside the tab, cut away by the shape"},
      {399, 100, 0x203060, "the body's top-right corner"},
      {400, 100, 0x000000, "right of the window"},
      {180, 225, 0x40A040, "the Read me button"},
      {320, 225, 0xC04040, "the Quit button"},
      {100, 279, 0x203060, "the body's bottom-left corner"},
      {100, 280, 0x000000, "below the window"},
  };
  for (const auto& Point : Points) {
    EXPECT_EQ(Screen.Pixel(Point.X, Point.Y), Point.Pixel) << Point.What;
  }
}

// The guide draws the pictures with ImageMagick: its commands must give the pixels above.
TEST_F(AuthoringGuideTest, ImageMagickCommandsDrawTheExamplePictures) {
  if (std::system("convert -version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  std::string Drawing;
  for (const std::string& Command : ShellCommands(GuideBlock("make-disc"))) {
    if (Command.starts_with("mkdir ") || Command.starts_with("convert ")) {
      Drawing += Command + '\n';
    }
  }
  ASSERT_EQ(std::system(Drawing.c_str()), 0) << Drawing;
  pictures::TLibjpegDecoder Jpeg;
  for (const auto& [Name, Expected] : ExamplePictures()) {
    EXPECT_EQ(pictures::ReadPicture(Name, ReadBytes(Name), Jpeg), Expected) << Name;
  }
}

}  // namespace
}  // namespace launcher::testing
