#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::backends::linux_system {

// One line of a mount table in the form of /proc/<pid>/mountinfo. Paths and texts are as the
// kernel gives them, with its octal escapes (\040 for a space ...) undone.
struct TMount {
  int MountId = 0;
  int ParentId = 0;
  // The device of the file system (st_dev of its files); major 0 for virtual ones.
  std::uint32_t Major = 0;
  std::uint32_t Minor = 0;
  // The folder of the file system that is mounted: "/" for the whole file system, another
  // folder for a bind mount of part of it or a btrfs subvolume.
  std::string Root;
  std::filesystem::path MountPoint;
  std::string Options;
  std::string FileSystemType;  // "ext4", "iso9660", "fuse.sshfs" ...
  std::string Source;          // "/dev/sr0", "server:/export", "proc" ...
  std::string SuperOptions;
};

// The mounts of a mountinfo text, in its order (the order they were mounted in). Lines that
// are not well formed are left out.
std::vector<TMount> ParseMountInfo(std::string_view Text);

// The mounts of this process's mount namespace; empty when the table cannot be read.
std::vector<TMount> ReadMountTable(const std::filesystem::path& File = "/proc/self/mountinfo");

}  // namespace launcher::backends::linux_system
