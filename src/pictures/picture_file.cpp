/*
 * Picks the JPEG or the BMP reader from the file name alone, without looking at the bytes, and
 * hands the data on unchanged.
 */
#include "pictures/picture_file.h"

#include "pictures/bmp_reader.h"
#include "pictures/jpeg_reader.h"

namespace launcher::pictures {

bool IsJpegFileName(std::string_view FileName) {
  const std::size_t Folder = FileName.find_last_of("\\/");
  if (Folder != std::string_view::npos) FileName.remove_prefix(Folder + 1);
  const std::size_t Dot = FileName.rfind('.');
  if (Dot == std::string_view::npos) return false;
  // The last dot counts and stays in the extension: "A.BMP.jpg" gives ".jpg" and passes,
  // "A.jpg.BMP" gives ".BMP" and does not.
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

TBitmap ReadPicture(std::string_view FileName, std::span<const std::uint8_t> Data) {
  return IsJpegFileName(FileName) ? ReadJpeg(Data) : ReadBmp(Data);
}

}  // namespace launcher::pictures
