// The peer of BM_ComposeMenuFrame: pixman, the compositor under cairo and the X server,
// composing the same menu scene into a 32-bit image. Before timing, its frame is compared pixel
// for pixel with the sprite engine's. A mask and a key colour become 8-bit alpha masks when the
// scene is built, as a pixman program would prepare them once: with only 0 and 255 in the mask,
// OVER of an opaque picture is the exact select of the sprite engine.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu_scene.h"

namespace {

using launcher::benchmarks::MakeMenuScene;
using launcher::benchmarks::SceneHeight;
using launcher::benchmarks::SceneWidth;
using launcher::benchmarks::TMenuScene;
using launcher::benchmarks::TSceneItem;
using launcher::benchmarks::TSceneItemKind;
using launcher::pictures::TBitmap;
using launcher::pictures::TPixel;

struct TImageRelease {
  void operator()(pixman_image_t* Image) const { pixman_image_unref(Image); }
};
using TImage = std::unique_ptr<pixman_image_t, TImageRelease>;

// A pixman image (pixman's own pixels) holding Picture.
TImage ImageOf(const TBitmap& Picture) {
  const auto Width = static_cast<int>(Picture.Width());
  const auto Height = static_cast<int>(Picture.Height());
  TImage Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, Width, Height, nullptr, 0));
  auto* Bits = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(Image.get()));
  const int Stride = pixman_image_get_stride(Image.get());
  for (int Y = 0; Y < Height; ++Y) {
    auto* Row = reinterpret_cast<std::uint32_t*>(Bits + std::ptrdiff_t{Y} * Stride);
    for (int X = 0; X < Width; ++X) Row[X] = Picture.Row(Y)[X];
  }
  return Image;
}

// An 8-bit alpha mask: 255 where Selected(pixel) holds, else 0.
template <typename TSelected>
TImage AlphaMaskOf(const TBitmap& Picture, const TSelected& Selected) {
  const auto Width = static_cast<int>(Picture.Width());
  const auto Height = static_cast<int>(Picture.Height());
  TImage Image(pixman_image_create_bits(PIXMAN_a8, Width, Height, nullptr, 0));
  auto* Bits = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(Image.get()));
  const int Stride = pixman_image_get_stride(Image.get());
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Bits[std::ptrdiff_t{Y} * Stride + X] = Selected(Picture.Row(Y)[X]) ? 255 : 0;
  return Image;
}

// One composite operation of the frame.
struct TStep {
  pixman_op_t Op;
  pixman_image_t* Source;
  pixman_image_t* Mask;
  int X;
  int Y;
  int Width;
  int Height;
};

// The scene as pixman images and the operations that compose it, back to front.
class TPixmanScene {
 public:
  explicit TPixmanScene(const TMenuScene& Scene)
      : FTarget(pixman_image_create_bits(PIXMAN_x8r8g8b8, static_cast<int>(SceneWidth),
                                         static_cast<int>(SceneHeight), nullptr, 0)) {
    Add(PIXMAN_OP_SRC, ImageOf(Scene.Background), nullptr, 0, 0, static_cast<int>(SceneWidth),
        static_cast<int>(SceneHeight));
    for (const TSceneItem& Item : Scene.Items) {
      const auto X = static_cast<int>(Item.Left);
      const auto Y = static_cast<int>(Item.Top);
      const auto W = static_cast<int>(Item.Width);
      const auto H = static_cast<int>(Item.Height);
      switch (Item.Kind) {
        case TSceneItemKind::Plain:
          Add(PIXMAN_OP_SRC, ImageOf(Item.Picture), nullptr, X, Y, W, H);
          break;
        case TSceneItemKind::Masked:
          Add(PIXMAN_OP_OVER, ImageOf(Item.Picture),
              AlphaMaskOf(Item.Mask, [](TPixel P) { return P != 0; }), X, Y, W, H);
          break;
        case TSceneItemKind::Keyed:
          Add(PIXMAN_OP_OVER, ImageOf(Item.Picture),
              AlphaMaskOf(Item.Picture, [Key = Item.Key](TPixel P) { return P != Key; }), X, Y, W,
              H);
          break;
        case TSceneItemKind::Stretched: {
          TImage Source = ImageOf(Item.Picture);
          pixman_transform_t Scale;
          pixman_transform_init_scale(
              &Scale, pixman_double_to_fixed(static_cast<double>(Item.Picture.Width()) / W),
              pixman_double_to_fixed(static_cast<double>(Item.Picture.Height()) / H));
          pixman_image_set_transform(Source.get(), &Scale);
          pixman_image_set_filter(Source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
          Add(PIXMAN_OP_SRC, std::move(Source), nullptr, X, Y, W, H);
          break;
        }
        case TSceneItemKind::Parent:
          Add(PIXMAN_OP_SRC, ImageOf(Item.Picture), nullptr, X, Y, W, H);
          for (const auto& Child : Item.Children)
            Add(PIXMAN_OP_SRC, ImageOf(Child.Picture), nullptr, X + static_cast<int>(Child.Left),
                Y + static_cast<int>(Child.Top), static_cast<int>(Child.Picture.Width()),
                static_cast<int>(Child.Picture.Height()));
          break;
      }
    }
  }

  void Compose() {
    for (const TStep& Step : FSteps)
      pixman_image_composite32(Step.Op, Step.Source, Step.Mask, FTarget.get(), 0, 0, 0, 0, Step.X,
                               Step.Y, Step.Width, Step.Height);
  }

  // The first pixel that differs from Expected, or an empty text.
  std::string Difference(const TBitmap& Expected) const {
    const auto* Bits = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(FTarget.get()));
    const int Stride = pixman_image_get_stride(FTarget.get());
    for (std::int64_t Y = 0; Y < SceneHeight; ++Y) {
      const auto* Row = reinterpret_cast<const std::uint32_t*>(Bits + Y * Stride);
      for (std::int64_t X = 0; X < SceneWidth; ++X)
        if ((Row[X] & 0xFFFFFF) != Expected.Row(Y)[X])
          return "pixman's frame differs at " + std::to_string(X) + "," + std::to_string(Y);
    }
    return {};
  }

  pixman_image_t* Target() const { return FTarget.get(); }

 private:
  void Add(pixman_op_t Op, TImage Source, TImage Mask, int X, int Y, int Width, int Height) {
    FSteps.push_back(TStep{Op, Source.get(), Mask.get(), X, Y, Width, Height});
    FImages.push_back(std::move(Source));
    if (Mask != nullptr) FImages.push_back(std::move(Mask));
  }

  TImage FTarget;
  std::vector<TImage> FImages;
  std::vector<TStep> FSteps;
};

void BM_PixmanComposeMenuFrame(benchmark::State& State) {
  const int SpriteCount = static_cast<int>(State.range(0));
  const TMenuScene Scene = MakeMenuScene(SpriteCount);
  TPixmanScene Pixman(Scene);
  Pixman.Compose();
  const std::string Difference =
      Pixman.Difference(launcher::benchmarks::ComposeWithSprites(SpriteCount));
  if (!Difference.empty()) {
    State.SkipWithError(Difference.c_str());
    return;
  }
  for (auto _ : State) {
    Pixman.Compose();
    benchmark::DoNotOptimize(pixman_image_get_data(Pixman.Target()));
    benchmark::ClobberMemory();
  }
  State.counters["bytes"] = static_cast<double>(Scene.Bytes);
}
BENCHMARK(BM_PixmanComposeMenuFrame)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->Unit(benchmark::kMillisecond);

}  // namespace
