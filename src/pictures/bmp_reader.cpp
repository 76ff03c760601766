#include "pictures/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "pictures/picture_errors.h"
#include "pictures/picture_limits.h"

namespace launcher::pictures {

namespace {

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::int64_t CoreHeaderSize = 12;
constexpr std::int64_t InfoHeaderSize = 40;
constexpr std::int64_t Os2InfoHeaderSize = 64;

enum TCompression : std::uint32_t {
  BiRgb = 0,
  BiRle8 = 1,
  BiRle4 = 2,
  BiBitFields = 3,
  BiAlphaBitFields = 6,
};

[[noreturn]] void Invalid() { throw EInvalidPicture("Bitmap image is not valid"); }

// Little-endian reads that refuse to reach past the end of the data.
class TBytes {
 public:
  explicit TBytes(std::span<const std::uint8_t> Data) : FData(Data) {}

  std::int64_t Size() const { return static_cast<std::int64_t>(FData.size()); }
  bool Holds(std::int64_t Offset, std::int64_t Count) const {
    return Offset >= 0 && Count >= 0 && Offset <= Size() && Count <= Size() - Offset;
  }
  std::uint8_t U8(std::int64_t Offset) const {
    if (!Holds(Offset, 1)) Invalid();
    return FData[static_cast<std::size_t>(Offset)];
  }
  std::uint16_t U16(std::int64_t Offset) const {
    if (!Holds(Offset, 2)) Invalid();
    return static_cast<std::uint16_t>(At(Offset) | (At(Offset + 1) << 8));
  }
  std::uint32_t U32(std::int64_t Offset) const {
    if (!Holds(Offset, 4)) Invalid();
    return static_cast<std::uint32_t>(At(Offset)) |
           (static_cast<std::uint32_t>(At(Offset + 1)) << 8) |
           (static_cast<std::uint32_t>(At(Offset + 2)) << 16) |
           (static_cast<std::uint32_t>(At(Offset + 3)) << 24);
  }
  std::int32_t S32(std::int64_t Offset) const { return static_cast<std::int32_t>(U32(Offset)); }
  // Unchecked: the caller has made sure with Holds.
  std::uint32_t At(std::int64_t Offset) const { return FData[static_cast<std::size_t>(Offset)]; }
  const std::uint8_t* Pointer(std::int64_t Offset) const {
    return FData.data() + static_cast<std::size_t>(Offset);
  }

 private:
  std::span<const std::uint8_t> FData;
};

// The 8-bit value of a channel of Width bits, as ImageMagick reads bit-field pixels: 5- and
// 6-bit channels repeat their top bits below themselves (31 -> 255, 63 -> 255), wider channels
// keep their top 8 bits, and the other narrow widths are only shifted up (a 4-bit 15 -> 240).
std::uint32_t ScaleChannel(std::uint32_t Value, int Width) {
  if (Width <= 0) return 0;
  if (Width >= 8) return (Value >> (Width - 8)) & 0xFF;
  if (Width == 5) return (Value << 3) | (Value >> 2);
  if (Width == 6) return (Value << 2) | (Value >> 4);
  return Value << (8 - Width);
}

// One colour channel of a bit-field pixel. A mask with gaps counts as the span from its lowest
// to its highest bit.
struct TChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Width = 0;

  static TChannel FromMask(std::uint32_t Mask) {
    if (Mask == 0) return {};
    const int Shift = std::countr_zero(Mask);
    return {Mask, Shift, static_cast<int>(std::bit_width(Mask >> Shift))};
  }
  std::uint32_t Extract(std::uint32_t Value) const {
    return ScaleChannel((Value & Mask) >> Shift, Width);
  }
};

struct TBitFields {
  TChannel Red;
  TChannel Green;
  TChannel Blue;

  TPixel Decode(std::uint32_t Value) const {
    return (Red.Extract(Value) << 16) | (Green.Extract(Value) << 8) | Blue.Extract(Value);
  }
};

// What the headers say, checked for sense.
struct THeader {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // rows, always positive
  bool TopDown = false;
  int BitCount = 0;
  std::uint32_t Compression = BiRgb;
  TBitFields Fields;
  std::int64_t HeadersEnd = 0;  // after the info header and any masks that follow it
  std::int64_t PaletteEntrySize = 4;
  std::int64_t ClaimedColours = 0;   // palette entries the file makes room for
  bool PaletteLengthStated = false;  // a used palette whose count the file states
};

bool ValidDepth(int BitCount, std::uint32_t Compression) {
  switch (Compression) {
    case BiRgb:
      return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
             BitCount == 32;
    case BiRle8:
      return BitCount == 8;
    case BiRle4:
      return BitCount == 4;
    case BiBitFields:
    case BiAlphaBitFields:
      return BitCount == 16 || BitCount == 32;
    default:
      return false;
  }
}

THeader ReadHeader(const TBytes& Bytes) {
  if (!Bytes.Holds(0, FileHeaderSize + 4) || Bytes.U8(0) != 'B' || Bytes.U8(1) != 'M') Invalid();
  const std::int64_t HeaderSize = Bytes.U32(FileHeaderSize);
  if (HeaderSize != CoreHeaderSize && HeaderSize != InfoHeaderSize && HeaderSize != 52 &&
      HeaderSize != 56 && HeaderSize != Os2InfoHeaderSize && HeaderSize != 108 &&
      HeaderSize != 124) {
    Invalid();
  }
  if (!Bytes.Holds(FileHeaderSize, HeaderSize)) Invalid();
  const std::int64_t Info = FileHeaderSize;

  THeader Header;
  std::int64_t RawHeight = 0;
  std::uint32_t ColoursUsed = 0;
  if (HeaderSize == CoreHeaderSize) {
    Header.Width = Bytes.U16(Info + 4);
    RawHeight = Bytes.U16(Info + 6);
    Header.BitCount = Bytes.U16(Info + 10);
    Header.PaletteEntrySize = 3;
  } else {
    Header.Width = Bytes.S32(Info + 4);
    RawHeight = Bytes.S32(Info + 8);
    Header.BitCount = Bytes.U16(Info + 14);
    Header.Compression = Bytes.U32(Info + 16);
    ColoursUsed = Bytes.U32(Info + 32);
  }
  if (Header.Width <= 0 || RawHeight == 0) Invalid();
  Header.TopDown = RawHeight < 0;
  Header.Height = RawHeight < 0 ? -RawHeight : RawHeight;
  if (!ValidDepth(Header.BitCount, Header.Compression)) Invalid();
  const bool BitFields =
      Header.Compression == BiBitFields || Header.Compression == BiAlphaBitFields;
  // In an OS/2 2.x header, compression 3 is Huffman coding, not bit fields.
  if (HeaderSize == Os2InfoHeaderSize && BitFields) Invalid();
  const bool Rle = Header.Compression == BiRle8 || Header.Compression == BiRle4;
  if (Rle && Header.TopDown) Invalid();
  CheckPictureSize(Header.Width, Header.Height);

  Header.HeadersEnd = Info + HeaderSize;
  if (BitFields) {
    // A 40-byte header is followed by its masks; the later headers hold them.
    const std::int64_t Masks = Info + InfoHeaderSize;
    if (HeaderSize == InfoHeaderSize) {
      Header.HeadersEnd += Header.Compression == BiAlphaBitFields ? 16 : 12;
    }
    Header.Fields = {TChannel::FromMask(Bytes.U32(Masks)), TChannel::FromMask(Bytes.U32(Masks + 4)),
                     TChannel::FromMask(Bytes.U32(Masks + 8))};
  } else if (Header.BitCount == 16) {
    Header.Fields = {TChannel::FromMask(0x7C00), TChannel::FromMask(0x03E0),
                     TChannel::FromMask(0x001F)};
  }

  if (ColoursUsed != 0) {
    Header.ClaimedColours = ColoursUsed;
    Header.PaletteLengthStated = Header.BitCount <= 8;
  } else if (Header.BitCount <= 8) {
    Header.ClaimedColours = std::int64_t{1} << Header.BitCount;
  }
  return Header;
}

// Where the palette ends and the pixels start.
//
// bfOffBits is trusted when it lies within the file and leaves room for the whole palette. When
// the palette's length only follows from the depth (a core header, or a colour count of 0), an
// offset inside it cuts the palette short there: writers that store fewer colours than the
// depth allows say so by the offset alone. The same holds for the unused palette of a
// direct-colour picture. An offset before the end of the headers, beyond the file, or inside a
// palette whose length the file states is ignored: the pixels then follow the whole palette.
// Palette entries are never taken from the pixel data; indexes past the entries read give
// black.
struct TLayout {
  std::int64_t PaletteEnd = 0;
  std::int64_t PixelsStart = 0;
};

TLayout FindLayout(const THeader& Header, const TBytes& Bytes) {
  const std::int64_t ClaimedEnd =
      Header.HeadersEnd + Header.ClaimedColours * Header.PaletteEntrySize;
  const std::int64_t Offset = Bytes.U32(10);
  if (Offset >= ClaimedEnd && Offset <= Bytes.Size()) return {ClaimedEnd, Offset};
  if (!Header.PaletteLengthStated && Offset >= Header.HeadersEnd && Offset <= Bytes.Size())
    return {Offset, Offset};
  return {ClaimedEnd, ClaimedEnd};
}

using TPalette = std::array<TPixel, 256>;

TPalette ReadPalette(const THeader& Header, const TLayout& Layout, const TBytes& Bytes) {
  TPalette Palette{};
  if (Header.BitCount > 8) return Palette;
  const std::int64_t End = std::min(Layout.PaletteEnd, Bytes.Size());
  const std::int64_t Count =
      std::min({Header.ClaimedColours, std::int64_t{1} << Header.BitCount,
                std::max<std::int64_t>(End - Header.HeadersEnd, 0) / Header.PaletteEntrySize});
  for (std::int64_t Index = 0; Index < Count; ++Index) {
    const std::int64_t Entry = Header.HeadersEnd + Index * Header.PaletteEntrySize;
    Palette[static_cast<std::size_t>(Index)] =
        (Bytes.At(Entry + 2) << 16) | (Bytes.At(Entry + 1) << 8) | Bytes.At(Entry);
  }
  return Palette;
}

std::int64_t TargetRow(const THeader& Header, std::int64_t FileRow) {
  return Header.TopDown ? FileRow : Header.Height - 1 - FileRow;
}

// Uncompressed rows are stored padded to a multiple of 4 bytes.
std::int64_t PaddedRowSize(const THeader& Header) {
  return (Header.Width * Header.BitCount + 31) / 32 * 4;
}

// The padding of the last row may be missing; any pixel byte missing makes the bitmap invalid.
void CheckRowsPresent(const THeader& Header, const TBytes& Bytes, std::int64_t Start) {
  const std::int64_t LastRowBytes = (Header.Width * Header.BitCount + 7) / 8;
  if (!Bytes.Holds(Start, PaddedRowSize(Header) * (Header.Height - 1) + LastRowBytes)) Invalid();
}

// One row of 24-bit pixels (blue, green, red) into Target, byte by byte.
void ReadRow24Plain(const std::uint8_t* Line, std::int64_t From, std::int64_t Width,
                    TPixel* Target) {
  Line += 3 * From;
  for (std::int64_t X = From; X < Width; ++X, Line += 3) {
    Target[X] = (TPixel{Line[2]} << 16) | (TPixel{Line[1]} << 8) | TPixel{Line[0]};
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LAUNCHER_BMP_SSSE3 1

// The same with SSSE3, which every x86 processor of the last fifteen years has (checked when
// the program runs): one byte shuffle makes four pixels of twelve bytes. A load reads four
// bytes past its pixels, so the last pixels of a row are left to the plain loop.
__attribute__((target("ssse3"))) void ReadRow24Ssse3(const std::uint8_t* Line, std::int64_t Width,
                                                     TPixel* Target) {
  const __m128i Spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  std::int64_t X = 0;
  for (; X + 6 <= Width; X += 4) {
    const __m128i Pixels =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Line + 3 * X)), Spread);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + X), Pixels);
  }
  ReadRow24Plain(Line, X, Width, Target);
}
#endif

// One row of 24-bit pixels into Target, with SSSE3 where the processor has it.
void ReadRow24(const std::uint8_t* Line, std::int64_t Width, TPixel* Target) {
#ifdef LAUNCHER_BMP_SSSE3
  if (__builtin_cpu_supports("ssse3")) {
    ReadRow24Ssse3(Line, Width, Target);
    return;
  }
#endif
  ReadRow24Plain(Line, 0, Width, Target);
}

// One row of any other uncompressed depth into Target.
void ReadRowAnyDepth(const THeader& Header, const TPalette& Palette, const TBytes& Bytes,
                     std::int64_t Line, TPixel* Target) {
  const std::int64_t Bits = Header.BitCount;
  const std::uint32_t IndexMask = Bits <= 8 ? (1u << Bits) - 1 : 0;
  for (std::int64_t X = 0; X < Header.Width; ++X) {
    TPixel Pixel = BlackPixel;
    switch (Bits) {
      case 1:
      case 4:
      case 8: {
        const std::int64_t Bit = X * Bits;
        const auto Shift = static_cast<std::uint32_t>(8 - Bits - Bit % 8);
        Pixel = Palette[(Bytes.At(Line + Bit / 8) >> Shift) & IndexMask];
        break;
      }
      case 16:
        Pixel = Header.Fields.Decode(Bytes.At(Line + 2 * X) | (Bytes.At(Line + 2 * X + 1) << 8));
        break;
      case 32: {
        const std::int64_t At = Line + 4 * X;
        if (Header.Compression == BiRgb) {
          Pixel = (Bytes.At(At + 2) << 16) | (Bytes.At(At + 1) << 8) | Bytes.At(At);
        } else {
          Pixel = Header.Fields.Decode(Bytes.U32(At));
        }
        break;
      }
      default:
        Invalid();
    }
    Target[X] = Pixel;
  }
}

// Every row of an uncompressed bitmap, each pixel written (CheckRowsPresent has made sure of
// the bytes).
void ReadRows(const THeader& Header, const TPalette& Palette, const TBytes& Bytes,
              std::int64_t Start, TBitmap& Bitmap) {
  const std::int64_t Stride = PaddedRowSize(Header);
  for (std::int64_t FileRow = 0; FileRow < Header.Height; ++FileRow) {
    const std::int64_t Line = Start + FileRow * Stride;
    TPixel* Target = Bitmap.Row(TargetRow(Header, FileRow));
    if (Header.BitCount == 24) {
      ReadRow24(Bytes.Pointer(Line), Header.Width, Target);
    } else {
      ReadRowAnyDepth(Header, Palette, Bytes, Line, Target);
    }
  }
}

// Run-length coded rows, bottom up. Runs and literal groups that reach past the right edge are
// cut there, they do not wrap; a delta that leaves the picture ends it.
//
// Pixels the data skips (by a delta, an early end of line or an early end of bitmap) take
// palette colour 0, as the system's loader and ImageMagick give them: the indexes of a skipped
// pixel are zero.
//
// The data must say where it ends: by the end-of-bitmap marker, or by moving past the last
// row or to the end of it. Data that runs out before that is cut short and invalid, even
// though the rows decoded so far could be shown.
void ReadRle(const THeader& Header, const TPalette& Palette, const TBytes& Bytes,
             std::int64_t Start, TBitmap& Bitmap) {
  const bool Rle4 = Header.Compression == BiRle4;
  std::int64_t X = 0;
  std::int64_t Y = 0;  // rows from the bottom
  auto Put = [&](std::uint32_t Index) {
    if (X < Header.Width && Y < Header.Height)
      Bitmap.Row(Header.Height - 1 - Y)[X] = Palette[Index];
    ++X;
  };
  std::int64_t At = Start;
  while (Y < Header.Height && !(Y == Header.Height - 1 && X >= Header.Width)) {
    if (!Bytes.Holds(At, 2)) Invalid();
    const std::uint32_t Count = Bytes.At(At);
    const std::uint32_t Value = Bytes.At(At + 1);
    At += 2;
    if (Count > 0) {
      for (std::uint32_t I = 0; I < Count && X < Header.Width; ++I) {
        Put(Rle4 ? (I % 2 == 0 ? Value >> 4 : Value & 0x0F) : Value);
      }
      continue;
    }
    switch (Value) {
      case 0:  // end of line
        X = 0;
        ++Y;
        break;
      case 1:  // end of bitmap
        return;
      case 2:  // delta: right, then up
        if (!Bytes.Holds(At, 2)) Invalid();
        X += Bytes.At(At);
        Y += Bytes.At(At + 1);
        At += 2;
        break;
      default: {  // a literal group, padded to a 16-bit boundary
        const std::int64_t Length = Rle4 ? (Value + 1) / 2 : Value;
        if (!Bytes.Holds(At, Length)) Invalid();
        for (std::uint32_t I = 0; I < Value; ++I) {
          const std::uint32_t Byte = Bytes.At(At + (Rle4 ? I / 2 : I));
          Put(Rle4 ? (I % 2 == 0 ? Byte >> 4 : Byte & 0x0F) : Byte);
        }
        At += Length + Length % 2;
        break;
      }
    }
  }
}

}  // namespace

TBitmap ReadBmp(std::span<const std::uint8_t> Data) {
  const TBytes Bytes(Data);
  const THeader Header = ReadHeader(Bytes);
  const TLayout Layout = FindLayout(Header, Bytes);
  const TPalette Palette = ReadPalette(Header, Layout, Bytes);
  const bool Rle = Header.Compression == BiRle8 || Header.Compression == BiRle4;
  if (!Rle) CheckRowsPresent(Header, Bytes, Layout.PixelsStart);
  // Run-length data may skip pixels, which show palette colour 0; uncompressed rows write every
  // pixel.
  TBitmap Bitmap = Rle ? TBitmap(Header.Width, Header.Height, Palette[0])
                       : TBitmap::Unfilled(Header.Width, Header.Height);
  if (Rle) {
    ReadRle(Header, Palette, Bytes, Layout.PixelsStart, Bitmap);
  } else {
    ReadRows(Header, Palette, Bytes, Layout.PixelsStart, Bitmap);
  }
  return Bitmap;
}

}  // namespace launcher::pictures
