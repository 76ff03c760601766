#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pictures/colour.h"

namespace launcher::end_to_end {

struct TScreenPoint {
  int X;
  int Y;
};

// The disc of the desktop tests: one shaped menu window at a fixed place with five buttons, an
// installed program (a recording stub) that one of them launches, and a launcher identity; a
// disc may have a program of its own too, which a sixth button runs from the disc.
// Every place is in screen pixels and every colour 0x00RRGGBB, as the screen shows it.
// A pixel the screen must show, and what it is, for the failure message.
struct TExpectedPixel {
  TScreenPoint Point;
  pictures::TPixel Pixel;
  const char* What;
};

struct TMenuDisc {
  // The window: 400 x 300 at 100,80; its shape cuts the 60 x 60 square at its top-left away.
  static constexpr int Left = 100;
  static constexpr int Top = 80;
  static constexpr int Width = 400;
  static constexpr int Height = 300;
  static constexpr int CutAway = 60;

  static constexpr pictures::TPixel Background = 0x2050A0;
  static constexpr pictures::TPixel HoverColour = 0x20A040;    // the hover button's first frame
  static constexpr pictures::TPixel HoveredColour = 0xE0C020;  // its frame under the pointer
  static constexpr pictures::TPixel SaveColour = 0xC04080;
  static constexpr pictures::TPixel RunColour = 0x40C0C0;
  static constexpr pictures::TPixel DocumentColour = 0xA0A020;
  static constexpr pictures::TPixel QuitColour = 0x808080;

  // The buttons' centres.
  static constexpr TScreenPoint HoverButton{180, 205};
  static constexpr TScreenPoint SaveButton{300, 205};
  static constexpr TScreenPoint RunButton{420, 205};
  static constexpr TScreenPoint DocumentButton{180, 305};
  static constexpr TScreenPoint QuitButton{300, 305};
  // The button of the program on the disc, on a disc that has one (see TPlace::DiscProgram).
  static constexpr TScreenPoint DiscProgramButton{420, 305};
  static constexpr pictures::TPixel DiscProgramColour = 0x8040C0;
  // Bare background, away from every button.
  static constexpr TScreenPoint Plain{450, 340};

  // What the screen shows once the menu is up: the window's edges, its cut corner, the bare
  // screen (black) around it, and each button.
  static std::vector<TExpectedPixel> MenuPixels();

  // Storage values that the script writes: a click of the save button, and Launcher_Close.
  static constexpr const char* SavedKey = "Clicked";
  static constexpr const char* SavedValue = "saved";
  static constexpr const char* ClosedKey = "LauncherClose";
  static constexpr const char* ClosedValue = "ran";

  // The parameters of the installed program as the script writes them, and the arguments
  // that a Windows program would receive from them.
  static const std::string ToolParameters;
  static const std::vector<std::string> ToolArguments;

  // The document that the document button opens, in the disc folder.
  static constexpr const char* Document = "read me.txt";

  // The identity in DiscID.txt at the root of a disc with a program on it, which that
  // program's entry asks for, and the prompt shown while the launcher's drive lacks it.
  static constexpr const char* DiscId = "E2E-IMAGE";
  static constexpr const char* InsertDiscMessage = "Insert the end-to-end disc.";

  // Where one desktop keeps the disc and the installed program, and how its launcher names
  // them; each launcher under test gives its own.
  struct TPlace {
    std::filesystem::path Disc;
    std::filesystem::path LogFolder;
    // The storage file that an earlier launcher or an installer left, where the installation
    // record goes (see TDesktopLauncher::EarlierStorageFile).
    std::filesystem::path EarlierStorageFile;
    // The installed program's host folder, created with the disc, and the Windows path by
    // which the launcher finds it; without one no installation record is written.
    std::filesystem::path ToolFolder;
    std::optional<std::string> ToolWindowsFolder;
    // The installed program's file name in that folder (the script's FILETORUN), and the file
    // in which that program records what it was started with.
    std::string ToolProgram;
    std::filesystem::path ToolRecord;
    // A program on the disc itself, by its path there ("Programs\program.exe"), with its
    // parameters: a sixth button runs it from the launcher's drive once that drive's
    // DiscID.txt holds DiscId. Empty: the disc has neither the button nor DiscID.txt. The
    // program is the caller's to put on the disc.
    std::string DiscProgram;
    std::string DiscProgramParameters;
  };

  // Writes the disc into Place's disc folder (the shape through `kdm shape` of KdmProgram) and
  // the unique file of the installed program with its installation record in the earlier
  // storage file.
  // The program itself is the caller's to put into the tool folder.
  TMenuDisc(const TPlace& Place, const std::filesystem::path& KdmProgram);

  // The installed program's folder, the program in it, and the record of what it was started
  // with.
  std::filesystem::path ToolFolder;
  std::filesystem::path ToolProgram;
  std::filesystem::path ToolRecord;
  // The installation record's value in the storage file, the Windows path of the program's
  // unique file; nothing when the folder has no Windows path, so that no record was written.
  std::optional<std::string> ToolUniqueFile;
};

}  // namespace launcher::end_to_end
