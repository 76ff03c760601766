// kdm check finds the mistakes that fail silently: a table of small broken discs (a script and
// the few files it needs), each with the one finding it must give, and discs that do it right
// with none. The disc's files are opened as the launcher opens them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pictures/png_writer.h"
#include "scripts/disc_builder.h"
#include "scripts/kdm_runner.h"
#include "tools/kdm/script_checker.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using tools::TCheckFinding;
using TSeverity = TCheckFinding::TSeverity;

// Pixels hold red in the high byte, script colours in the low one: pixel 0xFF0000 is script colour
// 255, and 65280 in the table is pure green.
constexpr pictures::TPixel Black = 0x000000;
constexpr pictures::TPixel White = 0xFFFFFF;
constexpr pictures::TPixel Red = 0xFF0000;  // script colour 255

// The files of the discs below: a 40 x 30 frame, a mask and a hotspot map of its size (the
// map's left half red), a mask and an all-red map of half that size, a shape of a 300 x 200
// window, and pictures of kinds under names that the launcher does not read as such (the
// "JPEG" is only the first bytes of one: its kind is told by them).
void BuildDisc(const fs::path& Disc) {
  WriteFile(Disc / "logo.bmp", BmpOf(Picture(40, 30, 0x0000FF)));
  WriteFile(Disc / "mask.bmp", BmpOf(Picture(40, 30, White)));
  // The red area covers columns 0 to 19 of all 30 rows, and the rest stays black. The map
  // therefore holds script colours 0 and 255, the two that the hotspot-colour message offers.
  WriteFile(Disc / "map.bmp", BmpOf(Picture(40, 30, Black, {{0, 0, 20, 30, Red}})));
  WriteFile(Disc / "smallmask.bmp", BmpOf(Picture(20, 15, White)));
  WriteFile(Disc / "smallmap.bmp", BmpOf(Picture(20, 15, Red)));
  WriteFile(Disc / "logo.png", pictures::EncodePng(Picture(40, 30, 0x0000FF)));
  // The length is given because the bytes contain NULs, at which a plain conversion to std::string
  // would stop: 6 bytes, JFIF and a final NUL make 11.
  WriteFile(Disc / "photo.bmp", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
  WriteFile(Disc / "photo.jpg", BmpOf(Picture(40, 30, 0x0000FF)));
  // The shape takes its size from this picture, 300 x 200, which the row with the 200 x 100 window
  // relies on.
  WriteFile(Disc / "shape.bmp", BmpOf(Picture(300, 200, White, {{0, 0, 20, 20, Black}})));
  // The shape is made by the tool itself from shape.bmp, so this must come after that file is
  // written. A failed ASSERT leaves only BuildDisc; the calling test goes on.
  ASSERT_EQ(RunKdm({"shape", (Disc / "shape.bmp").string(), (Disc / "menu.rgn").string()}).ExitCode,
            0);
}

// A finding as a row states it: the fix's words are part of its message.
struct TExpected {
  int Line;
  TSeverity Severity;
  const char* Rule;
  // Only a part of the message; line, severity and rule must match exactly.
  const char* Words;
};

struct TDiscCase {
  const char* Title;
  std::string Script;
  std::vector<TExpected> Expected;  // in line order; none for a disc done right
};

const std::string Menu = "[Start]\nNEWWINDOW MENU\nNEWGRAPHIC LOGO,MENU\n";  // lines 1 to 3

std::vector<TDiscCase> Cases() {
  return {
      {"a byte-order mark hides the first header; the rest is checked as meant",
       "\xEF\xBB\xBF[AutoCreate]\nNEWWINDOW MENU\n[Start]\nMENU.SHOW\n",
       {{1, TSeverity::Error, "byte-order-mark", "save without the byte-order mark"}}},
      {"text saved as UTF-8: once, at the first line that has it",
       "[Start]\n// menu\nMESSAGE \"Caf\xC3\xA9\"\nMESSAGE \"Na\xC3\xAFve\"\n",
       {{3, TSeverity::Warning, "utf8-text", "saved as UTF-8: save as Windows-1252"}}},
      {"Windows-1252 text", "[Start]\nMESSAGE \"Caf\xE9 \xAB\xBB\"\n", {}},
      {"an event no graphic has",
       Menu + "[LOGO_Clik]\n",
       {{4, TSeverity::Warning, "unknown-event",
         "no graphic LOGO has an event Clik; events are Click, MouseDown, MouseUp, MouseMove, "
         "MouseEnter, MouseExit"}}},
      {"an event no hotspot has, and one no list has",
       Menu + "NEWHOTSPOT PLAY,255,LOGO\nNEWSCROLLTOLIST L,LOGO,LOGO\n[PLAY_Show]\n[l_click]\n",
       {{6, TSeverity::Warning, "unknown-event", "no hotspot PLAY has an event Show"},
        {7, TSeverity::Warning, "unknown-event",
         "no scroll list l has an event click; events "
         "are Change"}}},
      {"events that exist, and a procedure of that form that a line calls",
       Menu + "LOGO_Open\n[LOGO_click]\n[MENU_Show]\n[LOGO_Open]\n",
       {}},
      {"a hotspot colour that no map of its graphic holds",
       Menu + "LOGO.LOADFRAME 1,\"logo.bmp\"\nLOGO.LOADHOTSPOT 1,\"map.bmp\"\n"
              "NEWHOTSPOT PLAY,255,LOGO\nNEWHOTSPOT QUIT,65280,LOGO\n",
       {{7, TSeverity::Warning, "hotspot-colour",
         "no hotspot map of LOGO holds colour 65280 (red 0, green 255, blue 0), so QUIT never "
         "gets an event: give it a colour of the map (0, 255)"}}},
      {"a PNG picture",
       Menu + "LOGO.LOADFRAME 1,\"logo.png\"\n",
       {{4, TSeverity::Error, "picture-format",
         "LOADFRAME: \"logo.png\" is a PNG picture: pictures are Windows bitmaps (.bmp) or JPEG "
         "(.jpg)"}}},
      {"a JPEG picture named .bmp",
       Menu + "LOGO.LOADMASK 1,\"photo.bmp\"\n",
       {{4, TSeverity::Error, "picture-format",
         "LOADMASK: \"photo.bmp\" is a JPEG picture named .bmp: name it .jpg"}}},
      {"a Windows bitmap named .jpg",
       Menu + "LOGO.LOADHOTSPOT 1,\"photo.jpg\"\n",
       {{4, TSeverity::Error, "picture-format",
         "\"photo.jpg\" is a Windows bitmap named .jpg: name it .bmp"}}},
      {"a mask and a hotspot map of another size than the frames",
       Menu + "LOGO.LOADFRAME 1,\"logo.bmp\"\nLOGO.LOADMASK 1,\"smallmask.bmp\"\n"
              "LOGO.SINGLEHOTSPOT=1\nLOGO.LOADHOTSPOT 1,\"smallmap.bmp\"\n",
       {{5, TSeverity::Warning, "picture-size",
         "mask \"smallmask.bmp\" is 20 x 15 but the frames of LOGO are 40 x 30"},
        {7, TSeverity::Warning, "picture-size",
         "hotspot map \"smallmap.bmp\" is 20 x 15 but the frames of LOGO are 40 x 30"}}},
      {"a frame stretched to the size of a mask loaded before it",
       Menu + "LOGO.LOADMASK 1,\"smallmask.bmp\"\nLOGO.LOADFRAME 1,\"logo.bmp\"\n",
       {{5, TSeverity::Warning, "picture-size",
         "frame \"logo.bmp\" is 40 x 30 but \"smallmask.bmp\", the first picture of LOGO, is "
         "20 x 15: the launcher stretches it to 20 x 15"}}},
      {"a window shape of another size than the window",
       "[Start]\nNEWWINDOW MENU\nMENU.WIDTH=200\nMENU.HEIGHT=100\nMENU.LOADSHAPE \"menu.rgn\"\n",
       {{5, TSeverity::Warning, "shape-size",
         "shape \"menu.rgn\" is 300 x 200 but window MENU is 200 x 100"}}},
      {"one misspelt command: the lines that follow from it are not reported",
       "[Start]\nNEWWINDOW MENU\nNEWGRAPHC GOLD,MENU\nGOLD.LEFT=10\nGOLD.LOADFRAME 1,\"logo.bmp\"\n"
       "IF GOLD.WIDTH=40 THEN\nENDIF\nNEWHOTSPOT H,255,GOLD\nX=GOLD\nGOLD\n[GOLD_Click]\n",
       {{3, TSeverity::Error, "unknown-command",
         "unknown command NEWGRAPHC: did you mean NEWGRAPHIC?"}}},
      {"a misspelt method, property and object",
       Menu + "MENU.SHWO\nMENU.WIDHT=5\nLOGOO.LEFT=1\n",
       {{4, TSeverity::Error, "unknown-method", "did you mean SHOW?"},
        {5, TSeverity::Error, "unknown-property", "did you mean WIDTH?"},
        {6, TSeverity::Error, "unknown-object", "did you mean LOGO?"}}},
      {"a disc done right: pictures, masks, maps and shape of one size, colours that the map "
       "holds",
       "[Start]\nNEWWINDOW MENU\nMENU.WIDTH=300\nMENU.HEIGHT=200\nMENU.LOADSHAPE \"menu.rgn\"\n"
       "NEWGRAPHIC LOGO,MENU\nLOGO.LOADFRAME 1,\"logo.bmp\",\"logo.bmp\"\n"
       "LOGO.LOADMASK 1,\"mask.bmp\"\nLOGO.SINGLEMASK=1\nLOGO.LOADHOTSPOT 1,\"map.bmp\"\n"
       "NEWHOTSPOT PLAY,255,LOGO\nNEWHOTSPOT NONE,0,LOGO\n"
       "NEWGRAPHIC HALF,MENU\nHALF.LOADFRAME 1,\"smallmask.bmp\"\nHALF.LOADHOTSPOT "
       "1,\"smallmap.bmp\"\n"
       "[PLAY_Click]\n[HALF_MouseEnter]\n",
       {}},
  };
}

TEST(CheckFindingsTest, EachBrokenDiscGivesItsFinding) {
  TScratchFolder Disc;
  // One folder serves all rows: the scripts are passed as text, so none is left in it for the next
  // row.
  BuildDisc(Disc.Path());
  for (const TDiscCase& Case : Cases()) {
    SCOPED_TRACE(Case.Title);
    const std::vector<TCheckFinding> Found = tools::CheckScript(Case.Script, Disc.Path());
    // All findings of the row in one text, shown with each failure, so that an unexpected one can
    // be read as well.
    std::string Shown;
    for (const TCheckFinding& Finding : Found)
      Shown += std::to_string(Finding.Line) + " " + Finding.Rule + ": " + Finding.Message + "\n";
    // The counts must agree before the loop uses one index for both lists; an ASSERT, since going
    // on could read past the end of Case.Expected.
    ASSERT_EQ(Found.size(), Case.Expected.size()) << Shown;
    for (std::size_t I = 0; I < Found.size(); ++I) {
      const TExpected& Expected = Case.Expected[I];
      EXPECT_EQ(Found[I].Line, Expected.Line) << Shown;
      EXPECT_EQ(Found[I].Severity, Expected.Severity) << Shown;
      EXPECT_EQ(Found[I].Rule, Expected.Rule) << Shown;
      EXPECT_NE(Found[I].Message.find(Expected.Words), std::string::npos) << Shown;
    }
  }
}

TEST(CheckFindingsTest, FindingsWhoseStartIsExactHaveAColumn) {
  TScratchFolder Disc;
  const std::vector<TCheckFinding> Found = tools::CheckScript(
      "[Start]\n// menu\nMESSAGE \"Caf\xC3\xA9\"\n  NEWGRAPHC G,W\n   MENUE.SHOW\n", Disc.Path());
  std::vector<std::pair<std::string, int>> Columns;
  for (const TCheckFinding& Finding : Found) Columns.emplace_back(Finding.Rule, Finding.Column);
  EXPECT_EQ(Columns,
            (std::vector<std::pair<std::string, int>>{{"utf8-text", 13},  // the first byte of "é"
                                                      {"unknown-command", 3},
                                                      {"unknown-object", 4}}));
}

TEST(CheckFindingsTest, EveryFindingNamesItsRule) {
  // The fault table of check_command_test.cpp, in one script.
  TScratchFolder Disc;
  // The faults are of different kinds, among them a repeated header, an odd quote, a number too
  // large and a missing file, so that several rules have to give a finding.
  const std::vector<TCheckFinding> Found = tools::CheckScript(
      "[Start] // x\n[Start]\nFOO \"\nIF X = 1 THEN\nNEWWINDOW W\nW.PLAY\nW.LEFT "
      "=1\nZ=99999999999\n"
      "MESSAGE 5\nG.LOADFRAME 1,\"none.bmp\"\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"none.bmp\"\n",
      Disc.Path());
  // The loop below would pass on an empty list, so a minimum of findings is asked for first.
  ASSERT_GE(Found.size(), 8U);
  for (const TCheckFinding& Finding : Found) {
    EXPECT_FALSE(Finding.Rule.empty()) << Finding.Message;
    // Rule names are made of lower-case letters, digits and hyphens, such as utf8-text. An empty
    // name would pass this check too, hence the one above.
    EXPECT_EQ(Finding.Rule.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
              std::string::npos)
        << Finding.Rule;
  }
}

TEST(CheckFindingsTest, WerrorFailsOnWarningsAndDiscNamesTheFolderOfTheFiles) {
  TScratchFolder Disc;
  BuildDisc(Disc.Path());
  fs::create_directory(Disc.Path() / "scripts");
  const std::string Script = (Disc.Path() / "scripts" / "launcher.kdm").string();
  WriteFile(Script, Menu + "LOGO.LOADFRAME 1,\"logo.bmp\"\n[LOGO_Clik]\n");

  // Without --disc the files are looked for beside the script.
  const TKdmResult Beside = RunKdm({"check", Script});
  // The file that is not found is an error, so the exit code is 1 even without --werror.
  EXPECT_EQ(Beside.ExitCode, 1);
  EXPECT_NE(Beside.Out.find(":4: error: LOADFRAME: file \"logo.bmp\""), std::string::npos)
      << Beside.Out;

  const TKdmResult InDisc = RunKdm({"check", "--disc", Disc.Path().string(), Script});
  EXPECT_EQ(InDisc.Out, Script +
                            ":5: warning: no graphic LOGO has an event Clik; events are "
                            "Click, MouseDown, MouseUp, MouseMove, MouseEnter, MouseExit\n");
  // The same single warning gives 0 here and 1 with --werror.
  EXPECT_EQ(InDisc.ExitCode, 0);
  EXPECT_EQ(RunKdm({"check", "--werror", "--disc", Disc.Path().string(), Script}).ExitCode, 1);

  const TKdmResult Help = RunKdm({"check", "--help"});
  EXPECT_NE(Help.Out.find("Exit status"), std::string::npos) << Help.Out;
}

}  // namespace
}  // namespace launcher::testing
