#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "child_process.h"

namespace launcher::end_to_end {

// A disc image mounted read-only through FUSE with fuseiso, as a desktop shows a disc that a
// person inserts: the mount table calls it fuse.fuseiso. fuseiso runs in the foreground as the
// test's child, so the mount goes with the object, and with the test program when that is
// killed (its mounter then dies with it, and the next object's sweep unmounts what it left).
class TMountedImage {
 public:
  // Why no image can be mounted on this machine (no FUSE device that this user may open, or no
  // fuseiso or fusermount), or nothing.
  static std::optional<std::string> Unavailable();

  // Mounts Image at MountPoint, made when missing, and waits until the mount table shows it;
  // fuseiso's messages go to LogFile. Throws when the mount does not come up.
  TMountedImage(const std::filesystem::path& Image, std::filesystem::path MountPoint,
                const std::filesystem::path& LogFile);
  // Unmounts: every program that still uses the mount must have ended; one that has not is
  // left with a mount detached from the tree.
  ~TMountedImage();

  TMountedImage(const TMountedImage&) = delete;
  TMountedImage& operator=(const TMountedImage&) = delete;

  const std::filesystem::path& MountPoint() const { return FMountPoint; }

 private:
  std::filesystem::path FMountPoint;
  std::filesystem::path FLogFile;
  std::unique_ptr<TChildProcess> FMounter;
};

}  // namespace launcher::end_to_end
