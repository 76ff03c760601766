#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace launcher::demo {

// A colour of 8 bits a channel.
struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;

  friend bool operator==(const TRgb&, const TRgb&) = default;
};

// A colour from its 0xRRGGBB form, as colours are written in the pictures' code.
constexpr TRgb Hex(std::uint32_t Value) {
  return TRgb{static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 8),
              static_cast<std::uint8_t>(Value)};
}

// A colour part way from A to B (T from 0 to 1).
TRgb Mix(TRgb A, TRgb B, double T);

// Whether a point (in pixels, fractions allowed) lies inside a shape.
using TShape = std::function<bool(double X, double Y)>;
// The colour a fill gives the pixel (X, Y).
using TPaint = std::function<TRgb(int X, int Y)>;

TShape RoundedRect(double Left, double Top, double Right, double Bottom, double Radius);
TShape Circle(double CentreX, double CentreY, double Radius);
TShape Triangle(double X1, double Y1, double X2, double Y2, double X3, double Y3);
// The points of Outer that are not inside Inner: an outline.
TShape Without(TShape Outer, TShape Inner);

// One colour everywhere.
TPaint Solid(TRgb Colour);
// From Top at row Y1 to Bottom at row Y2, held beyond them.
TPaint VerticalGradient(int Y1, TRgb Top, int Y2, TRgb Bottom);

// Pixels of a picture, drawn with smooth (supersampled) edges.
class TCanvas {
 public:
  TCanvas(int Width, int Height, TRgb Fill = {});

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRgb Pixel(int X, int Y) const { return FPixels[Index(X, Y)]; }
  void SetPixel(int X, int Y, TRgb Colour);
  // Puts Colour over the pixel by Amount (0: unchanged, 1: Colour).
  void Blend(int X, int Y, TRgb Colour, double Amount);

  // Paints Shape with Paint, edges blended by how much of each pixel the shape covers, Opacity
  // scaling it all.
  void Fill(const TShape& Shape, const TPaint& Paint, double Opacity = 1);
  void FillRect(int Left, int Top, int Right, int Bottom, const TPaint& Paint);

  // The part of this picture at (Left, Top), Width x Height.
  TCanvas Crop(int Left, int Top, int Width, int Height) const;
  void Paste(const TCanvas& Picture, int Left, int Top);

 private:
  std::size_t Index(int X, int Y) const {
    return static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) +
           static_cast<std::size_t>(X);
  }

  int FWidth;
  int FHeight;
  std::vector<TRgb> FPixels;
};

// A pure black-and-white picture: white where Shape holds the pixel's centre. Masks, window
// shapes and hotspot maps must be exact, so they have no smooth edges.
TCanvas MaskOf(int Width, int Height, const TShape& Shape, TRgb Inside = Hex(0xFFFFFF),
               TRgb Outside = {});

}  // namespace launcher::demo
