#include "mounted_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

#include "backends/linux/mount_table.h"
#include "wait_until.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;
using backends::linux_system::ReadMountTable;

constexpr const char* FuseDevice = "/dev/fuse";
constexpr const char* FuseisoProgram = "/usr/bin/fuseiso";
constexpr const char* FusermountProgram = "/usr/bin/fusermount";
constexpr const char* FuseisoType = "fuse.fuseiso";

// A launcher that has just ended may hold the mount for a moment while it is reaped.
constexpr std::chrono::seconds BusyTimeout{5};
constexpr std::chrono::seconds CommandTimeout{15};

bool Mounted(const fs::path& MountPoint) {
  for (const auto& Mount : ReadMountTable()) {
    if (Mount.FileSystemType == FuseisoType && Mount.MountPoint == MountPoint) return true;
  }
  return false;
}

// Runs fusermount with Arguments; whether it succeeded.
bool Fusermount(const std::vector<std::string>& Arguments, const fs::path& LogFile) {
  TChildSpec Spec;
  Spec.Program = FusermountProgram;
  Spec.Arguments = Arguments;
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = LogFile;
  TChildProcess Command(Spec);
  return Command.WaitForExit(CommandTimeout) == 0;
}

// Unmounts MountPoint, waiting a little while a program still holds it, and detaches it from
// the tree at last when one goes on holding it.
void Unmount(const fs::path& MountPoint, const fs::path& LogFile) {
  const bool Done = WaitUntil(
      [&] {
        return Fusermount({"-u", MountPoint.string()}, LogFile) || !Mounted(MountPoint);
      },
      BusyTimeout);
  if (!Done) Fusermount({"-u", "-z", MountPoint.string()}, LogFile);
}

// Image mounts in the temporary folder whose mounter has gone, left by a test program that was
// killed: their folders answer "not connected". Such a mount serves no one; it is unmounted.
void RemoveStaleImageMounts(const fs::path& LogFile) {
  const fs::path Temporary = fs::temp_directory_path();
  for (const auto& Mount : ReadMountTable()) {
    if (Mount.FileSystemType != FuseisoType) continue;
    const fs::path Relative = Mount.MountPoint.lexically_relative(Temporary);
    if (Relative.empty() || *Relative.begin() == "..") continue;
    struct stat Status {};
    if (::stat(Mount.MountPoint.c_str(), &Status) != 0 && errno == ENOTCONN)
      Fusermount({"-u", "-z", Mount.MountPoint.string()}, LogFile);
  }
}

}  // namespace

std::optional<std::string> TMountedImage::Unavailable() {
  if (::access(FuseDevice, R_OK | W_OK) != 0)
    return std::string(FuseDevice) + " is missing or not open to this user: no FUSE mounts";
  for (const char* Program : {FuseisoProgram, FusermountProgram}) {
    if (::access(Program, X_OK) != 0)
      return std::string(Program) + " is missing: no disc image can be mounted";
  }
  return std::nullopt;
}

TMountedImage::TMountedImage(const fs::path& Image, fs::path MountPoint, const fs::path& LogFile)
    : FMountPoint(std::move(MountPoint)), FLogFile(LogFile) {
  RemoveStaleImageMounts(FLogFile);
  fs::create_directories(FMountPoint);
  FMountPoint = fs::canonical(FMountPoint);
  TChildSpec Spec;
  Spec.Program = FuseisoProgram;
  // -n: no record of the mount in the home folder; -f: in the foreground, as the test's child.
  // A harness run as root runs programs as other users too (wine's standard user), who must
  // reach the mount as well; FUSE lets only its mounter in otherwise.
  const std::string Options = ::geteuid() == 0 ? "ro,allow_other" : "ro";
  Spec.Arguments = {"-n", fs::absolute(Image).string(), FMountPoint.string(), "-f", "-o", Options};
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = FLogFile;
  FMounter = std::make_unique<TChildProcess>(Spec);
  if (!WaitUntil([&] { return Mounted(FMountPoint) || !FMounter->Running(); }) ||
      !Mounted(FMountPoint)) {
    FMounter.reset();
    throw std::runtime_error("fuseiso did not mount " + Image.string() + " at " +
                             FMountPoint.string() + ", see " + FLogFile.string());
  }
}

TMountedImage::~TMountedImage() {
  Unmount(FMountPoint, FLogFile);
  // Unmounted, fuseiso ends by itself; the object ends it otherwise.
  FMounter->WaitForExit(CommandTimeout);
}

}  // namespace launcher::end_to_end
