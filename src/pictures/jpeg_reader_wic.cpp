// The Windows build's JPEG decoder: the Windows Imaging Component, which every Windows (and
// wine) has, in place of libjpeg-turbo. It gives the same pixel layout as the libjpeg reader.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <string>

#include "pictures/jpeg_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_limits.h"

namespace launcher::pictures {

namespace {

// A COM interface pointer released when it goes out of scope.
template <typename TInterface>
class TComPointer {
 public:
  TComPointer() = default;
  TComPointer(const TComPointer&) = delete;
  TComPointer& operator=(const TComPointer&) = delete;
  ~TComPointer() {
    if (FPointer != nullptr) FPointer->Release();
  }
  TInterface** Receive() { return &FPointer; }
  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }

 private:
  TInterface* FPointer = nullptr;
};

// COM for this thread while a picture is decoded; a thread that has COM already keeps it.
class TComScope {
 public:
  TComScope() : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  ~TComScope() {
    if (SUCCEEDED(FResult)) CoUninitialize();
  }

 private:
  HRESULT FResult;
};

[[noreturn]] void Fail(const char* Step, HRESULT Result) {
  char Code[16];
  wsprintfA(Code, "%08lX", static_cast<unsigned long>(Result));
  throw EInvalidPicture(std::string("JPEG error: ") + Step + " (0x" + Code + ")");
}

void Check(HRESULT Result, const char* Step) {
  if (FAILED(Result)) Fail(Step, Result);
}

}  // namespace

TBitmap ReadJpeg(std::span<const std::uint8_t> Data) {
  if (Data.size() > MAXDWORD) throw EInvalidPicture("JPEG error: the file is too large");
  TComScope Com;
  TComPointer<IWICImagingFactory> Factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(Factory.Receive())),
        "no imaging component");
  TComPointer<IWICStream> Stream;
  Check(Factory->CreateStream(Stream.Receive()), "no stream");
  // The stream only reads the bytes; WIC's interface takes them as writable.
  Check(Stream->InitializeFromMemory(const_cast<BYTE*>(Data.data()),
                                     static_cast<DWORD>(Data.size())),
        "no stream");
  // The JPEG decoder itself, not one chosen by content: a file named as a JPEG picture that
  // holds something else is refused, as libjpeg refuses it.
  TComPointer<IWICBitmapDecoder> Decoder;
  Check(Factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, Decoder.Receive()),
        "no JPEG decoder");
  Check(Decoder->Initialize(Stream.Get(), WICDecodeMetadataCacheOnDemand), "not a JPEG file");
  TComPointer<IWICBitmapFrameDecode> Frame;
  Check(Decoder->GetFrame(0, Frame.Receive()), "no image in the file");
  UINT Width = 0;
  UINT Height = 0;
  Check(Frame->GetSize(&Width, &Height), "no image size");
  // Checked before anything is allocated for the pixels.
  CheckPictureSize(Width, Height);

  TComPointer<IWICFormatConverter> Converter;
  Check(Factory->CreateFormatConverter(Converter.Receive()), "no colour converter");
  Check(Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        "colours that cannot be turned into RGB");
  TBitmap Bitmap(Width, Height);
  if (Width == 0 || Height == 0) return Bitmap;
  const UINT Stride = Width * 4;
  Check(Converter->CopyPixels(nullptr, Stride, Stride * Height,
                              reinterpret_cast<BYTE*>(Bitmap.Row(0))),
        "damaged image data");
  // 32bppBGR is B, G, R and an unused byte, which WIC may fill: the bitmap keeps it 0.
  TPixel* Pixel = Bitmap.Row(0);
  for (std::size_t I = 0; I < std::size_t{Width} * Height; ++I) Pixel[I] &= 0x00FFFFFFu;
  return Bitmap;
}

}  // namespace launcher::pictures
