// Scripts at the edges of the scripted objects: sizes that would exhaust memory, damaged shape
// and sound files, the shell requests of OPENFILE, timed scrolls, dragging and the animated
// hide.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "disc_builder.h"
#include "interpreter/sound.h"
#include "interpreter/variables.h"
#include "kdm_runner.h"
#include "pictures/jpeg_builder.h"
#include "pictures/pixel_budget.h"
#include "pictures/png_test_reader.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// A disc with a script and a few pictures, run headless; the transcript as JSON objects.
class ObjectEdges : public ::testing::Test {
 protected:
  // Serves the scratch folder as drive D:, runs Script from it as launcher.kdm and returns one
  // JSON object per transcript line. Whatever a test writes into Folder beforehand is on the disc
  // as well, except that launcher.kdm and a.bmp are written anew by each call.
  std::vector<nlohmann::json> Run(const std::string& Script,
                                  std::vector<std::string> Options = {}) {
    const fs::path& Disc = Folder.Path();
    WriteFile(Disc / "launcher.kdm", Script);
    WriteFile(Disc / "a.bmp", BmpOf(Picture(40, 30, 0x00FF00)));
    std::vector<std::string> Arguments = {"run", "--drive", "D=" + Disc.string()};
    // The options go last, so a caller may end them with a positional argument, as
    // OpenFileAsksTheShell does with the script's path.
    Arguments.insert(Arguments.end(), Options.begin(), Options.end());
    Result = RunKdm(Arguments);
    // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which a function
    // with a result cannot do. A wrong exit code is recorded and the transcript still goes back to
    // the test.
    EXPECT_EQ(Result.ExitCode, RunStatusOf(Result.Out)) << Result.Err;
    std::vector<nlohmann::json> Events;
    for (const std::string& Line : Result.Lines()) Events.push_back(nlohmann::json::parse(Line));
    return Events;
  }

  // The lines of one kind, as "field=value" texts of the named fields.
  static std::vector<std::string> Lines(const std::vector<nlohmann::json>& Events,
                                        const std::string& Kind,
                                        const std::vector<std::string>& Fields) {
    std::vector<std::string> Found;
    for (const auto& Event : Events) {
      // Event is const, and nlohmann's operator[] on a const object requires the key to exist. So
      // every transcript line must have "ev", and Fields may name just those members that each
      // line of this Kind carries.
      if (Event["ev"] != Kind) continue;
      std::string Text;
      for (const std::string& Field : Fields) {
        if (!Text.empty()) Text += ' ';
        // Strings go in bare and other values as JSON: op "refused" with the number 300 gives
        // "op=refused bytes=300", and an empty string leaves "params=" with nothing behind it.
        Text += Field + "=" +
                (Event[Field].is_string() ? Event[Field].get<std::string>() : Event[Field].dump());
      }
      Found.push_back(Text);
    }
    return Found;
  }

  // gtest builds a new fixture for each test, so tests share no files, while several runs within
  // one test see the same folder.
  TScratchFolder Folder;
  // The latest run, kept so that assertions made after Run has returned can print its raw output;
  // the next Run replaces it.
  TKdmResult Result;
};

TEST_F(ObjectEdges, HugeStripsAndPicturesEndInAClearError) {
  // A picture whose header claims 20000 x 20000 pixels, in a file of a few bytes.
  TBmpSpec Claim;
  // That is 400 million pixels with four bytes of data behind them. The refusal must come from the
  // claimed size, as the text "too large" shows, and not from the data running out.
  Claim.Width = 20000;
  Claim.Height = 20000;
  Claim.Pixels = {1, 2, 3, 4};
  WriteFile(Folder.Path() / "claim.bmp", MakeBmp(Claim));
  // A run-time failure ends the start sequence: each case is a run of its own.
  for (const char* Script :
       {"[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 2000000000,\"a.bmp\"",
        "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"a.bmp\"\n"
        "G.LOADHOTSPOT 100000000,\"a.bmp\"",
        "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADMASK 1,\"claim.bmp\""}) {
    const auto Reports = Lines(Run(Script), "report", {"text"});
    // Fatal, because the next line reads Reports[0]. That line looks for a phrase and not the
    // whole text, as one loop covers LOADFRAME, LOADHOTSPOT and LOADMASK.
    ASSERT_EQ(Reports.size(), 1u) << Result.Out;
    EXPECT_NE(Reports[0].find("too large"), std::string::npos) << Reports[0];
  }
}

// A picture is JPEG when its name ends in .jpg, in any case, on the disc and in a container
// alike; one that does not decode names its file.
TEST_F(ObjectEdges, PicturesAreJpegByTheirNameOnTheDiscAndInAContainer) {
  const fs::path& Disc = Folder.Path();
  const std::vector<std::uint8_t> Photo =
      EncodeJpeg(16, 8, JCS_RGB, 3, Solid(16, 8, {200, 100, 50}));
  const std::vector<std::uint8_t> Bitmap = BmpOf(Picture(40, 30, 0x00FF00));
  WriteFile(Disc / "photo.JPG", Photo);
  // The same bitmap under two names: ".jpeg" does not count as ".jpg", so this copy loads as a
  // bitmap, while bitmap.jpg goes to the JPEG decoder and fails.
  WriteFile(Disc / "bitmap.jpeg", Bitmap);
  WriteFile(Disc / "bitmap.jpg", Bitmap);
  // The text before "=" is the entry's name in the container. It lets the entries differ in case
  // from the disc files: photo.JPG becomes photo.jpg and bitmap.jpg becomes bitmap.Jpg.
  ASSERT_EQ(
      RunKdm({"pack", (Disc / "pics.dat").string(), "photo.jpg=" + (Disc / "photo.JPG").string(),
              "bitmap.jpeg=" + (Disc / "bitmap.jpeg").string(),
              "bitmap.Jpg=" + (Disc / "bitmap.jpg").string()})
          .ExitCode,
      0);
  // 0x42 0x4d are the letters "BM" that open every bitmap file, so the message proves that the
  // decoder was given the bitmap's own bytes.
  const std::string NotJpeg = ": JPEG error: Not a JPEG file: starts with 0x42 0x4d";
  const struct {
    const char* File;
    std::string Shown;
  } Cases[] = {
      {"photo.JPG", "msgbox 16 x 8"},
      {"pics.dat:photo.jpg", "msgbox 16 x 8"},
      {"bitmap.jpeg", "msgbox 40 x 30"},
      {"pics.dat:bitmap.jpeg", "msgbox 40 x 30"},
      {"bitmap.jpg", "report D:\\bitmap.jpg" + NotJpeg},
      {"pics.dat:bitmap.Jpg", "report D:\\pics.dat:bitmap.Jpg" + NotJpeg},
  };
  for (const auto& Case : Cases) {
    // The script tells by size which picture it got: 16 x 8 is the photo, 40 x 30 the bitmap. A
    // failed load ends the start sequence before either IF, so each case leaves exactly one line,
    // a msgbox or a report.
    const auto Events =
        Run(std::string("[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"") + Case.File +
            "\"\nIF G.WIDTH=16 AND G.HEIGHT=8 THEN\nMESSAGE \"16 x 8\"\nENDIF\n"
            "IF G.WIDTH=40 AND G.HEIGHT=30 THEN\nMESSAGE \"40 x 30\"\nENDIF");
    std::vector<std::string> Shown;
    for (const auto& Event : Events) {
      if (Event["ev"] == "msgbox" || Event["ev"] == "report")
        Shown.push_back(Event["ev"].get<std::string>() + " " + Event["text"].get<std::string>());
    }
    EXPECT_EQ(Shown, std::vector<std::string>{Case.Shown}) << Case.File;
  }
}

TEST_F(ObjectEdges, AShapeOfRandomBytesIsInvalid) {
  std::vector<std::uint8_t> Noise(300);
  // A formula and not a random source, so that each run sees the same bytes: 11, 48, 85 and so on,
  // wrapping at 256 (I = 7 gives 270, stored as 14).
  for (std::size_t I = 0; I < Noise.size(); ++I) Noise[I] = static_cast<std::uint8_t>(I * 37 + 11);
  WriteFile(Folder.Path() / "noise.rgn", Noise);
  const auto Events = Run("[Start]\nNEWWINDOW W\nW.LOADSHAPE \"noise.rgn\"");
  EXPECT_EQ(Lines(Events, "report", {"text"}),
            std::vector<std::string>{"text=Region data is either invalid or corrupt"});
  // The failed LOADSHAPE must not leave any window event behind either.
  EXPECT_EQ(Lines(Events, "window", {"op"}), std::vector<std::string>{});
}

TEST_F(ObjectEdges, ASoundThatIsNoWaveIsSilence) {
  std::vector<std::uint8_t> Noise(300, 7);
  WriteFile(Folder.Path() / "noise.wav", Noise);
  const auto Events =
      Run("[Start]\nNEWSOUND S\nS.LOAD \"noise.wav\"\nS.PLAY\nS.CLEAR\nS.CLEAR\n"
          "MESSAGE \"no error\"");
  // LOAD accepts the file without complaint and the refusal appears at playing, with the file's
  // 300 bytes. The two CLEARs add a single stop, and the message box shows that the script ran to
  // its end.
  EXPECT_EQ(Lines(Events, "sound", {"op", "bytes"}),
            (std::vector<std::string>{"op=refused bytes=300", "op=stop bytes=0"}));
  EXPECT_EQ(Lines(Events, "msgbox", {"text"}), std::vector<std::string>{"text=no error"});
}

// The pictures and the sounds of the process each have a budget for all of them together; the
// test takes most of each up front, as other windows and sounds would.
TEST_F(ObjectEdges, PicturesAndSoundsTogetherStayWithinTheirBudgets) {
  WriteFile(Folder.Path() / "tone.wav", WaveOf(1000));
  WriteFile(Folder.Path() / "big.bmp", BmpOf(Picture(200, 200, 0x0000FF)));
  const std::string Script =
      "[Start]\nNEWSOUND S\nS.LOAD \"tone.wav\"\nS.PLAY\nMESSAGE \"sound done\"\n"
      "NEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"big.bmp\"\nMESSAGE \"picture done\"";
  {
    // Room for the small picture each run writes, not for the big one.
    const pictures::TPixelReservation Pixels(pictures::MaxAllBitmapsBytes -
                                             pictures::BitmapBytesInUse() - 20000);
    // Taking the limit less what is already in use less 1000 leaves exactly 1000 bytes free,
    // whatever else the process holds. The reservations can affect the run just because RunKdm
    // works within this process.
    const support::TReservation<interpreter::TSoundBudgetKind> Sounds(
        interpreter::TSoundBudgetKind::Limit -
        support::TBudget<interpreter::TSoundBudgetKind>::InUse() - 1000);
    // The two budgets fail differently: a sound without room is dropped and the script goes on to
    // "sound done", while a picture without room ends the sequence with a report. The 200 x 200
    // picture has 40000 pixels, too many for 20000 bytes even at one byte each.
    const auto Events = Run(Script);
    EXPECT_EQ(Lines(Events, "sound", {"op"}), std::vector<std::string>{}) << "silence";
    EXPECT_EQ(Lines(Events, "report", {"text"}),
              std::vector<std::string>{"text=Images too large: all images together would "
                                       "exceed the limit of 1024 MiB of pixels"});
    EXPECT_EQ(Lines(Events, "msgbox", {"text"}), std::vector<std::string>{"text=sound done"});
  }
  // Both reservations ended with the block, so the same script now plays its sound and loads its
  // picture.
  const auto Events = Run(Script);
  EXPECT_EQ(Lines(Events, "sound", {"op"}), std::vector<std::string>{"op=play"});
  EXPECT_EQ(Lines(Events, "msgbox", {"text"}),
            (std::vector<std::string>{"text=sound done", "text=picture done"}));
}

// Assignments copy text: all string variables together hold at most 256 MiB. The test takes
// nearly all of it up front, as a script's other variables would.
TEST_F(ObjectEdges, StringVariablesTogetherStayWithinTheirBudget) {
  // With 1000 bytes left, the first X takes 600. The second assignment passes only if the old text
  // is not counted beside the new one, since both would make 1200. Y=X does need 1200 and ends in
  // the report.
  const std::string Text(600, 'a');
  const std::string Script = "[Start]\nX=\"" + Text + "\"\nX=\"" + Text +
                             "\"\nMESSAGE \"replaced\"\nY=X\nMESSAGE \"not shown\"";
  const support::TReservation<interpreter::TVariableTextKind> Others(
      interpreter::TVariableTextKind::Limit -
      support::TBudget<interpreter::TVariableTextKind>::InUse() - 1000);
  const auto Events = Run(Script);
  EXPECT_EQ(Lines(Events, "msgbox", {"text"}), std::vector<std::string>{"text=replaced"});
  EXPECT_EQ(Lines(Events, "report", {"text"}),
            std::vector<std::string>{"text=Text too large: the script's variables would hold "
                                     "more than 256 MiB of text"});
}

TEST_F(ObjectEdges, AThousandWindowsAtOnceAreTheMost) {
  std::string Script = "[Start]\n";
  // The bound is inclusive, so the script asks for 1001 windows: W0 to W999 are shown, one window
  // event each, and creating W1000 fails.
  for (int I = 0; I <= 1000; ++I) {
    const std::string Name = "W" + std::to_string(I);
    Script += "NEWWINDOW " + Name + "\n" + Name + ".WIDTH=10\n" + Name + ".HEIGHT=10\n" + Name +
              ".SHOW\n";
  }
  const auto Events = Run(Script);
  EXPECT_EQ(Lines(Events, "window", {"op"}).size(), 1000u);
  EXPECT_EQ(Lines(Events, "report", {"text"}),
            std::vector<std::string>{"text=Too many windows: more than 1000 at once"});
}

TEST_F(ObjectEdges, AWindowOfMillionsOfPixelsShowsWhatTheScreenHolds) {
  const fs::path Png = Folder.Path() / "screen.png";
  // The graphic's position counts from the window's corner: 500010 - 500000 puts it at 10 across
  // and 30 - 20 at 10 down on the screen. At 40 x 30 it covers (15, 15) but neither (5, 5) nor
  // (55, 15).
  const auto Events =
      Run("[Start]\nNEWWINDOW W\nW.LEFT=-500000\nW.TOP=-20\nW.WIDTH=1000000\nW.HEIGHT=1000000\n"
          "W.COLOR=255\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"a.bmp\"\nG.LEFT=500010\nG.TOP=30\nW.SHOW",
          {"--screen", "200x100", "--render", "300=" + Png.string()});
  EXPECT_EQ(Lines(Events, "report", {"text"}), std::vector<std::string>{});
  const pictures::TBitmap Screen = ReadPngForTest(ReadBytes(Png)).Pixels;
  ASSERT_EQ(Screen.Width(), 200);
  // Script colours hold red in the low byte, so COLOR=255 reads back as 0xFF0000 here.
  EXPECT_EQ(Screen.Pixel(5, 5), 0xFF0000u) << "the window's colour";
  EXPECT_EQ(Screen.Pixel(15, 15), 0x00FF00u) << "the graphic, where the screen shows it";
  EXPECT_EQ(Screen.Pixel(55, 15), 0xFF0000u);
}

TEST_F(ObjectEdges, OpenFileAsksTheShell) {
  // The launcher is placed in D:\bin while Run writes the script to the root, hence the explicit
  // script path. This separates the two bases: relative files and folders resolve against D:\, and
  // an omitted folder becomes the launcher's D:\bin\.
  const auto Events = Run(
      "[Start]\nOPENFILE \"index.html\"\nOPENFILEMAXIMIZED \"Http://example.invalid/a\",\"-x\"\n"
      "OPENFILE \"https://example.invalid/b\",\"\",\"E:\\setup\"\nOPENFILE \":\\doc.txt\",\"p\","
      "\"docs\"",
      {"--exe", "D:\\bin\\Launcher.exe", "--shell-result", "2", "D:\\launcher.kdm"});
  EXPECT_EQ(Lines(Events, "shell", {"verb", "file", "params", "dir", "show", "result"}),
            (std::vector<std::string>{
                "verb=Open file=D:\\index.html params= dir=D:\\bin\\ show=normal result=2",
                "verb=Open file=Http://example.invalid/a params=-x dir=D:\\bin\\ show=maximized "
                "result=2",
                "verb=Open file=//example.invalid/b params= dir=E:\\setup show=normal result=2",
                "verb=Open file=D:\\doc.txt params=p dir=D:\\docs show=normal result=2"}));
}

// Stripes of 10 pixels: the graphic, 10 wide, shows the stripe its scroll offset reaches.
TEST_F(ObjectEdges, ATimedScrollIgnoresRequestsWhileItRuns) {
  WriteFile(Folder.Path() / "stripes.bmp",
            BmpOf(Picture(
                40, 30, 0xFFFF00,
                {{0, 0, 10, 30, 0xFF0000}, {10, 0, 20, 30, 0x00FF00}, {20, 0, 30, 30, 0x0000FF}})));
  const fs::path Png = Folder.Path() / "scrolled.png";
  // G.WIDTH=10 leaves one stripe visible. An offset of 10 shows green; blue or yellow at time 1000
  // would mean that the second request had moved the graphic further.
  Run("[Start]\nNEWWINDOW W\nW.WIDTH=50\nW.HEIGHT=50\nNEWGRAPHIC G,W\n"
      "G.LOADFRAME 1,\"stripes.bmp\"\nG.WIDTH=10\nW.SHOW\nG.SCROLL -10,0,500\n"
      "G.SCROLL -20,0,500\n",
      {"--render", "1000=" + Png.string()});
  EXPECT_EQ(ReadPngForTest(ReadBytes(Png)).Pixels.Pixel(5, 5), 0x00FF00u)
      << "the first glide's end; the second request came while it ran";
}

TEST_F(ObjectEdges, DragMovesTheWindowWithThePointer) {
  WriteFile(Folder.Path() / "events.txt",
            std::string("200 down 20 20\n250 move 60 45\n300 up 60 45\n"));
  const fs::path Png = Folder.Path() / "screen.png";
  // The pointer goes from (20, 20) to (60, 45), so the window moves by 40 and 25. The IF directly
  // after W.DRAG sees the final position, which means that DRAG returns only when the drag is
  // over.
  const auto Events =
      Run("[Start]\nNEWWINDOW W\nW.WIDTH=50\nW.HEIGHT=50\nW.COLOR=255\nW.SHOW\n"
          "[W_MouseDown]\nW.DRAG\nIF W.LEFT=40 AND W.TOP=25 THEN\nMESSAGE \"moved\"\nENDIF",
          {"--screen", "200x100", "--events", (Folder.Path() / "events.txt").string(), "--render",
           "400=" + Png.string()});
  EXPECT_EQ(Lines(Events, "msgbox", {"text"}), std::vector<std::string>{"text=moved"});
  const pictures::TBitmap Screen = ReadPngForTest(ReadBytes(Png)).Pixels;
  // The window now covers 40 to 89 across and 25 to 74 down; (10, 10) lay in its old place and
  // must be bare screen again.
  EXPECT_EQ(Screen.Pixel(45, 30), 0xFF0000u);
  EXPECT_EQ(Screen.Pixel(10, 10), 0x000000u);
}

TEST_F(ObjectEdges, TheAnimatedHideEndsHiddenWhereItBegan) {
  const auto Events =
      Run("[Start]\nNEWWINDOW W\nW.LEFT=10\nW.TOP=20\nW.WIDTH=300\nW.HEIGHT=200\nW.SHOW\n"
          "W.POSHHIDE\nIF W.LEFT=10 AND W.TOP=20 AND W.WIDTH=300 AND W.HEIGHT=200 AND W.VISIBLE=0 "
          "THEN\nMESSAGE \"restored\"\nENDIF\n[W_Hide]\nMESSAGE \"hidden\"");
  // The order matters: the W_Hide handler shows its box at 500, before the statement after
  // POSHHIDE runs and finds the old position and size with VISIBLE at 0.
  EXPECT_EQ(Lines(Events, "msgbox", {"t", "text"}),
            (std::vector<std::string>{"t=500 text=hidden", "t=501 text=restored"}));
}

// Graphics nest a thousand deep and no deeper; a window of many graphics closes at once.
TEST_F(ObjectEdges, DeepAndWideTreesOfGraphics) {
  std::string Script = "[Start]\nNEWWINDOW W\nW.WIDTH=100\nW.HEIGHT=100\nNEWGRAPHIC G0,W\n";
  // G0 is a direct child of the window, so G1000 lies a thousand levels below it and still works.
  // G1001 comes after the message in the script, which is why both the message and the report
  // appear.
  for (int Depth = 1; Depth <= 1001; ++Depth) {
    Script += "NEWGRAPHIC G" + std::to_string(Depth) + ",G" + std::to_string(Depth - 1) + "\n";
    if (Depth == 1000) Script += "G1000.COLOR=255\nW.SHOW\nMESSAGE \"a thousand deep\"\n";
  }
  Script += "[Wide]\n";
  const fs::path Png = Folder.Path() / "deep.png";
  auto Events = Run(Script, {"--render", "200=" + Png.string()});
  EXPECT_EQ(Lines(Events, "msgbox", {"text"}), std::vector<std::string>{"text=a thousand deep"});
  EXPECT_EQ(Lines(Events, "report", {"text"}),
            std::vector<std::string>{"text=Graphics nested more than 1000 deep"});
  // The report ends the start sequence but not the window: the render at 200 still shows it, with
  // the deepest graphic's red on top.
  EXPECT_EQ(ReadPngForTest(ReadBytes(Png)).Pixels.Pixel(5, 5), 0xFF0000u);

  // Creates 10001 graphics: P and 5000 others directly in the window, and 5000 more inside P. This
  // covers many siblings at two levels.
  std::string Wide = "[Start]\nNEWWINDOW W\nW.SHOW\nNEWGRAPHIC P,W\n";
  for (int Index = 0; Index < 5000; ++Index) {
    Wide += "NEWGRAPHIC T" + std::to_string(Index) + ",W\nNEWGRAPHIC C" + std::to_string(Index) +
            ",P\n";
  }
  Wide += "T0.ZORDER=0\nCLOSELAUNCHER\n";
  // The reason must be "closed": the run has to end through CLOSELAUNCHER and not by reaching the
  // limit of 300.
  Events = Run(Wide, {"--until", "300"});
  EXPECT_EQ(Lines(Events, "end", {"reason"}), std::vector<std::string>{"reason=closed"});
}

TEST_F(ObjectEdges, TheShrinkingWindowShowsItsOwnBlack) {
  WriteFile(Folder.Path() / "events.txt", std::string("200 click 50 50\n"));
  const fs::path During = Folder.Path() / "during.png";
  // The click at 200 starts the hide, which takes 500 in TheAnimatedHideEndsHiddenWhereItBegan, so
  // the render at 300 falls while the window is still shrinking.
  const auto Events =
      Run("[Start]\nNEWWINDOW W\nW.WIDTH=100\nW.HEIGHT=100\nW.COLOR=255\nW.SHOW\n"
          "[W_Click]\nW.POSHHIDE",
          {"--screen", "200x200", "--events", (Folder.Path() / "events.txt").string(), "--render",
           "300=" + During.string()});
  const pictures::TBitmap Screen = ReadPngForTest(ReadBytes(During)).Pixels;
  ASSERT_EQ(Screen.Width(), 200);
  EXPECT_EQ(Screen.Pixel(50, 50), 0x000000u) << "the window without its view";
}

}  // namespace
}  // namespace launcher::testing
