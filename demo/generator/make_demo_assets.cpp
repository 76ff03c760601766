// Draws every picture, mask, hotspot map and the sound of the demo disc, so that the disc holds
// no file without its source. Run at build time as
//
//   make_demo_assets DISC_FOLDER WORK_FOLDER
//
// DISC_FOLDER gets the files the script reads as they are (pictures\..., click.wav);
// WORK_FOLDER gets the pictures that the build packs into menu.dat and the masks that kdm shape
// turns into window shapes. Positions here match the ones in launcher.kdm: each picture is drawn
// over the part of the background it will cover, so its smooth edges blend into the panel.

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "canvas.h"
#include "pixel_font.h"
#include "wav_writer.h"

namespace launcher::demo {
namespace {

namespace fs = std::filesystem;

// The palette.
constexpr TRgb White = Hex(0xFFFFFF);
constexpr TRgb Gold = Hex(0xFFD166);
constexpr TRgb Mint = Hex(0x9FE3B0);
constexpr TRgb Ink = Hex(0x0B1226);
constexpr TRgb PanelTop = Hex(0x2E4688);
constexpr TRgb PanelBottom = Hex(0x111936);
constexpr TRgb Rim = Hex(0x9DBBFF);
constexpr TRgb SoftText = Hex(0xB3C6F0);
constexpr TRgb CardText = Hex(0xD8E2FF);
constexpr TRgb Inset = Hex(0x0C1330);
constexpr TRgb Paper = Hex(0xE9EFFF);
// The key colour of the keyed (TRANSPARENT) arrows: their bottom-left pixel.
constexpr TRgb Key = Hex(0xFF00FF);
// Hotspot colours, and what the script calls them (0x00BBGGRR).
constexpr TRgb TitleBandColour = Hex(0x00FF00);  // 65280
constexpr TRgb PanelColour = Hex(0x0000FF);      // 16711680
constexpr TRgb ButtonColour = Hex(0xFF0000);     // 255

// The layout, in the main window's pixels (see launcher.kdm).
constexpr int PanelWidth = 640;
constexpr int PanelHeight = 400;
constexpr int PanelRadius = 26;
constexpr int TitleBandHeight = 118;
constexpr int ButtonLeft = 40;
constexpr int ButtonTop = 136;
constexpr int ButtonStep = 62;
constexpr int ButtonWidth = 216;
constexpr int ButtonHeight = 50;
constexpr int ButtonRadius = 12;
constexpr int ListLeft = 296;
constexpr int ListTop = 150;
constexpr int ListWidth = 304;
constexpr int ListHeight = 150;
constexpr int ItemWidth = 280;
constexpr int ItemHeight = 130;
constexpr int ArrowTop = 308;
constexpr int PreviousLeft = 300;
constexpr int NextLeft = 556;
constexpr int ArrowSize = 44;
constexpr int PagerLeft = 400;
constexpr int PagerTop = 320;
constexpr int PagerWidth = 100;
constexpr int PagerHeight = 20;
constexpr int WelcomeLeft = 400;
constexpr int WelcomeTop = 40;
constexpr int WelcomeWidth = 200;
constexpr int WelcomeHeight = 20;
constexpr int SplashWidth = 360;
constexpr int SplashHeight = 180;
constexpr int SplashRadius = 20;

TShape PanelShape() { return RoundedRect(0, 0, PanelWidth, PanelHeight, PanelRadius); }

TCanvas Background() {
  TCanvas Picture(PanelWidth, PanelHeight);
  Picture.FillRect(0, 0, PanelWidth, PanelHeight,
                   VerticalGradient(0, PanelTop, PanelHeight, PanelBottom));
  // A soft light from the top left.
  for (int Y = 0; Y < PanelHeight; ++Y) {
    for (int X = 0; X < PanelWidth; ++X) {
      const double Distance = std::hypot(X - 110.0, Y + 90.0);
      const double Light = std::max(0.0, 1 - Distance / 560);
      Picture.Blend(X, Y, Hex(0x7390E6), 0.35 * Light * Light);
    }
  }
  // Rings at the bottom right.
  for (const double Radius : {120.0, 170.0, 220.0}) {
    Picture.Fill(Without(Circle(640, 420, Radius), Circle(640, 420, Radius - 2)), Solid(White),
                 0.06);
  }
  // The rim, just inside the window's shape.
  Picture.Fill(
      Without(PanelShape(), RoundedRect(3, 3, PanelWidth - 3, PanelHeight - 3, PanelRadius - 3)),
      Solid(Rim), 0.75);
  // The title, with a shadow.
  const int TitleScale = 6;
  const int DiscLeft = 40 + TPixelFont::TextWidth("DEMO ", TitleScale);
  TPixelFont::Draw(Picture, 43, 33, "DEMO DISC", TitleScale, Solid(Ink));
  TPixelFont::Draw(Picture, 40, 30, "DEMO", TitleScale, VerticalGradient(30, White, 72, SoftText));
  TPixelFont::Draw(Picture, DiscLeft, 30, "DISC", TitleScale,
                   VerticalGradient(30, Gold, 72, Hex(0xF29E4C)));
  TPixelFont::Draw(Picture, 42, 88, "A SAMPLE MENU FOR THE DISC LAUNCHER", 2, Solid(SoftText));
  Picture.Fill(RoundedRect(40, 114, 600, 116, 1), Solid(Hex(0x5670B8)), 0.8);
  TPixelFont::Draw(Picture, ListLeft, 128, "DISC CONTENTS", 2, Solid(Gold));
  TPixelFont::Draw(Picture, ListLeft + 2, 362, "THE LIST REMEMBERS WHERE YOU LEFT IT", 1,
                   Solid(Hex(0x8EA2D6)));
  const char* const DragHint = "DRAG THE TITLE TO MOVE THE MENU";
  TPixelFont::Draw(Picture, 600 - TPixelFont::TextWidth(DragHint, 1), 68, DragHint, 1,
                   Solid(Hex(0x8EA2D6)));
  return Picture;
}

// Where a picture that covers part of the background at (Left, Top) starts from.
TCanvas BackgroundAt(const TCanvas& Back, int Left, int Top, int Width, int Height) {
  return Back.Crop(Left, Top, Width, Height);
}

// The hotspot map of the background: the title band (which drags the window) and the rest.
TCanvas BackgroundMap() {
  TCanvas Map(PanelWidth, PanelHeight, PanelColour);
  Map.FillRect(0, 0, PanelWidth, TitleBandHeight, Solid(TitleBandColour));
  return Map;
}

TShape ButtonShape() { return RoundedRect(0, 0, ButtonWidth, ButtonHeight, ButtonRadius); }

// Frame 1 at rest, 2 to 4 the hover glow growing, 5 pressed.
TCanvas ButtonFrame(const TCanvas& Back, int Top, const std::string& Label, int Frame) {
  TCanvas Picture = BackgroundAt(Back, ButtonLeft, Top, ButtonWidth, ButtonHeight);
  const bool Pressed = Frame == 5;
  const double Glow = Frame >= 2 && Frame <= 4 ? (Frame - 1) / 3.0 : 0;
  TRgb FillTop = Mix(Hex(0x4064BE), Hex(0x6A92F0), Glow);
  TRgb FillBottom = Mix(Hex(0x233D88), Hex(0x3A5FC0), Glow);
  TRgb Border = Mix(Hex(0x7C9CE6), Hex(0xE2ECFF), Glow);
  if (Pressed) {
    FillTop = Hex(0x1A2C62);
    FillBottom = Hex(0x2F4E9F);
    Border = Hex(0x5A7ACC);
  }
  Picture.Fill(ButtonShape(), Solid(Border));
  Picture.Fill(RoundedRect(2, 2, ButtonWidth - 2, ButtonHeight - 2, ButtonRadius - 2),
               VerticalGradient(2, FillTop, ButtonHeight - 2, FillBottom));
  if (!Pressed) {
    // A gloss over the upper half.
    Picture.Fill(RoundedRect(4, 3, ButtonWidth - 4, ButtonHeight / 2, ButtonRadius - 4),
                 Solid(White), 0.10 + 0.08 * Glow);
  }
  const int Shift = Pressed ? 2 : 0;
  const int TextTop = (ButtonHeight - TPixelFont::GlyphHeight * 3) / 2 + Shift;
  TPixelFont::DrawCentred(Picture, ButtonWidth / 2 + 2 + Shift, TextTop + 2, Label, 3, Solid(Ink));
  TPixelFont::DrawCentred(Picture, ButtonWidth / 2 + Shift, TextTop, Label, 3,
                          Solid(Pressed ? CardText : Mix(White, Gold, Glow * 0.6)));
  return Picture;
}

// The list's frame: an inset of one plain colour, so that the cards sliding over it show no
// seams at their corners.
TCanvas ListFrame(const TCanvas& Back) {
  TCanvas Picture = BackgroundAt(Back, ListLeft, ListTop, ListWidth, ListHeight);
  Picture.Fill(RoundedRect(0, 0, ListWidth, ListHeight, 16), Solid(Hex(0x3C5497)));
  Picture.Fill(RoundedRect(1, 1, ListWidth - 1, ListHeight - 1, 15), Solid(Inset));
  return Picture;
}

struct TItem {
  const char* Title;
  const char* Lines[3];
  int Icon;
};

void DrawIcon(TCanvas& Card, int Icon, int Left, int Top) {
  const double L = Left;
  const double T = Top;
  switch (Icon) {
    case 1:  // a program's window
      Card.Fill(RoundedRect(L + 4, T + 8, L + 52, T + 48, 4), Solid(Paper));
      Card.Fill(RoundedRect(L + 4, T + 8, L + 52, T + 18, 4), Solid(Gold));
      TPixelFont::DrawCentred(Card, Left + 28, Top + 26, "HI", 2, Solid(Hex(0x24366E)));
      break;
    case 2:  // a globe
      Card.Fill(Circle(L + 28, T + 28, 24), Solid(Hex(0x5FB4FF)));
      for (const double Y : {-10.0, 0.0, 10.0})
        Card.Fill(RoundedRect(L + 4, T + 27 + Y, L + 52, T + 29 + Y, 1), Solid(Paper), 0.8);
      Card.Fill(Without(Circle(L + 28, T + 28, 24), Circle(L + 28, T + 28, 22)), Solid(Paper));
      Card.Fill(RoundedRect(L + 27, T + 4, L + 29, T + 52, 1), Solid(Paper), 0.8);
      break;
    case 3:  // a picture
      Card.Fill(RoundedRect(L + 2, T + 6, L + 54, T + 50, 4), Solid(Paper));
      Card.Fill(RoundedRect(L + 6, T + 10, L + 50, T + 46, 2), Solid(Hex(0x7FC8FF)));
      Card.Fill(Circle(L + 38, T + 20, 6), Solid(Gold));
      Card.Fill(Triangle(L + 6, T + 46, L + 22, T + 24, L + 38, T + 46), Solid(Hex(0x3C8D5A)));
      Card.Fill(Triangle(L + 24, T + 46, L + 38, T + 30, L + 50, T + 46), Solid(Hex(0x2E6E47)));
      break;
    case 4: {  // a loudspeaker
      Card.Fill(RoundedRect(L + 4, T + 20, L + 16, T + 36, 2), Solid(Paper));
      Card.Fill(Triangle(L + 12, T + 28, L + 30, T + 8, L + 30, T + 48), Solid(Paper));
      const auto RightOf = [=](TShape Shape) {
        return [=](double X, double Y) { return X > L + 32 && Shape(X, Y); };
      };
      for (const double Radius : {12.0, 20.0})
        Card.Fill(
            RightOf(Without(Circle(L + 30, T + 28, Radius), Circle(L + 30, T + 28, Radius - 3))),
            Solid(Gold));
      break;
    }
    default:  // a rounded shape
      Card.Fill(RoundedRect(L + 2, T + 6, L + 54, T + 50, 14), Solid(Gold));
      Card.Fill(RoundedRect(L + 8, T + 12, L + 48, T + 44, 9), Solid(Paper));
      break;
  }
}

TCanvas ItemCard(const TItem& Item) {
  TCanvas Card(ItemWidth, ItemHeight, Inset);
  Card.Fill(RoundedRect(0, 0, ItemWidth, ItemHeight, 12), Solid(Hex(0x4E6BB8)));
  Card.Fill(RoundedRect(1, 1, ItemWidth - 1, ItemHeight - 1, 11),
            VerticalGradient(0, Hex(0x26397A), ItemHeight, Hex(0x18244E)));
  TPixelFont::Draw(Card, 18, 16, Item.Title, 3, Solid(Ink));
  TPixelFont::Draw(Card, 16, 14, Item.Title, 3, Solid(Gold));
  DrawIcon(Card, Item.Icon, 14, 50);
  for (int Line = 0; Line < 3; ++Line)
    TPixelFont::Draw(Card, 86, 56 + 22 * Line, Item.Lines[Line], 2, Solid(CardText));
  return Card;
}

// Frame 1 at rest, 2 under the pointer, 3 pressed; keyed: every Key pixel shows what lies below.
TCanvas ArrowFrame(const TCanvas& Back, int Left, bool Next, int Frame) {
  const TCanvas Under = BackgroundAt(Back, Left, ArrowTop, ArrowSize, ArrowSize);
  const TRgb Fill = Frame == 1 ? Hex(0x3A5BB0) : Frame == 2 ? Hex(0x5F86E0) : Hex(0x1B2F66);
  const double Centre = ArrowSize / 2.0;
  const TShape Disc = Circle(Centre, Centre, Centre - 2);
  const TShape Arrow =
      Next ? Triangle(Centre - 6, Centre - 10, Centre + 9, Centre, Centre - 6, Centre + 10)
           : Triangle(Centre + 6, Centre - 10, Centre - 9, Centre, Centre + 6, Centre + 10);
  // Drawn over the background first, so that the edge pixels blend into it; then every pixel
  // the disc does not touch at all becomes the key colour.
  TCanvas Picture = Under;
  Picture.Fill(Disc, Solid(Mix(Fill, White, 0.35)));
  Picture.Fill(Circle(Centre, Centre, Centre - 4), Solid(Fill));
  Picture.Fill(Arrow, Solid(Frame == 3 ? CardText : White));
  for (int Y = 0; Y < ArrowSize; ++Y) {
    for (int X = 0; X < ArrowSize; ++X) {
      bool Touched = false;
      for (int S = 0; S < 16 && !Touched; ++S)
        Touched = Disc(X + (S % 4 + 0.5) / 4, Y + (S / 4 + 0.5) / 4);
      if (!Touched) Picture.SetPixel(X, Y, Key);
    }
  }
  return Picture;
}

TCanvas PagerFrame(const TCanvas& Back, int Number, int Count) {
  TCanvas Picture = BackgroundAt(Back, PagerLeft, PagerTop, PagerWidth, PagerHeight);
  const std::string Text = std::to_string(Number) + " / " + std::to_string(Count);
  TPixelFont::DrawCentred(Picture, PagerWidth / 2, 3, Text, 2, Solid(CardText));
  return Picture;
}

TCanvas WelcomeFrame(const TCanvas& Back, const std::string& Text, TRgb Colour) {
  TCanvas Picture = BackgroundAt(Back, WelcomeLeft, WelcomeTop, WelcomeWidth, WelcomeHeight);
  TPixelFont::Draw(Picture, WelcomeWidth - TPixelFont::TextWidth(Text, 2), 3, Text, 2,
                   Solid(Colour));
  return Picture;
}

TShape SplashShape() { return RoundedRect(0, 0, SplashWidth, SplashHeight, SplashRadius); }

TCanvas Splash() {
  TCanvas Picture(SplashWidth, SplashHeight, Ink);
  Picture.Fill(SplashShape(), Solid(Rim));
  Picture.Fill(RoundedRect(3, 3, SplashWidth - 3, SplashHeight - 3, SplashRadius - 3),
               VerticalGradient(0, Hex(0x3A58A0), SplashHeight, Hex(0x17214A)));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2 + 2, 26, "DEMO DISC", 4, Solid(Ink));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2, 24, "DEMO DISC", 4, Solid(Gold));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2, 74, "WELCOME! THIS WINDOW", 2, Solid(White));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2, 96, "CLOSES ITSELF AFTER", 2, Solid(White));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2, 118, "FOUR SECONDS.", 2, Solid(White));
  TPixelFont::DrawCentred(Picture, SplashWidth / 2, 150, "CLICK IT TO CLOSE IT NOW", 1,
                          Solid(SoftText));
  return Picture;
}

// A short wooden click: a falling tone under a fast fade, 70 ms at 22.05 kHz.
std::vector<std::int16_t> Click() {
  constexpr int Rate = 22050;
  constexpr double Pi = 3.14159265358979323846;
  std::vector<std::int16_t> Samples;
  double Phase = 0;
  for (int I = 0; I < Rate * 7 / 100; ++I) {
    const double T = double(I) / Rate;
    Phase += 2 * Pi * (1900 - 9000 * T) / Rate;
    const double Fade = std::exp(-T * 70);
    const double Attack = std::min(1.0, I / 40.0);
    Samples.push_back(
        static_cast<std::int16_t>(std::lround(15000 * Attack * Fade * std::sin(Phase))));
  }
  return Samples;
}

void MakeAll(const fs::path& Disc, const fs::path& Work) {
  const fs::path Pictures = Disc / "pictures";
  fs::create_directories(Pictures);
  fs::create_directories(Work);

  // The main window: its shape, its background and the background's hotspot map.
  SaveBmp(MaskOf(PanelWidth, PanelHeight, PanelShape()), Work / "menu_mask.bmp");
  const TCanvas Back = Background();
  SaveBmp(Back, Work / "background.bmp");
  SaveBmp(BackgroundMap(), Work / "backmap.bmp");

  // The buttons: five frames each, one mask and one hotspot map for all of them.
  SaveBmp(MaskOf(ButtonWidth, ButtonHeight, ButtonShape()), Work / "buttonmask.bmp");
  SaveBmp(MaskOf(ButtonWidth, ButtonHeight, ButtonShape(), ButtonColour), Work / "buttonmap.bmp");
  const struct {
    const char* Name;
    const char* Label;
  } Buttons[] = {
      {"run", "RUN HELLO"}, {"page", "START PAGE"}, {"about", "ABOUT"}, {"quit", "QUIT"}};
  for (int Index = 0; Index < 4; ++Index) {
    for (int Frame = 1; Frame <= 5; ++Frame) {
      SaveBmp(ButtonFrame(Back, ButtonTop + ButtonStep * Index, Buttons[Index].Label, Frame),
              Work / (std::string(Buttons[Index].Name) + std::to_string(Frame) + ".bmp"));
    }
  }

  // The list of the disc's contents, its arrows and the page number under it.
  SaveBmp(ListFrame(Back), Pictures / "listframe.bmp");
  const TItem Items[] = {
      {"HELLO", {"A PROGRAM THAT", "RUNS FROM THE", "DISC"}, 1},
      {"START PAGE", {"INDEX.HTML", "OPENS IN YOUR", "WEB BROWSER"}, 2},
      {"PICTURES", {"EVERY PICTURE", "IS DRAWN BY", "THE BUILD"}, 3},
      {"SOUND", {"A CLICK PLAYS", "ON EVERY", "BUTTON"}, 4},
      {"SHAPE", {"THIS WINDOW'S", "ROUNDED SHAPE", "IS A REGION"}, 5},
  };
  constexpr int ItemCount = static_cast<int>(std::size(Items));
  for (int Index = 0; Index < ItemCount; ++Index) {
    SaveBmp(ItemCard(Items[Index]), Pictures / ("item" + std::to_string(Index + 1) + ".bmp"));
    SaveBmp(PagerFrame(Back, Index + 1, ItemCount),
            Pictures / ("pager" + std::to_string(Index + 1) + ".bmp"));
  }
  for (int Frame = 1; Frame <= 3; ++Frame) {
    SaveBmp(ArrowFrame(Back, PreviousLeft, false, Frame),
            Pictures / ("previous" + std::to_string(Frame) + ".bmp"));
    SaveBmp(ArrowFrame(Back, NextLeft, true, Frame),
            Pictures / ("next" + std::to_string(Frame) + ".bmp"));
  }

  // The greeting, which the stored value picks.
  SaveBmp(WelcomeFrame(Back, "WELCOME!", Gold), Pictures / "welcome1.bmp");
  SaveBmp(WelcomeFrame(Back, "WELCOME BACK!", Mint), Pictures / "welcome2.bmp");

  // The window that closes itself, and its shape.
  SaveBmp(Splash(), Pictures / "splash.bmp");
  SaveBmp(MaskOf(SplashWidth, SplashHeight, SplashShape()), Work / "splash_mask.bmp");

  SaveWave(Click(), 22050, Disc / "click.wav");
}

}  // namespace
}  // namespace launcher::demo

int main(int Count, char** Arguments) {
  if (Count != 3) {
    std::cerr << "usage: make_demo_assets DISC_FOLDER WORK_FOLDER\n";
    return 2;
  }
  try {
    launcher::demo::MakeAll(Arguments[1], Arguments[2]);
  } catch (const std::exception& Error) {
    std::cerr << "make_demo_assets: " << Error.what() << "\n";
    return 1;
  }
  return 0;
}
