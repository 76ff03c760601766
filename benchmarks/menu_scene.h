// The benchmark's menu scene, described once so that the sprite engine and pixman compose the
// same pixels: a full-screen picture, then sprites of 200 x 200 pixels, in turn plain, masked (a
// disc-shaped mask), keyed, stretched from 100 x 100, and a parent with two 80 x 80 children.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"

namespace launcher::benchmarks {

inline constexpr std::int64_t SceneWidth = 1920;
inline constexpr std::int64_t SceneHeight = 1080;

enum class TSceneItemKind { Plain, Masked, Keyed, Stretched, Parent };

struct TSceneChild {
  std::int32_t Left;  // in the parent
  std::int32_t Top;
  pictures::TBitmap Picture;
};

struct TSceneItem {
  TSceneItemKind Kind;
  std::int32_t Left;
  std::int32_t Top;
  std::int32_t Width;  // the drawn size (a stretched picture is smaller)
  std::int32_t Height;
  pictures::TBitmap Picture;
  pictures::TBitmap Mask;             // Masked only: white shows the picture
  pictures::TPixel Key = 0;           // Keyed only: the picture's bottom-left pixel
  std::vector<TSceneChild> Children;  // Parent only
};

struct TMenuScene {
  pictures::TBitmap Background;
  std::vector<TSceneItem> Items;
  // The bytes a frame must read and write: the target once and every visible source pixel once.
  std::int64_t Bytes = 0;
};

// A picture with some structure, so that no operation meets only one colour.
pictures::TBitmap Pattern(std::int64_t Width, std::int64_t Height, pictures::TPixel Seed);

// Sprites beyond the first 40 repeat the layout of 8 x 5, each further 40 a few pixels lower
// right, so that larger scenes overlap and reach past the edges.
TMenuScene MakeMenuScene(int SpriteCount);

// The sprite engine's frame of the scene of SpriteCount sprites, which pixman's must equal.
pictures::TBitmap ComposeWithSprites(int SpriteCount);

}  // namespace launcher::benchmarks
