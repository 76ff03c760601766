// A picture file (LOADFRAME, LOADMASK, LOADHOTSPOT), decoded as the launcher decodes it: data
// that starts as a JPEG does is read under a ".jpg" name, the rest under a ".bmp" name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pictures/jpeg_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::pictures;
  const bool Jpeg = Size > 0 && Data[0] == 0xFF;
  TLibjpegDecoder Decoder;
  try {
    const TBitmap Picture = ReadPicture(Jpeg ? "fuzz.jpg" : "fuzz.bmp",
                                        std::span<const std::uint8_t>(Data, Size), Decoder);
    if (Picture.Width() < 0 || Picture.Height() < 0) std::abort();
  } catch (const EInvalidPicture&) {
  } catch (const EPictureTooLarge&) {
  }
  return 0;
}
