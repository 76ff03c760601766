#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/linux/mount_table.h"
#include "backends/posix/drive_table.h"

namespace launcher::backends::linux_system {

// The drive letters of the Linux desktop, made from the mount table:
// - C: is "/", a fixed drive whatever holds it (the system's own drive).
// - Every other real mount gets the next letter, D: to Z: and then A: and B:, in mount order:
//   a file system on a block device ("/dev/..."), a network file system, or a disc image that
//   a FUSE mounter of images shows (fuseiso, fuseiso9660). Left out are the virtual file
//   systems (proc, sysfs, tmpfs, cgroup ...), squashfs and erofs images (snaps, live systems),
//   mounts hidden by a later mount on top of them, a bind mount of part of a file system (its
//   root is not "/", except for a btrfs subvolume), and a second view of a file system that
//   already has a letter.
// - The mount that holds the executable always gets a letter, whatever it is.
// - Kinds: iso9660 and udf, a disc image's FUSE mount, and any file system on a SCSI CD-ROM
//   device, are CD-ROM drives; network file systems remote; tmpfs and ramfs RAM disks; a block
//   device that sysfs calls removable (the partition's disk for a partition) removable; the
//   rest fixed.
// SysfsRoot is where sysfs is mounted.
posix::TDriveTable BuildDriveTable(const std::vector<TMount>& Mounts,
                                   const std::filesystem::path& ExeHostPath,
                                   const std::filesystem::path& SysfsRoot = "/sys");

// Adds a folder tried as an inserted disc: a CD-ROM drive rooted at Folder (an absolute path),
// with the first letter that the table leaves free in the order above (D: to Z:, then A: and B:).
// Returns its letter. Throws platform::ESystemError when every one of them is taken.
char AddDiscFolderDrive(posix::TDriveTable& Drives, const std::filesystem::path& Folder);

// The Windows form of an absolute host path on the drive whose host folder holds it most
// closely (component by component): "D:\menu.kdm" for /media/disc/menu.kdm when D: is
// /media/disc. Nothing when no drive holds it, or when a name cannot be held in a Windows path:
// a character Windows-1252 lacks, a backslash or a colon.
std::optional<std::string> HostToWindowsPath(const posix::TDriveTable& Drives,
                                             const std::filesystem::path& HostPath);

// The Windows form of a path relative to the root of drive Letter: "D:\sub\menu.kdm" for
// sub/menu.kdm ("." names dropped). Nothing for an empty or absolute path, one that leaves the
// drive's root (".."), or a name that cannot be held in a Windows path (as above).
std::optional<std::string> WindowsPathOnDrive(char Letter,
                                              const std::filesystem::path& RelativePath);

}  // namespace launcher::backends::linux_system
