/*
 * Picks a picture's decoder from its file name alone, never from the bytes. For JPEG, the decoder
 * asks a target object for pixel memory; the target checks the size, allocates and keeps the
 * bitmap, which is moved out once decoding returns.
 */
#include "pictures/picture_file.h"

#include <string>
#include <utility>

#include "pictures/bmp_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_limits.h"

namespace launcher::pictures {

namespace {

// A bitmap of the size the decoder found, made once the size passes the limits. The decoder
// writes every pixel, so they are not filled first.
class TBitmapTarget final : public platform::TPictureTarget {
 public:
  std::span<std::uint32_t> PixelsFor(std::uint32_t Width, std::uint32_t Height) override {
    CheckPictureSize(Width, Height);
    FBitmap = TBitmap::Unfilled(Width, Height);
    // With no pixels there is no first row to point to, so the decoder gets an empty span.
    if (FBitmap.Empty()) return {};
    return {FBitmap.Row(0), static_cast<std::size_t>(FBitmap.Width() * FBitmap.Height())};
  }

  TBitmap Take() { return std::move(FBitmap); }

 private:
  TBitmap FBitmap;
};

}  // namespace

bool IsJpegFileName(std::string_view FileName) {
  const std::size_t Folder = FileName.find_last_of("\\/");
  // The folder goes first, so that a dot in its name is not taken for the extension: "a.jpg/b" has
  // none.
  if (Folder != std::string_view::npos) FileName.remove_prefix(Folder + 1);
  const std::size_t Dot = FileName.rfind('.');
  if (Dot == std::string_view::npos) return false;
  const std::string_view Extension = FileName.substr(Dot);
  constexpr std::string_view Jpeg = ".JPG";
  if (Extension.size() != Jpeg.size()) return false;
  for (std::size_t I = 0; I < Jpeg.size(); ++I) {
    char Letter = Extension[I];
    if (Letter >= 'a' && Letter <= 'z') Letter = static_cast<char>(Letter - 'a' + 'A');
    if (Letter != Jpeg[I]) return false;
  }
  return true;
}

TBitmap ReadJpeg(platform::TJpegDecoder& Decoder, std::span<const std::uint8_t> Data) {
  TBitmapTarget Target;
  try {
    Decoder.Decode(Data, Target);
  } catch (const platform::EJpegError& Fault) {
    throw EInvalidPicture(std::string("JPEG error: ") + Fault.what());
  }
  return Target.Take();
}

TBitmap ReadPicture(std::string_view FileName, std::span<const std::uint8_t> Data,
                    platform::TJpegDecoder& Jpeg) {
  return IsJpegFileName(FileName) ? ReadJpeg(Jpeg, Data) : ReadBmp(Data);
}

}  // namespace launcher::pictures
