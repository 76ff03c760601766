#pragma once

// What every platform's JPEG decoder promises the core's target, checked alike for each.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ios>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/jpeg_decoder.h"

namespace launcher::testing {

// Decodes File, a JPEG picture of 16 x 8 pixels of one colour, with Decoder: the decoder asks
// its target for room once, with the picture's size, and fills every pixel of it (each one
// passes LooksRight: the colour, the unused byte 0); a target that refuses the picture stops the
// decoder with its own error.
inline void ExpectDecodesIntoTheRoomItsTargetGives(
    platform::TJpegDecoder& Decoder, std::span<const std::uint8_t> File,
    const std::function<bool(std::uint32_t Pixel)>& LooksRight) {
  struct TRecordingTarget final : platform::TPictureTarget {
    std::span<std::uint32_t> PixelsFor(std::uint32_t Width, std::uint32_t Height) override {
      Sizes.emplace_back(Width, Height);
      Pixels.assign(std::size_t{Width} * Height, 0xFF000000);
      return Pixels;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Sizes;
    std::vector<std::uint32_t> Pixels;
  };
  struct TRefusingTarget final : platform::TPictureTarget {
    std::span<std::uint32_t> PixelsFor(std::uint32_t, std::uint32_t) override {
      throw std::domain_error("refused");
    }
  };
  TRecordingTarget Target;
  Decoder.Decode(File, Target);
  EXPECT_EQ(Target.Sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{16, 8}}));
  for (const std::uint32_t Pixel : Target.Pixels)
    ASSERT_TRUE(LooksRight(Pixel)) << std::hex << Pixel;

  TRefusingTarget Refusing;
  EXPECT_THROW(Decoder.Decode(File, Refusing), std::domain_error);
}

}  // namespace launcher::testing
