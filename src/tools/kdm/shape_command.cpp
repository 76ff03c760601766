#include "tools/kdm/shape_command.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/headless_jpeg_decoder.h"
#include "backends/posix/posix_file_system.h"
#include "pictures/picture_file.h"
#include "shapes/region_data.h"
#include "shapes/region_payload.h"
#include "tools/kdm/host_files.h"

namespace launcher::tools {

namespace {

// A file that cannot be read or written, a mask that cannot be decoded, or a shape too large
// for a record.
class EShapeFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rectangle count of the largest record the launcher reads: a shape file is read whole,
// within the limit of files read whole (the record's own length field holds more).
constexpr std::size_t RecordOverhead = 5;
constexpr std::size_t MaxRecordRects =
    (static_cast<std::size_t>(backends::posix::TPosixFileSystem::MaxFileSize) - RecordOverhead -
     shapes::RegionHeaderSize) /
    shapes::RegionRectSize;

}  // namespace

TShapeCommand::TShapeCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand(
      "shape", "Make a window shape (a region record for LOADSHAPE) from a mask picture");
  FCommand
      ->add_option("MASK", FMask,
                   "The mask: its pure-white pixels are the window's shape; JPEG when its name "
                   "ends in .jpg (any case), else a Windows bitmap")
      ->required();
  FCommand->add_option("OUT", FOutput, "The region record to write")->required();
}

int TShapeCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  try {
    const std::vector<std::uint8_t> Bytes = ReadHostFile(FMask);
    pictures::TBitmap Mask;
    try {
      backends::headless::THeadlessJpegDecoder Jpeg;
      Mask = pictures::ReadPicture(FMask, Bytes, Jpeg);
    } catch (const std::runtime_error& Fault) {
      // EInvalidPicture and EPictureTooLarge: the decoder's own words.
      throw EShapeFailed(FMask + ": " + Fault.what());
    }
    shapes::TRegionData Region;
    std::size_t Count = 0;
    {
      const std::vector<pictures::TRect> Rects = shapes::MaskRegionRects(Mask);
      Count = Rects.size();
      if (Count > MaxRecordRects) {
        throw EShapeFailed(FMask + ": the shape needs " + std::to_string(Count) +
                           " rectangles, more than the launcher reads in one shape (" +
                           std::to_string(MaxRecordRects) + ")");
      }
      const std::vector<std::uint8_t> Payload = shapes::MakeRegionPayload(Rects);
      Region.SetSize(static_cast<std::int32_t>(Payload.size()));
      std::copy(Payload.begin(), Payload.end(), Region.Payload().begin());
    }
    WriteHostFile(FOutput, Region.SaveToStream());
    Out << FOutput << ": " << Count << (Count == 1 ? " rectangle" : " rectangles") << " from a "
        << Mask.Width() << " x " << Mask.Height() << " mask\n";
    // A valid record, but a window with this shape shows nothing at all.
    if (Count == 0) Err << "kdm shape: warning: " << FMask << " has no pure-white pixel\n";
  } catch (const std::exception& Fault) {
    Err << "kdm shape: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
