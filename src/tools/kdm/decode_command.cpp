#include "tools/kdm/decode_command.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "pictures/picture_file.h"
#include "pictures/png_writer.h"
#include "platform/posix/posix_file_system.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// A file that cannot be read or written, or a picture that cannot be decoded.
class EDecodeFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// The whole file, with the launcher's limit on files read whole.
std::vector<std::uint8_t> ReadHostFile(const std::string& Path) {
  std::error_code Error;
  if (!fs::is_regular_file(Path, Error)) throw EDecodeFailed("Cannot open file " + Quoted(Path));
  const std::uintmax_t Size = fs::file_size(Path, Error);
  if (Error) throw EDecodeFailed("Cannot open file " + Quoted(Path));
  if (Size > platform::posix::TPosixFileSystem::MaxFileSize)
    throw EDecodeFailed("File too large: " + Quoted(Path));
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw EDecodeFailed("Cannot open file " + Quoted(Path));
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(Size));
  In.read(reinterpret_cast<char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (In.gcount() != static_cast<std::streamsize>(Bytes.size()))
    throw EDecodeFailed("Cannot read file " + Quoted(Path));
  return Bytes;
}

void WriteHostFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()),
            static_cast<std::streamsize>(Bytes.size()));
  Out.close();
  if (!Out) throw EDecodeFailed("Cannot write file " + Quoted(Path));
}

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
    try {
      Bitmap = pictures::ReadPicture(FPicture, Bytes);
    } catch (const std::runtime_error& Fault) {
      // EInvalidPicture and EPictureTooLarge: the decoder's own words.
      throw EDecodeFailed(FPicture + ": " + Fault.what());
    }
    WriteHostFile(FOutput, pictures::EncodePng(Bitmap));
    Out << FPicture << ": " << Bitmap.Width() << " x " << Bitmap.Height() << " pixels, read as "
        << (pictures::IsJpegFileName(FPicture) ? "JPEG" : "BMP") << '\n';
  } catch (const std::exception& Fault) {
    Err << "kdm decode: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
