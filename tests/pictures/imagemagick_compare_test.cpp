// Every kind of bitmap ImageMagick writes, read by ReadBmp and by ImageMagick itself: the two
// must give the same pixels. Skipped where ImageMagick's `convert` is not installed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/bmp_reader.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using pictures::TBitmap;

// 13 pixels take 39 bytes at 24 bits, 26 at 16, 13 at 8, 7 at 4 and 2 at 1; none of these is a
// multiple of 4.
constexpr int Width = 13;  // odd, so that rows of every depth need padding
constexpr int Height = 7;

// Owns a directory for one test and deletes it with its contents on destruction. A failed ASSERT
// returns from the test body, so the cleanup has to hang on a destructor and not on a last
// statement.
class TTemporaryFolder {
 public:
  TTemporaryFolder() {
    // mkdtemp overwrites the six X's in the buffer it is given, hence a local string that can be
    // modified. FPath takes its own copy of the result before Pattern is gone.
    std::string Pattern = (fs::temp_directory_path() / "launcher-pictures-XXXXXX").string();
    FPath = ::mkdtemp(Pattern.data());
  }
  // A copy would delete the folder while the other object still uses it.
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
  ~TTemporaryFolder() {
    // With an error_code, a file that cannot be removed is reported here and ignored; the other
    // overload would throw it out of a destructor and end the process.
    std::error_code Ignored;
    fs::remove_all(FPath, Ignored);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

// Wraps a path in single quotes for the shell. A quote inside the path closes the string, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quoted(const fs::path& Path) {
  std::string Result = "'";
  for (char Letter : Path.string())
    Result += Letter == '\'' ? std::string("'\\''") : std::string(1, Letter);
  return Result + "'";
}

bool HaveConvert() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

// A colourful picture, and the same with a varying alpha channel.
void WriteSources(const fs::path& Folder) {
  std::string Rgb;
  std::string Rgba;
  // 13 x 7 gives 91 pixels, so the picture has at most 91 colours: limits of 200 or 256 colours
  // need not merge any, while 16 and 2 must.
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      const char Pixel[] = {static_cast<char>((X * 37 + Y * 11) % 256),
                            static_cast<char>((X * 5 + Y * 53) % 256),
                            static_cast<char>((X * X * 3 + Y * 29) % 256)};
      Rgb.append(Pixel, 3);
      Rgba.append(Pixel, 3);
      Rgba += static_cast<char>((X * 19 + Y * 40) % 256);
    }
  }
  const std::string Size = std::to_string(Width) + " " + std::to_string(Height);
  // Both streams are temporaries, closed at the end of their statements, so the files are complete
  // before convert reads them.
  std::ofstream(Folder / "source.ppm", std::ios::binary) << "P6\n" << Size << "\n255\n" << Rgb;
  std::ofstream(Folder / "source.pam", std::ios::binary)
      << "P7\nWIDTH " << Width << "\nHEIGHT " << Height
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
      << Rgba;
}

std::vector<std::uint8_t> ReadFile(const fs::path& Path) {
  // A file that cannot be opened gives an empty vector, which the test's size check catches.
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// ImageMagick's own reading of a file, as 8-bit RGB with any alpha left out, not composited.
TBitmap ReadWithImageMagick(const fs::path& File) {
  // The ppm:- output goes to the pipe, and 8-bit depth makes the maximum value 255, the one case
  // parsed below.
  const std::string Command = "convert " + Quoted(File) + " -alpha off -depth 8 ppm:-";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  // An empty TBitmap reports each failure in this function; the caller checks the size before it
  // looks at a pixel.
  if (Pipe == nullptr) return {};
  std::string Output;
  char Buffer[4096];
  // fread returns 0 at the end and on an error alike. The pipe is drained before pclose, so that
  // convert can finish writing and its exit status tells whether it succeeded.
  for (std::size_t Count; (Count = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) {
    Output.append(Buffer, Count);
  }
  if (::pclose(Pipe) != 0) return {};
  std::istringstream In(Output);
  std::string Magic;
  int W = 0;
  int H = 0;
  int MaxValue = 0;
  In >> Magic >> W >> H >> MaxValue;
  // Exactly one whitespace byte separates the header from the samples. Skipping whitespace in
  // general would also swallow samples such as 0x0A or 0x20.
  In.get();
  if (Magic != "P6" || MaxValue != 255) return {};
  TBitmap Bitmap(W, H);
  for (int Y = 0; Y < H; ++Y) {
    for (int X = 0; X < W; ++X) {
      // Three separate statements fix the order of the reads; inside one expression the order of
      // the calls would be unspecified.
      const auto R = static_cast<std::uint8_t>(In.get());
      const auto G = static_cast<std::uint8_t>(In.get());
      const auto B = static_cast<std::uint8_t>(In.get());
      Bitmap.SetPixel(X, Y, (std::uint32_t{R} << 16) | (std::uint32_t{G} << 8) | B);
    }
  }
  // A get past the end puts the stream in a failed state, so output with too few samples is
  // refused as a whole. Reading exactly the last byte leaves it good.
  return In ? Bitmap : TBitmap();
}

struct TVariant {
  const char* Name;
  const char* Source;   // source.ppm or source.pam
  const char* Options;  // for convert, before the output
  const char* Format;   // BMP: (version 5 header), BMP3: (40 bytes), BMP2: (core header)
  // What the file turns out to hold, so that each variant covers what it claims.
  std::uint32_t HeaderSize;
  std::uint16_t BitCount;
  // 0 is uncompressed, 1 is RLE8 and 3 is bit fields. Core headers have no such field and are
  // listed as 0.
  std::uint32_t Compression;
};

// BMP3: with a 16-bit subtype is left out: ImageMagick writes BITFIELDS there without the
// masks, and reads the file back as black.
const TVariant Variants[] = {
    {"TrueColour", "source.ppm", "", "BMP:", 124, 24, 0},
    {"TrueColourBmp3", "source.ppm", "", "BMP3:", 40, 24, 0},
    {"TrueColourCore", "source.ppm", "", "BMP2:", 12, 24, 0},
    {"FewerBits", "source.ppm", "-depth 4", "BMP:", 124, 24, 0},
    {"Palette256Rle", "source.ppm", "-colors 256", "BMP:", 124, 8, 1},
    {"Palette256", "source.ppm", "-colors 256 -compress None", "BMP:", 124, 8, 0},
    {"Palette200Bmp3", "source.ppm", "-colors 200 -compress None", "BMP3:", 40, 8, 0},
    {"Palette16RleBmp3", "source.ppm", "-colors 16 -compress RLE", "BMP3:", 40, 8, 1},
    {"PaletteType", "source.ppm", "-type Palette", "BMP:", 124, 8, 1},
    {"Palette200Core", "source.ppm", "-colors 200", "BMP2:", 12, 8, 0},
    {"Palette16", "source.ppm", "-colors 16", "BMP:", 124, 4, 0},
    {"Palette16Core", "source.ppm", "-colors 16", "BMP2:", 12, 4, 0},
    {"Palette2", "source.ppm", "-colors 2", "BMP:", 124, 1, 0},
    {"Palette2Core", "source.ppm", "-colors 2", "BMP2:", 12, 1, 0},
    {"Bilevel", "source.ppm", "-type Bilevel", "BMP:", 108, 1, 0},
    {"BilevelBmp3", "source.ppm", "-type Bilevel", "BMP3:", 40, 1, 0},
    {"BilevelRle", "source.ppm", "-type Bilevel -compress RLE", "BMP:", 108, 8, 1},
    {"Grayscale", "source.ppm", "-type Grayscale", "BMP:", 108, 24, 0},
    {"GrayPalette", "source.ppm", "-colorspace Gray -type Palette -compress None", "BMP:", 124, 8,
     0},
    {"GrayPalette16", "source.ppm", "-colorspace Gray -colors 16", "BMP:", 108, 4, 0},
    {"Rgb565", "source.ppm", "-define bmp:subtype=RGB565", "BMP:", 124, 16, 3},
    {"Rgb555", "source.ppm", "-define bmp:subtype=RGB555", "BMP:", 124, 16, 3},
    {"Argb4444", "source.pam", "-define bmp:subtype=ARGB4444", "BMP:", 124, 16, 3},
    {"Argb1555", "source.pam", "-define bmp:subtype=ARGB1555", "BMP:", 124, 16, 3},
    {"Alpha", "source.pam", "", "BMP:", 124, 32, 3},
    {"AlphaOn", "source.ppm", "-alpha on", "BMP:", 124, 32, 3},
    {"PaletteAlpha", "source.pam", "-type PaletteAlpha", "BMP:", 124, 32, 3},
    {"AlphaBmp3", "source.pam", "-define bmp3:alpha=true", "BMP3:", 40, 32, 0},
    {"AlphaDroppedBmp3", "source.pam", "", "BMP3:", 40, 24, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in TVariant's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const TVariant& Variant, std::ostream* Out) { *Out << Variant.Name; }

class ImageMagickBitmaps : public ::testing::TestWithParam<TVariant> {};

TEST_P(ImageMagickBitmaps, ReadAsImageMagickReadsThem) {
  if (!HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const TVariant& Variant = GetParam();
  TTemporaryFolder Folder;
  WriteSources(Folder.Path());
  const fs::path File = Folder.Path() / (std::string(Variant.Name) + ".bmp");
  // Options stays unquoted so that the shell splits it into arguments, and the format prefix is
  // joined to the quoted path: Palette16Core ends in -colors 16 BMP2:'.../Palette16Core.bmp'.
  const std::string Command = "convert " + Quoted(Folder.Path() / Variant.Source) + " " +
                              Variant.Options + " " + Variant.Format + Quoted(File);
  ASSERT_EQ(std::system(Command.c_str()), 0) << Command;

  const std::vector<std::uint8_t> Data = ReadFile(File);
  // 14 bytes of file header and 40 of info header, enough for the reads below. The smallest core
  // file passes too: 14 + 12 + 6 of palette + 7 rows of 4 bytes is 60.
  ASSERT_GE(Data.size(), 54u);
  const auto U32 = [&](std::size_t At) {
    return std::uint32_t{Data[At]} | (std::uint32_t{Data[At + 1]} << 8) |
           (std::uint32_t{Data[At + 2]} << 16) | (std::uint32_t{Data[At + 3]} << 24);
  };
  const std::uint32_t HeaderSize = U32(14);
  EXPECT_EQ(HeaderSize, Variant.HeaderSize);
  // The info header starts at 14, with the bit count 10 bytes into a core header and 14 into the
  // others. Its low byte is enough for counts up to 32.
  EXPECT_EQ(Data[HeaderSize == 12 ? 24 : 28], Variant.BitCount);
  // In a core file offset 30 already lies in the palette or the pixels, so it is not read as a
  // compression.
  EXPECT_EQ(HeaderSize == 12 ? 0 : U32(30), Variant.Compression);

  const TBitmap Expected = ReadWithImageMagick(File);
  ASSERT_EQ(Expected.Width(), Width);
  ASSERT_EQ(Expected.Height(), Height);
  const TBitmap Actual = pictures::ReadBmp(Data);
  ASSERT_EQ(Actual.Width(), Width);
  ASSERT_EQ(Actual.Height(), Height);
  // ASSERT ends the test at the first differing pixel, so one wrong row does not report dozens of
  // failures.
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      ASSERT_EQ(Actual.Pixel(X, Y), Expected.Pixel(X, Y)) << "at " << X << ", " << Y;
    }
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Variants, ImageMagickBitmaps, ::testing::ValuesIn(Variants),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace launcher::testing
