#include "tools/kdm/image_writer.h"

namespace launcher::tools {

// This build has no libisofs to write images with.
TDiscImageOutcome MakeDiscImage(const std::filesystem::path&, const std::filesystem::path&,
                                const TDiscImageOptions&) {
  TDiscImageOutcome Outcome;
  Outcome.Error =
      "Disc images are made by the Linux kdm only (this kdm was built without libisofs); "
      "copy the folder to Linux and run kdm image there";
  return Outcome;
}

}  // namespace launcher::tools
