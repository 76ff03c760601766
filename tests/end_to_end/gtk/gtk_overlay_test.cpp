// The inspector of the Linux Launcher under Xvfb: F12 in a window draws the graphics' outlines,
// the hotspot maps and the line under the pointer over every window, F12 again takes them off
// and leaves the launcher's own frame; with it on or off, the same pointer input makes the
// script do the same things in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/gtk/overlay_look.h"
#include "child_process.h"
#include "gtk_launcher.h"
#include "keyboard.h"
#include "menu_disc.h"
#include "pictures/bitmap.h"
#include "pointer.h"
#include "scripts/disc_builder.h"
#include "text_files.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;
using backends::gtk::InspectorBoxColour;
using backends::gtk::InspectorOutlineColour;

std::string Hex(pictures::TPixel Pixel) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%06X", Pixel);
  return Text;
}

// The pixels of the menu window's rectangle that differ between two screens.
int WindowDifferences(const pictures::TBitmap& A, const pictures::TBitmap& B) {
  int Count = 0;
  for (int Y = TMenuDisc::Top; Y < TMenuDisc::Top + TMenuDisc::Height; ++Y) {
    for (int X = TMenuDisc::Left; X < TMenuDisc::Left + TMenuDisc::Width; ++X) {
      if (A.Pixel(X, Y) != B.Pixel(X, Y)) ++Count;
    }
  }
  return Count;
}

// Each channel of Pixel within 2 of Expected's: a blend's rounding.
bool Near(pictures::TPixel Pixel, pictures::TPixel Expected) {
  for (int Shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((Pixel >> Shift) & 0xFF) -
                 static_cast<int>((Expected >> Shift) & 0xFF)) > 2)
      return false;
  }
  return true;
}

// Every channel below half: text on the pale box, smoothed or not.
bool Dark(pictures::TPixel Pixel) {
  return ((Pixel >> 16) & 0xFF) < 0x80 && ((Pixel >> 8) & 0xFF) < 0x80 && (Pixel & 0xFF) < 0x80;
}

// Half of each channel of A and of B.
pictures::TPixel HalfAndHalf(pictures::TPixel A, pictures::TPixel B) {
  pictures::TPixel Result = 0;
  for (int Shift : {0, 8, 16}) {
    Result |= ((((A >> Shift) & 0xFF) + ((B >> Shift) & 0xFF) + 1) / 2) << Shift;
  }
  return Result;
}

class GtkInspectorTest : public ::testing::Test {
 protected:
  GtkInspectorTest()
      : Launcher(LAUNCHER_PROGRAM),
        Server(Launcher.LogFolder() / "xvfb.log"),
        Pointer(Server.DisplayName()),
        Keyboard(Server.DisplayName()) {}

  void TearDown() override {
    Menu.reset();
    if (HasFailure()) std::cerr << ReadLogs(Launcher.LogFolder());
  }

  // Starts the launcher of the disc in the disc folder and waits until Point shows Pixel.
  void StartMenu(TScreenPoint Point, pictures::TPixel Pixel) {
    Menu = Launcher.Start(Server.DisplayName(), {});
    ASSERT_TRUE(Shows(Point, Pixel, "the menu"));
  }

  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel, const char* What) {
    pictures::TPixel Seen = 0;
    if (WaitUntil([&] {
          Seen = Server.Capture().Pixel(Point.X, Point.Y);
          return Seen == Pixel;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << What << " at " << Point.X << "," << Point.Y << ": expected " << Hex(Pixel)
           << ", the screen shows " << Hex(Seen);
  }

  TGtkLauncher Launcher;
  TXvfbServer Server;
  TPointer Pointer;
  TKeyboard Keyboard;
  std::unique_ptr<TChildProcess> Menu;
};

TEST_F(GtkInspectorTest, F12DrawsOutlinesHotSpotsAndThePointerLineAndF12TakesThemOff) {
  const TMenuDisc Disc(Launcher.MenuDiscPlace(), KDM_PROGRAM);
  ASSERT_NO_FATAL_FAILURE(StartMenu(TMenuDisc::Plain, TMenuDisc::Background));
  Pointer.MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
  const pictures::TBitmap Before = Server.Capture();

  Keyboard.Press("F12");
  Pointer.MoveTo(TMenuDisc::HoverButton.X, TMenuDisc::HoverButton.Y);
  // The back graphic covers the window: its outline runs along the window's top edge (where
  // the shape leaves it). The hover button, 80 x 50 round its centre, has a red map.
  constexpr TScreenPoint BackTopEdge{TMenuDisc::Left + TMenuDisc::CutAway + 10, TMenuDisc::Top};
  constexpr TScreenPoint HoverLeftEdge{TMenuDisc::HoverButton.X - 40, TMenuDisc::HoverButton.Y};
  constexpr TScreenPoint HoverInside{TMenuDisc::HoverButton.X - 30, TMenuDisc::HoverButton.Y - 15};
  constexpr TScreenPoint SaveInside{TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y - 15};
  EXPECT_TRUE(Shows(BackTopEdge, InspectorOutlineColour, "the back graphic's outline"));
  EXPECT_TRUE(Shows(HoverLeftEdge, InspectorOutlineColour, "the hover button's outline"));
  pictures::TBitmap Screen = Server.Capture();
  // The script still sees the pointer over its hotspot: the hovered frame, under the map.
  const pictures::TPixel Blend = HalfAndHalf(TMenuDisc::HoveredColour, 0xFF0000);
  EXPECT_TRUE(WaitUntil([&] {
    Screen = Server.Capture();
    return Near(Screen.Pixel(HoverInside.X, HoverInside.Y), Blend);
  })) << "the hovered frame under its red map: expected about "
      << Hex(Blend) << ", the screen shows " << Hex(Screen.Pixel(HoverInside.X, HoverInside.Y));
  EXPECT_EQ(Hex(Screen.Pixel(SaveInside.X, SaveInside.Y)), Hex(TMenuDisc::SaveColour))
      << "a graphic without a map";
  // The line's box lies below the pointer, inside the window.
  const int BoxRow = TMenuDisc::HoverButton.Y + backends::gtk::InspectorBoxOffsetY + 2;
  int BoxPixels = 0;
  for (int X = TMenuDisc::Left; X < TMenuDisc::Left + TMenuDisc::Width; ++X) {
    if (Screen.Pixel(X, BoxRow) == InspectorBoxColour) ++BoxPixels;
  }
  EXPECT_GT(BoxPixels, 100) << "the pointer line's box on row " << BoxRow;
  // Its text: dark pixels on the rows below the box's top, where it lies on that row.
  int TextPixels = 0;
  for (int Y = BoxRow; Y < BoxRow + 12; ++Y) {
    for (int X = TMenuDisc::Left; X < TMenuDisc::Left + TMenuDisc::Width; ++X) {
      if (Screen.Pixel(X, BoxRow) == InspectorBoxColour && Dark(Screen.Pixel(X, Y))) ++TextPixels;
    }
  }
  EXPECT_GT(TextPixels, 20) << "the line's text";
  EXPECT_EQ(Screen.Pixel(TMenuDisc::Left + TMenuDisc::Width, BoxRow), 0x000000U)
      << "the box leaves the window";

  Keyboard.Press("F12");
  Pointer.MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
  int Differences = 0;
  EXPECT_TRUE(WaitUntil([&] {
    Differences = WindowDifferences(Before, Server.Capture());
    return Differences == 0;
  })) << Differences
      << " pixels of the window differ from the launcher's frame without the inspector";
  EXPECT_TRUE(Menu->Running());
}

// A window with one graphic over another: "PAD" has a map whose west half is the hotspot WEST
// (255) and whose east half EAST (65280). Each event stores the one before it under its own
// key, so that the storage file shows the order of what the script saw.
constexpr TScreenPoint OverBack{150, 130};
constexpr TScreenPoint OverWest{220, 200};
constexpr TScreenPoint OverEast{280, 200};
constexpr TScreenPoint PadLeftEdge{200, 210};
constexpr TScreenPoint BackAgain{150, 300};
constexpr pictures::TPixel BackColour = 0x305070;

std::string RecordingHandler(const std::string& Procedure, const std::string& Key) {
  return "[" + Procedure + "]\nSAVETOINI \"" + Key + "\",LAST\nLAST=\"" + Key + "\"\n";
}

void WriteOrderDisc(const fs::path& Disc) {
  std::string Script =
      "[AutoCreate]\n"
      "NEWWINDOW MENU\nMENU.LEFT=100\nMENU.TOP=80\nMENU.WIDTH=400\nMENU.HEIGHT=300\n"
      "NEWGRAPHIC BACK,MENU\nBACK.LOADFRAME 1,\"back.bmp\"\n"
      "NEWGRAPHIC PAD,MENU\nPAD.LOADFRAME 1,\"pad.bmp\"\nPAD.LEFT=100\nPAD.TOP=100\n"
      "PAD.LOADHOTSPOT 1,\"padmap.bmp\"\n"
      "NEWHOTSPOT WEST,255,PAD\nNEWHOTSPOT EAST,65280,PAD\n"
      "[Start]\nLAST=\"Start\"\nMENU.SHOW\n";
  for (const char* Subject : {"BACK", "WEST", "EAST"}) {
    for (const char* Event : {"MouseEnter", "MouseExit", "Click"}) {
      Script += RecordingHandler(std::string(Subject) + "_" + Event, std::string(Subject) + Event);
    }
  }
  testing::WriteFile(Disc / "launcher.kdm", Script);
  testing::WriteFile(Disc / "back.bmp", testing::BmpOf(testing::Picture(400, 300, BackColour)));
  testing::WriteFile(Disc / "pad.bmp", testing::BmpOf(testing::Picture(100, 60, 0x808080)));
  testing::WriteFile(Disc / "padmap.bmp", testing::BmpOf(testing::Picture(
                                              100, 60, 0x00FF00, {{0, 0, 50, 60, 0xFF0000}})));
}

// The storage file after the pointer has gone over the back graphic, the west and east
// halves with a click on each, and back, with the inspector on or off.
std::vector<std::string> StorageAfterTheTour(bool Inspecting) {
  TGtkLauncher Launcher(LAUNCHER_PROGRAM);
  TXvfbServer Server(Launcher.LogFolder() / "xvfb.log");
  const TPointer Pointer(Server.DisplayName());
  WriteOrderDisc(Launcher.DiscFolder());
  const auto Menu = Launcher.Start(Server.DisplayName(), {});
  const auto ScreenShows = [&](TScreenPoint Point, pictures::TPixel Pixel) {
    return WaitUntil([&] { return Server.Capture().Pixel(Point.X, Point.Y) == Pixel; });
  };
  EXPECT_TRUE(ScreenShows(OverBack, BackColour)) << "the menu did not show";
  Pointer.MoveTo(OverBack.X, OverBack.Y);
  if (Inspecting) {
    TKeyboard(Server.DisplayName()).Press("F12");
    EXPECT_TRUE(ScreenShows(PadLeftEdge, InspectorOutlineColour)) << "the inspector is not on";
  }
  Pointer.ClickAt(OverWest.X, OverWest.Y);
  Pointer.ClickAt(OverEast.X, OverEast.Y);
  Pointer.ClickAt(BackAgain.X, BackAgain.Y);
  const fs::path StorageFile = Launcher.StorageFile();
  EXPECT_TRUE(WaitUntil([&] {
    return ReadIniValue(StorageFile, "Storage", "BACKClick").has_value();
  })) << "the last click was not stored\n"
      << ReadLogs(Launcher.LogFolder());
  EXPECT_TRUE(Menu->Running());
  return fs::exists(StorageFile) ? ReadLines(StorageFile) : std::vector<std::string>{};
}

TEST(GtkInspectorScriptTest, TheSameInputMakesTheScriptDoTheSameWithTheInspectorOnOrOff) {
  const std::vector<std::string> Off = StorageAfterTheTour(false);
  const std::vector<std::string> On = StorageAfterTheTour(true);
  EXPECT_EQ(On, Off);
  // The order the script saw: each event names the one before it.
  const std::vector<std::string> Expected = {
      "BACKMouseEnter=EASTMouseExit",  // the second time, back from the east half
      "BACKMouseExit=BACKMouseEnter", "WESTMouseEnter=BACKMouseExit", "WESTClick=WESTMouseEnter",
      "WESTMouseExit=WESTClick",      "EASTMouseEnter=WESTMouseExit", "EASTClick=EASTMouseEnter",
      "EASTMouseExit=EASTClick",      "BACKClick=BACKMouseEnter"};
  for (const std::string& Line : Expected) {
    EXPECT_NE(std::find(Off.begin(), Off.end(), Line), Off.end()) << Line;
  }
}

}  // namespace
}  // namespace launcher::end_to_end
