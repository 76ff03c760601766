// Composing a menu-like 1920 x 1080 frame, against a memcpy of the bytes the frame must read
// and write, and hit testing among 100 overlapping sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/transcript.h"
#include "pictures/bitmap.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "sprites/sprite_view_host.h"

namespace {

using launcher::pictures::TBitmap;
using launcher::pictures::TPixel;
using launcher::pictures::TRect;
using launcher::sprites::TSprite;
using launcher::sprites::TSpriteView;

class TBenchmarkHost : public launcher::sprites::TSpriteViewHost {
 public:
  TBenchmarkHost()
      : FTranscript(FText, [this] { return FApplication.Now(); }),
        FApplication(FTranscript, "D:\\B.exe", {}, std::int64_t{1} << 40) {}
  std::unique_ptr<launcher::platform::TTimer> CreateTimer() override {
    return FApplication.CreateTimer();
  }
  launcher::platform::TTickSource& Ticks() override { return FApplication; }
  void SetPointerShape(launcher::sprites::TCursorId) override {}
  void PaintBuffer(const TBitmap&, launcher::pictures::TPoint) override {}

 private:
  std::ostringstream FText;
  launcher::backends::headless::TTranscript FTranscript;
  launcher::backends::headless::THeadlessApplication FApplication;
};

// A picture with some structure, so that no operation meets only one colour.
TBitmap Pattern(std::int64_t Width, std::int64_t Height, TPixel Seed) {
  TBitmap Result(Width, Height);
  for (std::int64_t Y = 0; Y < Height; ++Y)
    for (std::int64_t X = 0; X < Width; ++X)
      Result.SetPixel(
          X, Y, static_cast<TPixel>((Seed * 2654435761u) ^ (X * 7919 + Y * 104729)) & 0xFFFFFF);
  return Result;
}

// White inside a circle, black outside.
TBitmap Disc(std::int64_t Size) {
  TBitmap Result(Size, Size, launcher::pictures::BlackPixel);
  const std::int64_t R = Size / 2;
  for (std::int64_t Y = 0; Y < Size; ++Y)
    for (std::int64_t X = 0; X < Size; ++X)
      if ((X - R) * (X - R) + (Y - R) * (Y - R) < R * R)
        Result.SetPixel(X, Y, launcher::pictures::WhitePixel);
  return Result;
}

// The menu: a full-screen picture, then 40 sprites of 200 x 200 pixels, plain, masked, keyed,
// stretched and parents with two children, in turn. Returns the bytes the frame must read and
// write: the target once and every visible source pixel once.
std::int64_t BuildMenu(TSpriteView& View) {
  constexpr std::int64_t Width = 1920, Height = 1080, Side = 200;
  View.SetSize(Width, Height);
  std::int64_t SourcePixels = 0;
  TSprite& Background = View.NewSprite();
  Background.LoadFrame(0, Pattern(Width, Height, 1));
  SourcePixels += Width * Height;
  for (int I = 0; I < 40; ++I) {
    TSprite& Sprite = View.NewSprite();
    Sprite.SetLeft(20 + (I % 8) * 235);
    Sprite.SetTop(20 + (I / 8) * 210);
    switch (I % 5) {
      case 0:  // plain
        Sprite.LoadFrame(0, Pattern(Side, Side, static_cast<TPixel>(I)));
        SourcePixels += Side * Side;
        break;
      case 1:  // masked: frame and mask
        Sprite.LoadFrame(0, Pattern(Side, Side, static_cast<TPixel>(I)));
        Sprite.LoadMask(0, Disc(Side));
        SourcePixels += 2 * Side * Side;
        break;
      case 2: {  // keyed
        TBitmap Picture = Pattern(Side, Side, static_cast<TPixel>(I));
        Picture.Fill(TRect{0, 100, 200, 200}, 0xFF00FF);
        Sprite.LoadFrame(0, Picture);
        Sprite.SetTransparent(true);
        SourcePixels += Side * Side;
        break;
      }
      case 3:  // stretched from half the size
        Sprite.LoadFrame(0, Pattern(Side / 2, Side / 2, static_cast<TPixel>(I)));
        Sprite.SetWidth(Side);
        Sprite.SetHeight(Side);
        Sprite.SetStretch(true);
        SourcePixels += Side * Side;
        break;
      case 4: {  // a parent with two children
        Sprite.LoadFrame(0, Pattern(Side, Side, static_cast<TPixel>(I)));
        for (int C = 0; C < 2; ++C) {
          TSprite& Child = Sprite.NewChild();
          Child.LoadFrame(0, Pattern(80, 80, static_cast<TPixel>(I * 3 + C)));
          Child.SetLeft(20 + C * 90);
          Child.SetTop(60);
        }
        SourcePixels += Side * Side + 2 * 80 * 80;
        break;
      }
    }
  }
  return 4 * (Width * Height + SourcePixels);
}

void BM_ComposeMenuFrame(benchmark::State& State) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  const std::int64_t Bytes = BuildMenu(View);
  for (auto _ : State) {
    View.RenderFrame();
    benchmark::DoNotOptimize(View.Buffer().Pixels().data());
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_ComposeMenuFrame)->Unit(benchmark::kMillisecond);

// The yardstick: one memcpy of the bytes the frame must read and write.
void BM_MemcpyFrameBytes(benchmark::State& State) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  const std::size_t Bytes = static_cast<std::size_t>(BuildMenu(View));
  std::vector<std::uint8_t> From(Bytes, 1), To(Bytes, 0);
  for (auto _ : State) {
    std::memcpy(To.data(), From.data(), Bytes);
    benchmark::DoNotOptimize(To.data());
    benchmark::ClobberMemory();
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMillisecond);

// 100 overlapping masked sprites with hotspot maps; the point lies under all of them, and only
// the one at the back is hit.
void BM_HitTestOverlapping(benchmark::State& State) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  View.SetSize(1024, 768);
  for (int I = 0; I < 100; ++I) {
    TSprite& Sprite = View.NewSprite();
    Sprite.LoadFrame(0, Pattern(200, 200, static_cast<TPixel>(I)));
    TBitmap Mask(200, 200, launcher::pictures::WhitePixel);
    if (I > 0) Mask.Fill(TRect{90, 90, 110, 110}, launcher::pictures::BlackPixel);
    Sprite.LoadMask(0, Mask);
    Sprite.LoadHotSpot(0, Pattern(200, 200, static_cast<TPixel>(I + 1000)));
    Sprite.SetLeft(300 + (I % 10));
    Sprite.SetTop(200 + (I / 10));
  }
  for (auto _ : State) {
    const auto Hit = View.SpriteAt(400, 300, launcher::sprites::THitKind::ButtonDown);
    benchmark::DoNotOptimize(Hit);
  }
}
BENCHMARK(BM_HitTestOverlapping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
