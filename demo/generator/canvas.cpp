/*
 * Rasterises shapes and paints into an RGB pixel grid. Shapes and paints are closures: Fill
 * samples the shape within each pixel, asks the paint for a colour only where something is
 * covered, and hands both to Blend, which mixes through Mix. FillRect, Paste and MaskOf skip the
 * blending and store colours outright.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace launcher::demo {

namespace {

// Clamping comes before the cast, which would otherwise wrap values outside 0 to 255.
std::uint8_t Channel(double Value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(Value), 0L, 255L));
}

// Samples per pixel side for the smooth edges.
constexpr int Samples = 4;

}  // namespace

// Channel differences are signed ints, so going down works: 200 to 100 at T 0.25 gives 175.
TRgb Mix(TRgb A, TRgb B, double T) {
  return TRgb{Channel(A.R + (B.R - A.R) * T), Channel(A.G + (B.G - A.G) * T),
              Channel(A.B + (B.B - A.B) * T)};
}

// Radius must be at most half of each side, because std::clamp needs its lower bound not above its
// upper. Right and Bottom are exclusive.
TShape RoundedRect(double Left, double Top, double Right, double Bottom, double Radius) {
  return [=](double X, double Y) {
    if (X < Left || X >= Right || Y < Top || Y >= Bottom) return false;
    // The nearest point of the rectangle shrunk by the radius.
    const double NearX = std::clamp(X, Left + Radius, Right - Radius);
    const double NearY = std::clamp(Y, Top + Radius, Bottom - Radius);
    return (X - NearX) * (X - NearX) + (Y - NearY) * (Y - NearY) <= Radius * Radius;
  };
}

TShape Circle(double CentreX, double CentreY, double Radius) {
  return [=](double X, double Y) {
    return (X - CentreX) * (X - CentreX) + (Y - CentreY) * (Y - CentreY) <= Radius * Radius;
  };
}

TShape Triangle(double X1, double Y1, double X2, double Y2, double X3, double Y3) {
  return [=](double X, double Y) {
    const auto Side = [&](double AX, double AY, double BX, double BY) {
      return (BX - AX) * (Y - AY) - (BY - AY) * (X - AX);
    };
    // The signs tell which side of each edge the point is on; accepting all of either sign makes
    // the corner order irrelevant.
    const double A = Side(X1, Y1, X2, Y2);
    const double B = Side(X2, Y2, X3, Y3);
    const double C = Side(X3, Y3, X1, Y1);
    return (A >= 0 && B >= 0 && C >= 0) || (A <= 0 && B <= 0 && C <= 0);
  };
}

TShape Without(TShape Outer, TShape Inner) {
  return [Outer = std::move(Outer), Inner = std::move(Inner)](double X, double Y) {
    return Outer(X, Y) && !Inner(X, Y);
  };
}

TPaint Solid(TRgb Colour) {
  return [=](int, int) { return Colour; };
}

TPaint VerticalGradient(int Y1, TRgb Top, int Y2, TRgb Bottom) {
  return [=](int, int Y) {
    // Equal rows would divide by zero, so they give Top everywhere. For rows 30 to 72, row 51
    // gives 0.5.
    const double T = Y2 == Y1 ? 0 : std::clamp(double(Y - Y1) / double(Y2 - Y1), 0.0, 1.0);
    return Mix(Top, Bottom, T);
  };
}

TCanvas::TCanvas(int Width, int Height, TRgb Fill)
    : FWidth(Width),
      FHeight(Height),
      FPixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), Fill) {}

void TCanvas::SetPixel(int X, int Y, TRgb Colour) {
  if (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) FPixels[Index(X, Y)] = Colour;
}

void TCanvas::Blend(int X, int Y, TRgb Colour, double Amount) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight || Amount <= 0) return;
  TRgb& Pixel = FPixels[Index(X, Y)];
  Pixel = Mix(Pixel, Colour, std::min(Amount, 1.0));
}

void TCanvas::Fill(const TShape& Shape, const TPaint& Paint, double Opacity) {
  for (int Y = 0; Y < FHeight; ++Y) {
    for (int X = 0; X < FWidth; ++X) {
      int Inside = 0;
      for (int SY = 0; SY < Samples; ++SY) {
        for (int SX = 0; SX < Samples; ++SX) {
          // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125 to 0.875. With 8 of 16
          // inside and Opacity 0.5, Blend gets 0.25.
          if (Shape(X + (SX + 0.5) / Samples, Y + (SY + 0.5) / Samples)) ++Inside;
        }
      }
      if (Inside > 0) Blend(X, Y, Paint(X, Y), Opacity * Inside / (Samples * Samples));
    }
  }
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom, const TPaint& Paint) {
  // Clipped here because Index checks no bounds.
  for (int Y = std::max(Top, 0); Y < std::min(Bottom, FHeight); ++Y) {
    for (int X = std::max(Left, 0); X < std::min(Right, FWidth); ++X)
      FPixels[Index(X, Y)] = Paint(X, Y);
  }
}

TCanvas TCanvas::Crop(int Left, int Top, int Width, int Height) const {
  TCanvas Result(Width, Height);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      const int FromX = Left + X;
      const int FromY = Top + Y;
      // Pixel is unchecked, so source positions outside this picture are skipped and stay black in
      // the result.
      if (FromX >= 0 && FromY >= 0 && FromX < FWidth && FromY < FHeight)
        Result.SetPixel(X, Y, Pixel(FromX, FromY));
    }
  }
  return Result;
}

void TCanvas::Paste(const TCanvas& Picture, int Left, int Top) {
  for (int Y = 0; Y < Picture.Height(); ++Y) {
    // SetPixel drops whatever falls outside this canvas, so Left and Top may be negative.
    for (int X = 0; X < Picture.Width(); ++X) SetPixel(Left + X, Top + Y, Picture.Pixel(X, Y));
  }
}

TCanvas MaskOf(int Width, int Height, const TShape& Shape, TRgb Inside, TRgb Outside) {
  TCanvas Result(Width, Height, Outside);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      if (Shape(X + 0.5, Y + 0.5)) Result.SetPixel(X, Y, Inside);
    }
  }
  return Result;
}

}  // namespace launcher::demo
