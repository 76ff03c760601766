#include "backends/win32/wic_jpeg_decoder.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <objbase.h>
#include <wincodec.h>
// clang-format on

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "backends/win32/com_apartment.h"
#include "backends/win32/com_pointer.h"
#include "pictures/picture_limits.h"

namespace launcher::backends::win32 {

namespace {

[[noreturn]] void Fail(const char* Step, HRESULT Result) {
  char Code[16];
  std::snprintf(Code, sizeof Code, "%08lX", static_cast<unsigned long>(Result));
  throw platform::EJpegError(std::string(Step) + " (0x" + Code + ")");
}

struct TFrameSize {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};

std::uint32_t BigEndian16(const std::uint8_t* Bytes) {
  return static_cast<std::uint32_t>(Bytes[0] << 8 | Bytes[1]);
}

// What the segments of the file say before any decoder sees it, found by walking them from
// the start, as libjpeg reads them (stray bytes between segments are skipped; the coded data of
// a scan holds no marker but stuffing and restarts).
struct TSegmentFacts {
  // The picture's size as its frame header gives it; nothing when no frame header comes before
  // the first scan. WIC's own size comes too late to protect memory: some decoders (wine's)
  // decode the whole picture as soon as they are initialised.
  std::optional<TFrameSize> Size;
  int Scans = 0;  // up to the end of the picture
};

TSegmentFacts WalkSegments(std::span<const std::uint8_t> Data) {
  TSegmentFacts Facts;
  std::size_t At = 2;
  for (;;) {
    while (At < Data.size() && Data[At] != 0xFF) ++At;
    while (At < Data.size() && Data[At] == 0xFF) ++At;  // fill bytes
    if (At >= Data.size()) return Facts;
    const std::uint8_t Marker = Data[At++];
    // Markers without a segment: stuffing, TEM, the restarts, SOI.
    if (Marker == 0x00 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD8)) continue;
    if (Marker == 0xD9 || At + 2 > Data.size()) return Facts;
    const std::uint32_t Length = BigEndian16(Data.data() + At);
    if (Marker == 0xDA) ++Facts.Scans;
    // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC), before the first scan.
    const bool Frame =
        Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
    if (Frame && Facts.Scans == 0 && !Facts.Size && Length >= 7 && At + 7 <= Data.size()) {
      // Length (2), precision (1), height (2), width (2).
      Facts.Size = TFrameSize{BigEndian16(Data.data() + At + 5), BigEndian16(Data.data() + At + 3)};
    }
    if (Length < 2) return Facts;
    At += Length;
  }
}

// A step of the system's own (the imaging component, its objects): its code helps whoever
// looks at the machine.
void Check(HRESULT Result, const char* Step) {
  if (FAILED(Result)) Fail(Step, Result);
}

bool StartsAsJpeg(std::span<const std::uint8_t> Data) {
  return Data.size() >= 2 && Data[0] == 0xFF && Data[1] == 0xD8;
}

// A step that reads the file's bytes: a refusal is the file's fault, told in a disc author's
// words.
void CheckData(HRESULT Result) {
  if (FAILED(Result)) throw platform::EJpegError("the picture data is damaged or cut short");
}

}  // namespace

void TWicJpegDecoder::Decode(std::span<const std::uint8_t> Data, platform::TPictureTarget& Target) {
  // Every JPEG file starts so; the decoder sees only what may be one.
  if (!StartsAsJpeg(Data)) throw platform::EJpegError("not a JPEG file");
  if (Data.size() > MAXDWORD) throw platform::EJpegError("the file is too large");
  const TSegmentFacts Facts = WalkSegments(Data);
  if (Facts.Size) pictures::CheckPictureSize(Facts.Size->Width, Facts.Size->Height);
  // The imaging component takes any number of scans; each costs a pass over the picture.
  if (Facts.Scans > pictures::MaxJpegScans) {
    throw platform::EJpegError("more than " + std::to_string(pictures::MaxJpegScans) + " scans");
  }
  const TComApartment Com;
  TComPointer<IWICImagingFactory> Factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, Factory.ReceiveVoid()),
        "no imaging component");
  TComPointer<IWICStream> Stream;
  Check(Factory->CreateStream(Stream.Receive()), "no stream");
  // The stream only reads the bytes; WIC's interface takes them as writable.
  Check(
      Stream->InitializeFromMemory(const_cast<BYTE*>(Data.data()), static_cast<DWORD>(Data.size())),
      "no stream");
  // The JPEG decoder itself, not one chosen by content: a file named as a JPEG picture that
  // holds something else is refused, as libjpeg refuses it.
  TComPointer<IWICBitmapDecoder> Decoder;
  Check(Factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, Decoder.Receive()),
        "no JPEG decoder");
  CheckData(Decoder->Initialize(Stream.Get(), WICDecodeMetadataCacheOnDemand));
  TComPointer<IWICBitmapFrameDecode> Frame;
  CheckData(Decoder->GetFrame(0, Frame.Receive()));
  UINT Width = 0;
  UINT Height = 0;
  CheckData(Frame->GetSize(&Width, &Height));
  // Checked again on what the decoder found, before anything is allocated for the pixels here.
  pictures::CheckPictureSize(Width, Height);

  TComPointer<IWICFormatConverter> Converter;
  Check(Factory->CreateFormatConverter(Converter.Receive()), "no colour converter");
  CheckData(Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                  nullptr, 0.0, WICBitmapPaletteTypeCustom));
  const std::span<std::uint32_t> Pixels = Target.PixelsFor(Width, Height);
  if (Width == 0 || Height == 0) return;
  const std::size_t Count = std::size_t{Width} * Height;
  if (Pixels.size() < Count)
    throw std::length_error("the picture's target has no room for its pixels");
  const UINT Stride = Width * 4;
  CheckData(Converter->CopyPixels(nullptr, Stride, Stride * Height,
                                  reinterpret_cast<BYTE*>(Pixels.data())));
  // 32bppBGR is B, G, R and an unused byte, which WIC may fill: the picture keeps it 0.
  for (std::size_t I = 0; I < Count; ++I) Pixels[I] &= 0x00FFFFFFu;
}

}  // namespace launcher::backends::win32
