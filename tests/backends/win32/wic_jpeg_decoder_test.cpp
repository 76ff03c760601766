// The Windows backend's JPEG decoder on the Windows Imaging Component, fed with pictures that
// WIC's own encoder makes: sizes, colours and their places, greyscale, and what is refused.

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backends/win32/com_pointer.h"
#include "backends/win32/wic_jpeg_decoder.h"
#include "pictures/jpeg_decoder_contract.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"

namespace launcher::testing {
namespace {

using backends::win32::TComPointer;
using pictures::EInvalidPicture;
using pictures::EPictureTooLarge;
using pictures::TBitmap;
using pictures::TPixel;

// The decoder the Windows platform hands out, into a bitmap.
TBitmap ReadJpeg(std::span<const std::uint8_t> Data) {
  backends::win32::TWicJpegDecoder Decoder;
  return pictures::ReadJpeg(Decoder, Data);
}

// COM for the test's thread, as the launcher's user-interface thread has it.
class WicJpegReader : public ::testing::Test {
 protected:
  WicJpegReader() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~WicJpegReader() override { CoUninitialize(); }
};

// Width x Height pixels of Format (rows of Stride bytes) as a JPEG file, at the encoder's best
// quality. Empty when WIC cannot encode the format.
std::vector<std::uint8_t> EncodeJpeg(UINT Width, UINT Height, WICPixelFormatGUID Format,
                                     std::vector<std::uint8_t> Pixels) {
  const UINT Stride = static_cast<UINT>(Pixels.size() / Height);
  TComPointer<IWICImagingFactory> Factory;
  TComPointer<IStream> Stream;
  TComPointer<IWICBitmapEncoder> Encoder;
  TComPointer<IWICBitmapFrameEncode> Frame;
  TComPointer<IPropertyBag2> Options;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, Factory.ReceiveVoid())) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Receive())) ||
      FAILED(Factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, Encoder.Receive())) ||
      FAILED(Encoder->Initialize(Stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(Encoder->CreateNewFrame(Frame.Receive(), Options.Receive()))) {
    return {};
  }
  PROPBAG2 Quality{};
  Quality.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT Best{};
  Best.vt = VT_R4;
  Best.fltVal = 1.0f;
  Options->Write(1, &Quality, &Best);  // an encoder without the option keeps its default
  WICPixelFormatGUID Taken = Format;
  if (FAILED(Frame->Initialize(Options.Get())) || FAILED(Frame->SetSize(Width, Height)) ||
      FAILED(Frame->SetPixelFormat(&Taken)) || !IsEqualGUID(Taken, Format) ||
      FAILED(Frame->WritePixels(Height, Stride, static_cast<UINT>(Pixels.size()), Pixels.data())) ||
      FAILED(Frame->Commit()) || FAILED(Encoder->Commit())) {
    return {};
  }
  ULARGE_INTEGER End{};
  HGLOBAL Memory = nullptr;
  if (FAILED(Stream->Seek({}, STREAM_SEEK_CUR, &End)) ||
      FAILED(GetHGlobalFromStream(Stream.Get(), &Memory))) {
    return {};
  }
  const auto* Bytes = static_cast<const std::uint8_t*>(GlobalLock(Memory));
  std::vector<std::uint8_t> File(Bytes, Bytes + End.QuadPart);
  GlobalUnlock(Memory);
  return File;
}

// BGR pixels of one colour (0x00RRGGBB).
std::vector<std::uint8_t> Solid(UINT Width, UINT Height, TPixel Colour) {
  std::vector<std::uint8_t> Pixels;
  for (UINT I = 0; I < Width * Height; ++I) {
    Pixels.insert(Pixels.end(),
                  {static_cast<std::uint8_t>(Colour), static_cast<std::uint8_t>(Colour >> 8),
                   static_cast<std::uint8_t>(Colour >> 16)});
  }
  return Pixels;
}

// Lossy data: each channel within Tolerance, the unused byte 0.
bool Near(TPixel Actual, TPixel Expected, int Tolerance = 3) {
  for (int Shift : {0, 8, 16}) {
    const int A = static_cast<int>((Actual >> Shift) & 0xFF);
    const int E = static_cast<int>((Expected >> Shift) & 0xFF);
    if (std::abs(A - E) > Tolerance) return false;
  }
  return (Actual >> 24) == 0;
}

std::vector<std::uint8_t> SolidJpeg() {
  return EncodeJpeg(16, 8, GUID_WICPixelFormat24bppBGR, Solid(16, 8, 0xC86432));
}

TEST_F(WicJpegReader, DecodesASolidColour) {
  const std::vector<std::uint8_t> File = SolidJpeg();
  ASSERT_FALSE(File.empty());
  const TBitmap Bitmap = ReadJpeg(File);
  ASSERT_EQ(Bitmap.Width(), 16);
  ASSERT_EQ(Bitmap.Height(), 8);
  for (const TPixel Pixel : Bitmap.Pixels())
    ASSERT_TRUE(Near(Pixel, 0xC86432)) << std::hex << Pixel;
}

TEST_F(WicJpegReader, KeepsEveryColourInItsPlace) {
  // Four 16 x 16 blocks, an odd size: red, green / blue, white. Rows top to bottom, left to
  // right, and the channels in their order.
  constexpr UINT Width = 35;
  constexpr UINT Height = 33;
  const TPixel Colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  std::vector<std::uint8_t> Pixels;
  for (UINT Y = 0; Y < Height; ++Y) {
    for (UINT X = 0; X < Width; ++X) {
      const TPixel Colour = Colours[Y < 16 ? 0 : 1][X < 16 ? 0 : 1];
      Pixels.insert(Pixels.end(),
                    {static_cast<std::uint8_t>(Colour), static_cast<std::uint8_t>(Colour >> 8),
                     static_cast<std::uint8_t>(Colour >> 16)});
    }
  }
  const std::vector<std::uint8_t> File =
      EncodeJpeg(Width, Height, GUID_WICPixelFormat24bppBGR, Pixels);
  ASSERT_FALSE(File.empty());
  const TBitmap Bitmap = ReadJpeg(File);
  ASSERT_EQ(Bitmap.Width(), Width);
  ASSERT_EQ(Bitmap.Height(), Height);
  // Away from the edges, where chroma subsampling blurs the colours.
  for (const auto& [X, Y, Block] :
       {std::tuple{4, 4, Colours[0][0]}, std::tuple{30, 4, Colours[0][1]},
        std::tuple{4, 28, Colours[1][0]}, std::tuple{30, 28, Colours[1][1]}}) {
    EXPECT_TRUE(Near(Bitmap.Pixel(X, Y), Block, 24))
        << std::hex << Bitmap.Pixel(X, Y) << " at " << std::dec << X << ", " << Y;
  }
}

TEST_F(WicJpegReader, TurnsGreyIntoRgb) {
  const std::vector<std::uint8_t> File =
      EncodeJpeg(8, 8, GUID_WICPixelFormat8bppGray, std::vector<std::uint8_t>(64, 77));
  ASSERT_FALSE(File.empty());
  const TBitmap Bitmap = ReadJpeg(File);
  ASSERT_EQ(Bitmap.Width(), 8);
  for (const TPixel Pixel : Bitmap.Pixels())
    ASSERT_TRUE(Near(Pixel, 0x4D4D4D)) << std::hex << Pixel;
}

// An 8 x 8 CMYK picture as writers store it, with an Adobe marker: inverted, 255 is no ink.
// Full magenta and yellow, a little black: red, slightly darkened. (Made with libjpeg-turbo.)
const std::uint8_t AdobeCmykJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xEE, 0x00, 0x0E, 0x41, 0x64, 0x6F, 0x62, 0x65, 0x00, 0x64, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF, 0xC0, 0x00, 0x14, 0x08, 0x00, 0x08, 0x00, 0x08,
    0x04, 0x43, 0x11, 0x00, 0x4D, 0x11, 0x00, 0x59, 0x11, 0x00, 0x4B, 0x11, 0x00, 0xFF, 0xC4, 0x00,
    0x1F, 0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4,
    0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03, 0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00,
    0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13,
    0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15,
    0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46,
    0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66,
    0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86,
    0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4,
    0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2,
    0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9,
    0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5,
    0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xDA, 0x00, 0x0E, 0x04, 0x43, 0x00, 0x4D, 0x00, 0x59, 0x00,
    0x4B, 0x00, 0x00, 0x3F, 0x00, 0xFE, 0xFE, 0x2B, 0xFC, 0xFF, 0x00, 0xEB, 0xFC, 0xFF, 0x00, 0xEB,
    0xFA, 0x60, 0xAF, 0xFF, 0xD9,
};

TEST_F(WicJpegReader, TurnsInkIntoRgb) {
  const TBitmap Bitmap = ReadJpeg(AdobeCmykJpeg);
  ASSERT_EQ(Bitmap.Width(), 8);
  ASSERT_EQ(Bitmap.Height(), 8);
  for (const TPixel Pixel : Bitmap.Pixels())
    ASSERT_TRUE(Near(Pixel, 0xCC0000, 4)) << std::hex << Pixel;
}

TEST_F(WicJpegReader, RefusesWhatIsNoJpeg) {
  // A Windows bitmap named .JPG, text, nothing at all.
  // clang-format off
  const std::vector<std::uint8_t> Bitmap{
      'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  // file header
      0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // 1 x 1, 24 bits
      0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0xFF, 0};                                      // one red pixel
  // clang-format on
  const std::string Text = "this is not a picture";
  // What is no JPEG file is told apart from a JPEG file that is damaged.
  const std::string NotJpeg = "JPEG error: not a JPEG file";
  const std::string Damaged = "JPEG error: the picture data is damaged or cut short";
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> Cases{
      {Bitmap, NotJpeg},
      {std::vector<std::uint8_t>(Text.begin(), Text.end()), NotJpeg},
      {std::vector<std::uint8_t>{}, NotJpeg},
      {std::vector<std::uint8_t>{0xFF, 0xD8}, Damaged}};
  for (const auto& [Data, Message] : Cases) {
    try {
      ReadJpeg(Data);
      ADD_FAILURE() << Data.size() << " bytes were read";
    } catch (const EInvalidPicture& Error) {
      EXPECT_EQ(Error.what(), Message) << Data.size() << " bytes";
    }
  }
}

TEST_F(WicJpegReader, ACutShortFileIsRefusedOrReadWithoutHarm) {
  const std::vector<std::uint8_t> Whole = SolidJpeg();
  ASSERT_FALSE(Whole.empty());
  for (const std::size_t Length : {std::size_t{20}, Whole.size() / 2, Whole.size() - 2}) {
    const std::vector<std::uint8_t> Cut(Whole.begin(),
                                        Whole.begin() + static_cast<std::ptrdiff_t>(Length));
    try {
      const TBitmap Bitmap = ReadJpeg(Cut);
      // Some decoders fill in what is missing: the picture keeps its size then.
      EXPECT_EQ(Bitmap.Width(), 16) << Length;
      EXPECT_EQ(Bitmap.Height(), 8) << Length;
    } catch (const EInvalidPicture& Error) {
      EXPECT_STREQ(Error.what(), "JPEG error: the picture data is damaged or cut short") << Length;
    }
  }
}

// The position of the frame header (SOF0) in a JPEG file.
std::size_t FrameHeaderAt(const std::vector<std::uint8_t>& Data) {
  for (std::size_t I = 2; I + 8 < Data.size(); ++I) {
    if (Data[I] == 0xFF && Data[I + 1] == 0xC0) return I;
  }
  return 0;
}

TEST_F(WicJpegReader, RefusesAHugePictureBeforeDecodingIt) {
  const std::vector<std::uint8_t> Small = SolidJpeg();
  ASSERT_NE(FrameHeaderAt(Small), 0u);
  // As written, and with stray bytes before the frame header, which decoders skip.
  std::vector<std::uint8_t> Stray = Small;
  Stray.insert(Stray.begin() + static_cast<std::ptrdiff_t>(FrameHeaderAt(Small)), {0x12, 0x34});
  for (std::vector<std::uint8_t> Data : {Small, Stray}) {
    // SOF0: FF C0, length (2), precision (1), height (2), width (2), big-endian. 20000 x 20000
    // would be 1.6 GB of pixels.
    const std::size_t Frame = FrameHeaderAt(Data);
    for (const std::size_t At : {Frame + 5, Frame + 7}) {
      Data[At] = 20000 >> 8;
      Data[At + 1] = 20000 & 0xFF;
    }
    EXPECT_THROW(ReadJpeg(Data), EPictureTooLarge);
  }
  EXPECT_EQ(ReadJpeg(Stray).Width(), 16);
}

// The imaging component would work through every scan: more than 100 refuse the picture before
// it sees them. The picture's one scan, repeated.
TEST_F(WicJpegReader, RefusesAPictureOfTooManyScans) {
  const std::vector<std::uint8_t> Small = SolidJpeg();
  std::size_t Scan = 0;
  for (std::size_t I = 2; I + 1 < Small.size() && Scan == 0; ++I) {
    if (Small[I] == 0xFF && Small[I + 1] == 0xDA) Scan = I;
  }
  ASSERT_NE(Scan, 0u);
  ASSERT_EQ(Small[Small.size() - 2], 0xFF);
  ASSERT_EQ(Small[Small.size() - 1], 0xD9);
  std::vector<std::uint8_t> Many(Small.begin(), Small.begin() + static_cast<std::ptrdiff_t>(Scan));
  for (int Copy = 0; Copy < 101; ++Copy) {
    Many.insert(Many.end(), Small.begin() + static_cast<std::ptrdiff_t>(Scan), Small.end() - 2);
  }
  Many.insert(Many.end(), {0xFF, 0xD9});
  try {
    ReadJpeg(Many);
    ADD_FAILURE() << "decoded";
  } catch (const EInvalidPicture& Error) {
    EXPECT_STREQ(Error.what(), "JPEG error: more than 100 scans");
  }
}

// The promise every platform's decoder keeps to its target.
TEST_F(WicJpegReader, DecodesIntoTheRoomItsTargetGives) {
  const std::vector<std::uint8_t> File = SolidJpeg();
  ASSERT_FALSE(File.empty());
  backends::win32::TWicJpegDecoder Decoder;
  ExpectDecodesIntoTheRoomItsTargetGives(Decoder, File,
                                         [](std::uint32_t Pixel) { return Near(Pixel, 0xC86432); });
}

}  // namespace
}  // namespace launcher::testing
