/*
 * Builds a menu scene purely from arithmetic, so the same sprite count gives the same pixels and
 * layout on each run. MakeMenuScene fills the background and pictures through Pattern and cuts
 * masks with Disc. It tallies source pixels as it goes, then turns the tally into the frame's byte
 * count.
 */
#include "menu_scene.h"

namespace launcher::benchmarks {

using pictures::TBitmap;
using pictures::TPixel;

// The seed's product is XORed with a position term, so seed 0 still varies from pixel to pixel;
// the final mask keeps the top byte zero.
TBitmap Pattern(std::int64_t Width, std::int64_t Height, TPixel Seed) {
  TBitmap Result(Width, Height);
  for (std::int64_t Y = 0; Y < Height; ++Y)
    for (std::int64_t X = 0; X < Width; ++X)
      Result.SetPixel(
          X, Y, static_cast<TPixel>((Seed * 2654435761u) ^ (X * 7919 + Y * 104729)) & 0xFFFFFF);
  return Result;
}

namespace {

// White inside a circle, black outside.
TBitmap Disc(std::int64_t Size) {
  TBitmap Result(Size, Size, pictures::BlackPixel);
  // The strict comparison below leaves row 0 black: for size 200, its distance squared is already
  // 100 * 100.
  const std::int64_t R = Size / 2;
  for (std::int64_t Y = 0; Y < Size; ++Y)
    for (std::int64_t X = 0; X < Size; ++X)
      if ((X - R) * (X - R) + (Y - R) * (Y - R) < R * R)
        Result.SetPixel(X, Y, pictures::WhitePixel);
  return Result;
}

}  // namespace

TMenuScene MakeMenuScene(int SpriteCount) {
  constexpr std::int32_t Side = 200;
  TMenuScene Scene;
  Scene.Background = Pattern(SceneWidth, SceneHeight, 1);
  std::int64_t SourcePixels = SceneWidth * SceneHeight;
  for (int I = 0; I < SpriteCount; ++I) {
    const auto Seed = static_cast<TPixel>(I);
    // Sprite 47 lands at left 20 + 7 * 235 + 5 = 1670 and top 20 + 0 + 3 = 23.
    TSceneItem Item{TSceneItemKind::Plain,
                    20 + (I % 8) * 235 + (I / 40) * 5,
                    20 + (I / 8 % 5) * 210 + (I / 40) * 3,
                    Side,
                    Side,
                    TBitmap{},
                    TBitmap{},
                    0,
                    {}};
    switch (I % 5) {
      case 0:
        Item.Picture = Pattern(Side, Side, Seed);
        SourcePixels += Side * Side;
        break;
      case 1:
        Item.Kind = TSceneItemKind::Masked;
        Item.Picture = Pattern(Side, Side, Seed);
        Item.Mask = Disc(Side);
        SourcePixels += 2 * Side * Side;
        break;
      case 2:
        Item.Kind = TSceneItemKind::Keyed;
        Item.Picture = Pattern(Side, Side, Seed);
        Item.Picture.Fill(pictures::TRect{0, 100, 200, 200}, 0xFF00FF);
        // Read after the fill, so the key is the fill colour and not a pattern pixel.
        Item.Key = Item.Picture.Pixel(0, Side - 1);
        SourcePixels += Side * Side;
        break;
      case 3:
        Item.Kind = TSceneItemKind::Stretched;
        Item.Picture = Pattern(Side / 2, Side / 2, Seed);
        // Counted at the drawn size, 40000 pixels, not the 10000 stored.
        SourcePixels += Side * Side;
        break;
      case 4:
        Item.Kind = TSceneItemKind::Parent;
        Item.Picture = Pattern(Side, Side, Seed);
        for (int C = 0; C < 2; ++C)
          Item.Children.push_back(
              TSceneChild{20 + C * 90, 60, Pattern(80, 80, static_cast<TPixel>(I * 3 + C))});
        SourcePixels += Side * Side + 2 * 80 * 80;
        break;
    }
    Scene.Items.push_back(std::move(Item));
  }
  // Five sprites add 252800 source pixels to the background's 2073600, giving 4 * 4400000 =
  // 17600000 bytes.
  Scene.Bytes = 4 * (SceneWidth * SceneHeight + SourcePixels);
  return Scene;
}

}  // namespace launcher::benchmarks
