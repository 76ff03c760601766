// Composing a menu-like 1920 x 1080 frame of 10 to 640 sprites, against a memcpy of the bytes
// the frame must read and write (pixman composing the same scene: pixman_benchmarks.cpp), and
// hit testing among 100 overlapping sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "pictures/bitmap.h"
#include "sprites/sprite.h"
#include "sprites/sprite_view.h"
#include "sprites/sprite_view_host.h"

#include "benchmark_host.h"

#include "menu_scene.h"

namespace {

using launcher::benchmarks::MakeMenuScene;
using launcher::benchmarks::Pattern;
using launcher::benchmarks::SceneHeight;
using launcher::benchmarks::SceneWidth;
using launcher::benchmarks::TMenuScene;
using launcher::benchmarks::TSceneChild;
using launcher::benchmarks::TSceneItem;
using launcher::benchmarks::TSceneItemKind;
using launcher::pictures::TBitmap;
using launcher::pictures::TPixel;
using launcher::pictures::TRect;
using launcher::sprites::TSprite;
using launcher::sprites::TSpriteView;

using launcher::benchmarks::TBenchmarkHost;

// The menu scene as sprites of View.
void BuildMenu(TSpriteView& View, const TMenuScene& Scene) {
  View.SetSize(SceneWidth, SceneHeight);
  View.NewSprite().LoadFrame(0, Scene.Background);
  for (const TSceneItem& Item : Scene.Items) {
    TSprite& Sprite = View.NewSprite();
    Sprite.SetLeft(Item.Left);
    Sprite.SetTop(Item.Top);
    Sprite.LoadFrame(0, Item.Picture);
    switch (Item.Kind) {
      case TSceneItemKind::Plain:
        break;
      case TSceneItemKind::Masked:
        Sprite.LoadMask(0, Item.Mask);
        break;
      case TSceneItemKind::Keyed:
        Sprite.SetTransparent(true);
        break;
      case TSceneItemKind::Stretched:
        Sprite.SetWidth(Item.Width);
        Sprite.SetHeight(Item.Height);
        Sprite.SetStretch(true);
        break;
      case TSceneItemKind::Parent:
        for (const TSceneChild& Each : Item.Children) {
          TSprite& Child = Sprite.NewChild();
          Child.LoadFrame(0, Each.Picture);
          Child.SetLeft(Each.Left);
          Child.SetTop(Each.Top);
        }
        break;
    }
  }
}

}  // namespace

TBitmap launcher::benchmarks::ComposeWithSprites(int SpriteCount) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  BuildMenu(View, MakeMenuScene(SpriteCount));
  View.RenderFrame();
  return View.Buffer();
}

namespace {

void BM_ComposeMenuFrame(benchmark::State& State) {
  TBenchmarkHost Host;
  TSpriteView View(Host);
  const TMenuScene Scene = MakeMenuScene(static_cast<int>(State.range(0)));
  BuildMenu(View, Scene);
  const std::int64_t Bytes = Scene.Bytes;
  for (auto _ : State) {
    View.RenderFrame();
    benchmark::DoNotOptimize(View.Buffer().Pixels().data());
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_ComposeMenuFrame)->Arg(10)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// The yardstick: one memcpy of the bytes the frame must read and write.
void BM_MemcpyFrameBytes(benchmark::State& State) {
  const auto Bytes = static_cast<std::size_t>(MakeMenuScene(40).Bytes);
  std::vector<std::uint8_t> From(Bytes, 1), To(Bytes, 0);
  for (auto _ : State) {
    std::memcpy(To.data(), From.data(), Bytes);
    benchmark::DoNotOptimize(To.data());
    benchmark::ClobberMemory();
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMillisecond);

// A fill of a view-sized bitmap with white (not a byte pattern, so not a memset), against a
// memset of the same bytes.
void BM_FillViewWhite(benchmark::State& State) {
  TBitmap View(SceneWidth, SceneHeight);
  for (auto _ : State) {
    View.Fill(launcher::pictures::WhitePixel);
    benchmark::DoNotOptimize(View.Pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillViewWhite)->Unit(benchmark::kMicrosecond);

void BM_MemsetViewBytes(benchmark::State& State) {
  TBitmap View(SceneWidth, SceneHeight);
  TPixel* Bytes = View.Row(0);
  for (auto _ : State) {
    std::memset(Bytes, 0xFF, View.Pixels().size_bytes());
    benchmark::DoNotOptimize(Bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetViewBytes)->Unit(benchmark::kMicrosecond);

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
