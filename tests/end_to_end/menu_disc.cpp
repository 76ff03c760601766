/*
 * Makes a test disc out of constants: it composes the menu script as text, writes single-coloured
 * bitmaps for the window and its buttons, and has kdm turn a mask picture into the window's shape.
 * The constructor does all of this and then lays down the installed tool's unique file and, when
 * the tool folder has a Windows path, the storage entry that points to it. The script and
 * MenuPixels draw on the same positions, so moving a button in the header moves both the menu and
 * what the tests expect on the screen.
 */
#include "menu_disc.h"

#include "kdm_program.h"
#include "scripts/disc_builder.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;
using testing::BmpOf;
using testing::Picture;
using testing::WriteFile;

// In the mask picture white is the part of the window that stays and black the part cut away;
// MenuPixels uses the same black for the bare screen.
constexpr pictures::TPixel White = 0xFFFFFF;
constexpr pictures::TPixel Black = 0x000000;
// The hotspot map's colour, red, which a script names in its own order 0x00BBGGRR: 255.
constexpr pictures::TPixel HotSpotRed = 0xFF0000;

// The size of every button picture; Button needs it to turn a centre into a top-left corner, so
// the bitmaps and the script must share it.
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 50;

// A text as a quoted string of the script language: each double quote doubled.
std::string ScriptString(const std::string& Text) {
  std::string Result = "\"";
  for (const char Character : Text) {
    Result += Character;
    // The second quote follows the one just copied, so a"b becomes "a""b"; backslashes pass
    // through unchanged, and an empty text gives "".
    if (Character == '"') Result += '"';
  }
  return Result + "\"";
}

// A graphic of the menu window: one frame from Picture, its top-left at the centre given in
// screen pixels less half a button.
std::string Button(const std::string& Name, const std::string& Picture, TScreenPoint Centre) {
  // Picture goes in as it stands, so the caller quotes it and may pass two files, as the hover
  // button does for its two frames. LEFT and TOP count from the window's corner: the centre
  // 180,205 gives 180 - 40 - 100 = 40 and 205 - 25 - 80 = 100.
  return "NEWGRAPHIC " + Name + ",MENU\n" + Name + ".LOADFRAME 1," + Picture + "\n" + Name +
         ".LEFT=" + std::to_string(Centre.X - ButtonWidth / 2 - TMenuDisc::Left) + "\n" + Name +
         ".TOP=" + std::to_string(Centre.Y - ButtonHeight / 2 - TMenuDisc::Top) + "\n";
}

// The sixth button and the entry of the program on the disc, which it runs from there once the
// disc check has found the disc's identity; nothing without a disc program.
std::string DiscProgramEntry(const TMenuDisc::TPlace& Place) {
  // DiscProgramClick and the constructor make the same test; the three must agree, or the script
  // would name a button or a disc.bmp that does not exist.
  if (Place.DiscProgram.empty()) return std::string();
  return Button("DISCBUTTON", "\"disc.bmp\"", TMenuDisc::DiscProgramButton) +
         "NEWAPPLICATION DISCPROGRAM\n"
         "DISCPROGRAM.DIRECTFROMCD=1\n"
         "DISCPROGRAM.DIRECTFROMCDFILENAME=" +
         ScriptString(Place.DiscProgram) +
         "\n"
         "DISCPROGRAM.DIRECTFROMCDPARAMETERS=" +
         ScriptString(Place.DiscProgramParameters) +
         "\n"
         "DISCPROGRAM.CDID=" +
         ScriptString(TMenuDisc::DiscId) +
         "\n"
         "DISCPROGRAM.INSERTCDMESSAGE=" +
         ScriptString(TMenuDisc::InsertDiscMessage) + "\n";
}

// Kept apart from DiscProgramEntry because it opens a section of its own: the entry belongs inside
// [AutoCreate], while this text can only follow the last section.
std::string DiscProgramClick(const TMenuDisc::TPlace& Place) {
  if (Place.DiscProgram.empty()) return std::string();
  return "[DISCBUTTON_Click]\n"
         "DISCPROGRAM.LAUNCH\n";
}

std::string Script(const TMenuDisc::TPlace& Place) {
  const std::string& ToolProgram = Place.ToolProgram;
  const auto Number = [](int Value) { return std::to_string(Value); };
  // UNIQUENUMBER "7" and CDNumber "E2E" below match the key E2E-7 under which the constructor
  // records the installation, so a change to either must be made there too. The number 255 in
  // NEWHOTSPOT likewise has to match the colour that fills hovermap.bmp.
  return "// The desktop tests' menu: one shaped window, five buttons (a sixth for a program on "
         "the "
         "disc), an installed tool.\n"
         "[AutoCreate]\n"
         "NEWWINDOW MENU\n"
         "MENU.LEFT=" +
         Number(TMenuDisc::Left) +
         "\n"
         "MENU.TOP=" +
         Number(TMenuDisc::Top) +
         "\n"
         "MENU.WIDTH=" +
         Number(TMenuDisc::Width) +
         "\n"
         "MENU.HEIGHT=" +
         Number(TMenuDisc::Height) +
         "\n"
         "MENU.LOADSHAPE \"menu.rgn\"\n"
         "NEWGRAPHIC BACK,MENU\n"
         "BACK.LOADFRAME 1,\"back.bmp\"\n" +
         Button("HOVERBUTTON", "\"hover1.bmp\",\"hover2.bmp\"", TMenuDisc::HoverButton) +
         // One hotspot map for both frames: the hovered frame is still the hotspot.
         "HOVERBUTTON.LOADHOTSPOT 1,\"hovermap.bmp\"\n"
         "HOVERBUTTON.SINGLEHOTSPOT=1\n"
         "NEWHOTSPOT HOVER,255,HOVERBUTTON\n" +
         Button("SAVEBUTTON", "\"save.bmp\"", TMenuDisc::SaveButton) +
         Button("RUNBUTTON", "\"run.bmp\"", TMenuDisc::RunButton) +
         Button("DOCBUTTON", "\"document.bmp\"", TMenuDisc::DocumentButton) +
         Button("QUITBUTTON", "\"quit.bmp\"", TMenuDisc::QuitButton) +
         "NEWAPPLICATION TOOL\n"
         "TOOL.UNIQUEFILENAME=\"tool.id\"\n"
         "TOOL.UNIQUENUMBER=\"7\"\n"
         "TOOL.FILETORUN=" +
         ScriptString(ToolProgram) +
         "\n"
         "TOOL.FILETORUNPARAMETERS=" +
         ScriptString(TMenuDisc::ToolParameters) + "\n" + DiscProgramEntry(Place) +
         "\n"
         "[Start]\n"
         "CDNumber=\"E2E\"\n"
         "LAUNCHERID=\"End To End\"\n"
         "MENU.SHOW\n"
         "\n"
         "[HOVER_MouseEnter]\n"
         "HOVERBUTTON.FRAME=2\n"
         "[HOVER_MouseExit]\n"
         "HOVERBUTTON.FRAME=1\n"
         "[SAVEBUTTON_Click]\n"
         "SAVETOINI \"" +
         TMenuDisc::SavedKey + "\",\"" + TMenuDisc::SavedValue +
         "\"\n"
         "[RUNBUTTON_Click]\n"
         "TOOL.LAUNCH\n"
         "[DOCBUTTON_Click]\n"
         "OPENFILE " +
         ScriptString(TMenuDisc::Document) +
         "\n"
         "[QUITBUTTON_Click]\n"
         "CLOSELAUNCHER\n"
         "[Launcher_Close]\n"
         "SAVETOINI \"" +
         TMenuDisc::ClosedKey + "\",\"" + TMenuDisc::ClosedValue + "\"\n" + DiscProgramClick(Place);
}

}  // namespace

const std::string TMenuDisc::ToolParameters =
    R"(first "two words" say\"hi\" back\\slash "end\\" "")";
// The arguments follow the usual Windows splitting rules: \" is a literal quote, backslashes that
// no quote follows stay as they are (back\\slash keeps both), a pair before a closing quote
// becomes one (end\), and "" is an empty argument.
const std::vector<std::string> TMenuDisc::ToolArguments = {
    "first", "two words", "say\"hi\"", "back\\\\slash", "end\\", ""};

TMenuDisc::TMenuDisc(const TPlace& Place, const fs::path& KdmProgram)
    : ToolFolder(Place.ToolFolder),
      ToolProgram(Place.ToolFolder / Place.ToolProgram),
      ToolRecord(Place.ToolRecord) {
  const fs::path& Disc = Place.Disc;
  WriteFile(Disc / "launcher.kdm", Script(Place));
  // As large as the window, so that a mask pixel stands for the window pixel at the same place. It
  // must be on the disc before kdm runs, which reads it and writes the menu.rgn that the script
  // loads.
  WriteFile(Disc / "mask.bmp",
            BmpOf(Picture(Width, Height, White, {{0, 0, CutAway, CutAway, Black}})));
  RunKdm(KdmProgram, {"shape", (Disc / "mask.bmp").string(), (Disc / "menu.rgn").string()},
         Place.LogFolder / "kdm-shape.log");
  WriteFile(Disc / "back.bmp", BmpOf(Picture(Width, Height, Background)));
  WriteFile(Disc / "hover1.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, HoverColour)));
  WriteFile(Disc / "hover2.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, HoveredColour)));
  // Red all over, so the hotspot covers the whole button and not just a part of it.
  WriteFile(Disc / "hovermap.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, HotSpotRed)));
  WriteFile(Disc / "save.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, SaveColour)));
  WriteFile(Disc / "run.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, RunColour)));
  WriteFile(Disc / "document.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, DocumentColour)));
  WriteFile(Disc / "quit.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, QuitColour)));
  WriteFile(Disc / Document, std::string("A document of the disc.\n"));
  if (!Place.DiscProgram.empty()) {
    WriteFile(Disc / "disc.bmp", BmpOf(Picture(ButtonWidth, ButtonHeight, DiscProgramColour)));
    WriteFile(Disc / "DiscID.txt", std::string(DiscId) + "\r\n");
  }

  // The installed copy: found through its record, so that no search of the computer runs.
  fs::create_directories(ToolFolder);
  // Written even when the folder has no Windows path, though no record then leads to it.
  WriteFile(ToolFolder / "tool.id", std::string());
  if (Place.ToolWindowsFolder) {
    // The folder must come without a closing backslash: C:\Tool gives the line
    // E2E-7=C:\Tool\tool.id. The member keeps the same text for tests to compare with.
    ToolUniqueFile = *Place.ToolWindowsFolder + "\\tool.id";
    WriteFile(Place.EarlierStorageFile, "[Apps]\r\nE2E-7=" + *ToolUniqueFile + "\r\n");
  }
}

std::vector<TExpectedPixel> TMenuDisc::MenuPixels() {
  // Right and Bottom lie one past the window, at 500 and 380, so its last column is 499 and its
  // last row 379.
  constexpr int Right = Left + Width;
  constexpr int Bottom = Top + Height;
  constexpr int Cut = CutAway;
  // The points come in pairs on both sides of an edge, so a window off by one pixel fails. The
  // hover button is expected in its first frame, which holds only while the pointer is off it. The
  // sixth button is left out, since not every disc has one.
  return {
      {{Left + Cut / 2, Top + Cut / 2}, Black, "the corner the shape cuts"},
      {{Left + Cut - 1, Top + Cut - 1}, Black, "the cut corner's last pixel"},
      {{Left, Top}, Black, "the cut corner's first pixel"},
      {{Left + Cut, Top}, Background, "beside the corner"},
      {{Left, Top + Cut}, Background, "below the corner"},
      {{Left, Bottom - 1}, Background, "the bottom-left pixel"},
      {{Right - 1, Bottom - 1}, Background, "the bottom-right pixel"},
      {{Right - 1, Top}, Background, "the top-right pixel"},
      {{Right, Bottom - 1}, Black, "right of the window"},
      {{Right - 1, Bottom}, Black, "below the window"},
      {{Left - 1, Top + Cut}, Black, "left of the window"},
      {{Right - 1, Top - 1}, Black, "above the window"},
      {{700, 500}, Black, "the bare screen"},
      {HoverButton, HoverColour, "the hover button's first frame"},
      {SaveButton, SaveColour, "the save button"},
      {RunButton, RunColour, "the run button"},
      {DocumentButton, DocumentColour, "the document button"},
      {QuitButton, QuitColour, "the quit button"},
  };
}

}  // namespace launcher::end_to_end
