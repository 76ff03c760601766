// The mount table (/proc/self/mountinfo) as the Linux desktop reads it for its drive letters:
// every mount read is written back in the kernel's form, escapes included, and must read back
// the same; then the drive table is made from the mounts and a path on the last one is put in
// its Windows form.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backends/linux/linux_drives.h"
#include "backends/linux/mount_table.h"

#include "fuzz_temp_file.h"

namespace {

using namespace launcher::backends;
using linux_system::TMount;

// A field as the kernel writes it: space, tab, newline and the backslash as octal escapes.
std::string Escaped(std::string_view Text) {
  std::string Result;
  for (const char C : Text) {
    if (C == ' ' || C == '\t' || C == '\n' || C == '\\') {
      char Escape[5];
      std::snprintf(Escape, sizeof Escape, "\\%03o", static_cast<unsigned char>(C));
      Result += Escape;
    } else {
      Result += C;
    }
  }
  return Result;
}

std::string LineOf(const TMount& Mount) {
  std::string Line = std::to_string(Mount.MountId) + " " + std::to_string(Mount.ParentId) + " " +
                     std::to_string(Mount.Major) + ":" + std::to_string(Mount.Minor) + " " +
                     Escaped(Mount.Root) + " " + Escaped(Mount.MountPoint.string()) + " " +
                     Escaped(Mount.Options) + " - " + Escaped(Mount.FileSystemType) + " " +
                     Escaped(Mount.Source);
  if (!Mount.SuperOptions.empty()) Line += " " + Escaped(Mount.SuperOptions);
  return Line + "\n";
}

bool Same(const TMount& A, const TMount& B) {
  return A.MountId == B.MountId && A.ParentId == B.ParentId && A.Major == B.Major &&
         A.Minor == B.Minor && A.Root == B.Root && A.MountPoint.string() == B.MountPoint.string() &&
         A.Options == B.Options && A.FileSystemType == B.FileSystemType && A.Source == B.Source &&
         A.SuperOptions == B.SuperOptions;
}

// A sysfs with no device at all, so that the run does not depend on this machine's devices.
const std::filesystem::path& EmptySysfs() {
  static const std::filesystem::path Path = MakeFuzzTempFile("fuzz-mounts", "sys");
  return Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const std::vector<TMount> Mounts = linux_system::ParseMountInfo(Text);
  for (const TMount& Mount : Mounts) {
    if (Mount.Root.empty() || Mount.Root.front() != '/' || !Mount.MountPoint.is_absolute()) {
      std::abort();
    }
    const std::vector<TMount> Again = linux_system::ParseMountInfo(LineOf(Mount));
    if (Again.size() != 1 || !Same(Again.front(), Mount)) std::abort();
  }

  const std::filesystem::path Exe =
      Mounts.empty() ? std::filesystem::path("/Launcher") : Mounts.back().MountPoint / "Launcher";
  const posix::TDriveTable Drives = linux_system::BuildDriveTable(Mounts, Exe, EmptySysfs());
  const posix::TDrive* System = Drives.Find('C');
  if (System == nullptr || System->HostRoot != "/") std::abort();
  // Every other drive is the folder of a mount.
  for (const posix::TDrive& Drive : Drives.Drives()) {
    if (Drive.Letter == 'C') continue;
    bool Mounted = false;
    for (const TMount& Mount : Mounts) {
      Mounted = Mounted || Mount.MountPoint.lexically_normal() == Drive.HostRoot;
    }
    if (!Mounted) std::abort();
  }
  if (const auto Windows = linux_system::HostToWindowsPath(Drives, Exe)) {
    if (Windows->size() < 3 || Drives.Find((*Windows)[0]) == nullptr ||
        Windows->compare(1, 2, ":\\") != 0) {
      std::abort();
    }
  }
  return 0;
}
