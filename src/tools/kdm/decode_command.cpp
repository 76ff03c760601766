/*
 * Decodes one picture and saves it again as PNG, so that the launcher's reading of it can be
 * looked at. Execute reads the whole file, decodes it into a bitmap in memory, and only then
 * writes the output, so a picture that fails to decode leaves the output file untouched. Failures
 * end as a message on Err and status 1.
 */
#include "tools/kdm/decode_command.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "backends/headless/headless_jpeg_decoder.h"
#include "pictures/picture_file.h"
#include "pictures/png_writer.h"
#include "tools/kdm/host_files.h"

namespace launcher::tools {

namespace {

// A file that cannot be read or written, or a picture that cannot be decoded.
class EDecodeFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

TDecodeCommand::TDecodeCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand(
      "decode", "Decode a picture as the launcher does and save its pixels as a PNG file");
  FCommand
      ->add_option("PICTURE", FPicture,
                   "The picture: JPEG when its name ends in .jpg (any case), else a Windows "
                   "bitmap")
      ->required();
  FCommand->add_option("OUT", FOutput, "The PNG file to write")->required();
}

int TDecodeCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  try {
    const std::vector<std::uint8_t> Bytes = ReadHostFile(FPicture);
    pictures::TBitmap Bitmap;
    // The inner try covers decoding alone: it puts the picture's path before the decoder's
    // message, while errors from reading and writing files go straight to the outer handler.
    try {
      backends::headless::THeadlessJpegDecoder Jpeg;
      Bitmap = pictures::ReadPicture(FPicture, Bytes, Jpeg);
    } catch (const std::runtime_error& Fault) {
      // EInvalidPicture and EPictureTooLarge: the decoder's own words.
      throw EDecodeFailed(FPicture + ": " + Fault.what());
    }
    WriteHostFile(FOutput, pictures::EncodePng(Bitmap));
    // Printed only after the PNG is written. The kind is told from the file name, not from the
    // file's bytes.
    Out << FPicture << ": " << Bitmap.Width() << " x " << Bitmap.Height() << " pixels, read as "
        << (pictures::IsJpegFileName(FPicture) ? "JPEG" : "BMP") << '\n';
  } catch (const std::exception& Fault) {
    Err << "kdm decode: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
