// A picture given to `kdm decode` and `kdm shape` (JPEG when the input starts as one does,
// else a Windows bitmap). The decoders are fuzzed on their own; here what kdm makes of their
// pixels is checked: the PNG of `kdm decode` reads back to the very pixels the launcher
// decodes, and the region record of `kdm shape` reads back, as the launcher reads shapes, to
// exactly the picture's pure-white pixels. A picture the launcher refuses fails both commands.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_jpeg_decoder.h"
#include "pictures/picture_file.h"
#include "pictures/png_test_reader.h"
#include "scripts/disc_builder.h"
#include "shapes/region_data.h"
#include "shapes/region_payload.h"
#include "tools/kdm/kdm_main.h"

#include "fuzz_temp_file.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher;

// Larger pictures are left to the picture target: checking them pixel by pixel would slow
// the run down without reaching more of kdm.
constexpr std::int64_t MostPixelsChecked = 256 * 256;

const fs::path& Folder() {
  static const fs::path Path = MakeFuzzTempFile("fuzz-kdm-picture", "");
  return Path;
}

int Kdm(const std::vector<std::string>& Arguments) {
  std::ostringstream Out;
  std::ostringstream Err;
  return tools::KdmMain(Arguments, Out, Err);
}

std::optional<pictures::TBitmap> Decoded(const std::string& Name,
                                         const std::vector<std::uint8_t>& Bytes) {
  try {
    backends::headless::THeadlessJpegDecoder Jpeg;
    return pictures::ReadPicture(Name, Bytes, Jpeg);
  } catch (const std::runtime_error&) {
    return std::nullopt;  // EInvalidPicture, EPictureTooLarge
  }
}

// The rectangles of a record, as a window reads its shape.
std::vector<pictures::TRect> ShapeRects(const std::vector<std::uint8_t>& Record) {
  shapes::TRegionData Region;
  Region.LoadFromStream(Record);
  const auto Rects = shapes::ReadRegionPayload(Region.Payload());
  if (!Rects) std::abort();
  return *Rects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<std::uint8_t> Bytes(Data, Data + Size);
  const bool Jpeg = Size >= 2 && Data[0] == 0xFF && Data[1] == 0xD8;
  const fs::path Picture = Folder() / (Jpeg ? "picture.jpg" : "picture.bmp");
  const fs::path Png = Folder() / "out.png";
  const fs::path Record = Folder() / "out.rgn";
  testing::WriteFile(Picture, Bytes);
  const std::optional<pictures::TBitmap> Pixels = Decoded(Picture.filename().string(), Bytes);
  if (!Pixels) {
    // Both commands refuse it alike; one of them, by the input's size, keeps the run fast.
    const bool Decode = Size % 2 == 0;
    if (Kdm({Decode ? "decode" : "shape", Picture.string(),
             Decode ? Png.string() : Record.string()}) != 1) {
      std::abort();
    }
    return 0;
  }
  if (Pixels->Width() * Pixels->Height() > MostPixelsChecked) return 0;

  if (Kdm({"decode", Picture.string(), Png.string()}) != 0) std::abort();
  const testing::TPngContent Written = testing::ReadPngForTest(testing::ReadBytes(Png));
  if (Written.Pixels.Width() != Pixels->Width() || Written.Pixels.Height() != Pixels->Height()) {
    std::abort();
  }
  if (Kdm({"shape", Picture.string(), Record.string()}) != 0) std::abort();
  // Each pixel is covered once when white, never otherwise: the rectangles lie within the
  // picture and do not overlap.
  const std::int64_t Width = Pixels->Width();
  std::vector<int> Covered(static_cast<std::size_t>(Width * Pixels->Height()), 0);
  for (const pictures::TRect& Rect : ShapeRects(testing::ReadBytes(Record))) {
    if (Rect.Left < 0 || Rect.Top < 0 || Rect.Right > Width || Rect.Bottom > Pixels->Height()) {
      std::abort();
    }
    for (std::int64_t Y = Rect.Top; Y < Rect.Bottom; ++Y) {
      for (std::int64_t X = Rect.Left; X < Rect.Right; ++X) {
        ++Covered[static_cast<std::size_t>(Y * Width + X)];
      }
    }
  }
  for (std::int64_t Y = 0; Y < Pixels->Height(); ++Y) {
    for (std::int64_t X = 0; X < Width; ++X) {
      const pictures::TPixel Pixel = Pixels->Pixel(X, Y);
      if (Written.Pixels.Pixel(X, Y) != Pixel) std::abort();
      if (Covered[static_cast<std::size_t>(Y * Width + X)] != (Pixel == 0x00FFFFFF ? 1 : 0)) {
        std::abort();
      }
    }
  }
  return 0;
}
