#include "pictures/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

namespace launcher::pictures {

namespace {

// libpng reports a fatal error by calling the error function, which must not return; it
// leaves by longjmp to the setjmp in WriteImage. WriteImage and the callbacks below hold no
// object with a destructor while libpng runs, so the jump skips nothing but libpng's own
// frames; WriteImage returns false with the message and the C++ side throws.
struct TPngOutput {
  std::vector<std::uint8_t>* Bytes = nullptr;
  char Message[200] = {};
};

void OnPngError(png_structp Png, png_const_charp Message) {
  auto* Output = static_cast<TPngOutput*>(png_get_error_ptr(Png));
  std::snprintf(Output->Message, sizeof Output->Message, "%s", Message);
  png_longjmp(Png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp Png, png_bytep Data, png_size_t Size) {
  auto* Output = static_cast<TPngOutput*>(png_get_io_ptr(Png));
  bool Stored = true;
  try {
    Output->Bytes->insert(Output->Bytes->end(), Data, Data + Size);
  } catch (const std::bad_alloc&) {
    Stored = false;
  }
  if (!Stored) png_error(Png, "out of memory");
}

void OnPngFlush(png_structp) {}

// Writes Bitmap's rows one by one through Line, room for one row of R, G, B bytes: a row in
// the cache instead of a copy of the whole picture.
bool WriteImage(png_structp Png, png_infop PngInfo, const TBitmap& Bitmap, png_bytep Line) {
  if (setjmp(png_jmpbuf(Png)) != 0) return false;
  const auto Width = static_cast<png_uint_32>(Bitmap.Width());
  const auto Height = static_cast<png_uint_32>(Bitmap.Height());
  png_set_IHDR(Png, PngInfo, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // One filter instead of trying all five on every row, and zlib's fastest level: at the
  // defaults, writing a rendered screen cost several times running the script up to it.
  png_set_filter(Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(Png, Z_BEST_SPEED);
  png_write_info(Png, PngInfo);
  for (png_uint_32 Y = 0; Y < Height; ++Y) {
    const TPixel* Pixels = Bitmap.Row(Y);
    for (png_uint_32 X = 0; X < Width; ++X) {
      Line[3 * X] = static_cast<png_byte>(Pixels[X] >> 16);
      Line[3 * X + 1] = static_cast<png_byte>(Pixels[X] >> 8);
      Line[3 * X + 2] = static_cast<png_byte>(Pixels[X]);
    }
    png_write_row(Png, Line);
  }
  png_write_end(Png, PngInfo);
  return true;
}

// Frees the writer whichever way EncodePng leaves.
class TPngWriter {
 public:
  explicit TPngWriter(TPngOutput& Output) {
    FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Output, OnPngError, OnPngWarning);
    if (FPng != nullptr) FInfo = png_create_info_struct(FPng);
    if (FInfo == nullptr) {
      png_destroy_write_struct(&FPng, nullptr);
      throw std::runtime_error("PNG error: cannot create the encoder");
    }
    png_set_write_fn(FPng, &Output, OnPngWrite, OnPngFlush);
  }
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;
  ~TPngWriter() { png_destroy_write_struct(&FPng, &FInfo); }

  png_structp Png() const { return FPng; }
  png_infop Info() const { return FInfo; }

 private:
  png_structp FPng = nullptr;
  png_infop FInfo = nullptr;
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& Bitmap) {
  if (Bitmap.Empty()) throw std::invalid_argument("an empty bitmap cannot be a PNG");
  std::vector<png_byte> Line(static_cast<std::size_t>(Bitmap.Width()) * 3);
  std::vector<std::uint8_t> Bytes;
  // Room for what a rendered screen usually packs into, so that the file is seldom moved while
  // it grows.
  Bytes.reserve(static_cast<std::size_t>(Bitmap.Width() * Bitmap.Height() / 4));
  TPngOutput Output;
  Output.Bytes = &Bytes;
  TPngWriter Writer(Output);
  if (!WriteImage(Writer.Png(), Writer.Info(), Bitmap, Line.data()))
    throw std::runtime_error(std::string("PNG error: ") + Output.Message);
  return Bytes;
}

}  // namespace launcher::pictures
