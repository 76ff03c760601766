#include "backends/linux/linux_drives.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "backends/linux/host_text_file.h"
#include "platform/named_mutex.h"  // ESystemError
#include "support/cp1252.h"

namespace launcher::backends::linux_system {

namespace {

namespace fs = std::filesystem;

// The letters after C:, in the order they are given out.
constexpr std::string_view ExtraLetters = "DEFGHIJKLMNOPQRSTUVWXYZAB";

// The major number of SCSI CD-ROM devices (/dev/sr*).
constexpr std::uint32_t CdRomMajor = 11;

bool OneOf(std::string_view Type, std::initializer_list<std::string_view> Types) {
  for (const std::string_view Candidate : Types) {
    if (Type == Candidate) return true;
  }
  return false;
}

bool IsNetworkFileSystem(std::string_view Type) {
  return OneOf(Type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs", "ceph",
                      "glusterfs", "lustre", "virtiofs", "vboxsf", "fuse.sshfs", "fuse.rclone",
                      "fuse.s3fs", "fuse.glusterfs", "fuse.davfs", "fuse.vmhgfs-fuse"});
}

// FUSE mounters made for disc images: what they show is a disc, as a kernel mount of the image
// (iso9660, through a loop device) is. Mounters of archives in general are not among them.
bool IsDiscImageMount(std::string_view Type) {
  return OneOf(Type, {"fuse.fuseiso", "fuse.fuseiso9660"});
}

bool IsOpticalFileSystem(std::string_view Type) {
  return OneOf(Type, {"iso9660", "udf"}) || IsDiscImageMount(Type);
}

bool OnBlockDevice(const TMount& Mount) { return Mount.Source.starts_with("/dev/"); }

// True when Options, a comma-separated list, holds Option.
bool HasOption(std::string_view Options, std::string_view Option) {
  while (!Options.empty()) {
    const std::size_t Comma = Options.find(',');
    if (Options.substr(0, Comma) == Option) return true;
    if (Comma == std::string_view::npos) break;
    Options.remove_prefix(Comma + 1);
  }
  return false;
}

// A mount of one folder of a file system rather than the whole of it; a btrfs subvolume,
// which is mounted in the same way, is a whole file system of its own.
bool IsPartOfFileSystem(const TMount& Mount) {
  if (Mount.Root == "/") return false;
  return !(Mount.FileSystemType == "btrfs" &&
           HasOption(Mount.SuperOptions, "subvol=" + Mount.Root));
}

bool IsRealMount(const TMount& Mount) {
  if (IsNetworkFileSystem(Mount.FileSystemType)) return true;
  // A disc image's FUSE mount has its mounter's name for a source, no device.
  const bool Disk = OnBlockDevice(Mount) || IsDiscImageMount(Mount.FileSystemType);
  return Disk && !OneOf(Mount.FileSystemType, {"squashfs", "erofs"}) && !IsPartOfFileSystem(Mount);
}

bool ReadsOne(const fs::path& File) {
  const auto Text = ReadHostText(File);
  return Text && !Text->empty() && Text->front() == '1';
}

// Whether sysfs calls the mount's block device removable. A partition has no flag of its own:
// its disk, the folder above it in sysfs, has it. File systems that report no device of their
// own (btrfs, fuseblk) are found by the name of their source device.
bool IsRemovable(const TMount& Mount, const fs::path& SysfsRoot) {
  std::error_code Error;
  fs::path Device;
  if (Mount.Major != 0) {
    Device = SysfsRoot / "dev" / "block" /
             (std::to_string(Mount.Major) + ":" + std::to_string(Mount.Minor));
  }
  if (Device.empty() || !fs::exists(Device, Error)) {
    const std::string Name = fs::path(Mount.Source).filename().string();
    if (!OnBlockDevice(Mount) || Name.empty() || Name == "." || Name == "..") return false;
    Device = SysfsRoot / "class" / "block" / Name;
  }
  // "<device>/../removable" goes through the device's link: the kernel resolves the link first.
  return ReadsOne(Device / "removable") || ReadsOne(Device / ".." / "removable");
}

platform::TDriveKind KindOf(const TMount& Mount, const fs::path& SysfsRoot) {
  const std::string& Type = Mount.FileSystemType;
  if (IsOpticalFileSystem(Type) || (Mount.Major == CdRomMajor && OnBlockDevice(Mount))) {
    return platform::TDriveKind::CdRom;
  }
  if (IsNetworkFileSystem(Type)) return platform::TDriveKind::Remote;
  if (OneOf(Type, {"tmpfs", "ramfs"})) return platform::TDriveKind::RamDisk;
  if (OnBlockDevice(Mount) && IsRemovable(Mount, SysfsRoot)) return platform::TDriveKind::Removable;
  return platform::TDriveKind::Fixed;
}

// The names of an absolute path below "/", "." and ".." resolved.
std::vector<std::string> NamesOf(const fs::path& Path) {
  std::vector<std::string> Names;
  for (const fs::path& Part : Path.lexically_normal().relative_path()) {
    if (!Part.empty()) Names.push_back(Part.string());
  }
  return Names;
}

// The Windows path of the names below the root of a drive: "D:\a\b"; nothing when a name
// cannot be held in a Windows path.
std::optional<std::string> OnDrive(char Letter, const std::vector<std::string>& Names) {
  std::string Result{Letter, ':', '\\'};
  for (std::size_t I = 0; I < Names.size(); ++I) {
    const std::string& Name = Names[I];
    if (Name.find_first_of("\\:") != std::string::npos) return std::nullopt;
    std::string WindowsName = support::Utf8ToCp1252(Name);
    if (support::Cp1252ToUtf8(WindowsName) != Name) return std::nullopt;
    if (I > 0) Result += '\\';
    Result += WindowsName;
  }
  return Result;
}

// True when Path is Folder or lies below it, name by name.
bool IsWithin(const std::vector<std::string>& Path, const std::vector<std::string>& Folder) {
  return Folder.size() <= Path.size() && std::equal(Folder.begin(), Folder.end(), Path.begin());
}

// Which mounts can be seen: a mount is hidden when another is mounted on the same folder on
// top of it (the kernel lists the upper one as its child), and so is everything below a
// hidden mount.
class TVisibility {
 public:
  explicit TVisibility(const std::vector<TMount>& Mounts) : FMounts(Mounts) {
    for (std::size_t I = 0; I < Mounts.size(); ++I) FById.emplace(Mounts[I].MountId, I);
  }

  bool Visible(std::size_t Index, std::size_t Depth = 0) const {
    return !Covered(Index) && ReachesRoot(Index, Depth);
  }

 private:
  bool Covered(std::size_t Index) const {
    const TMount& Mount = FMounts[Index];
    for (const TMount& Other : FMounts) {
      if (&Other != &Mount && Other.ParentId == Mount.MountId &&
          Other.MountPoint == Mount.MountPoint) {
        return true;
      }
    }
    return false;
  }

  bool ReachesRoot(std::size_t Index, std::size_t Depth) const {
    // A table whose parents run in a circle is not one the kernel writes; it ends here.
    if (Depth > FMounts.size()) return false;
    const TMount& Mount = FMounts[Index];
    const auto Parent = FById.find(Mount.ParentId);
    // The root's parent lies outside this process's view.
    if (Parent == FById.end() || Parent->second == Index) return true;
    // Mounted on top of its parent: the parent's being covered is this mount's doing.
    if (FMounts[Parent->second].MountPoint == Mount.MountPoint) {
      return ReachesRoot(Parent->second, Depth + 1);
    }
    return Visible(Parent->second, Depth + 1);
  }

  const std::vector<TMount>& FMounts;
  std::map<int, std::size_t> FById;
};

}  // namespace

posix::TDriveTable BuildDriveTable(const std::vector<TMount>& Mounts, const fs::path& ExeHostPath,
                                   const fs::path& SysfsRoot) {
  posix::TDriveTable Drives;
  Drives.Add('C', "/", platform::TDriveKind::Fixed);

  const TVisibility Visibility(Mounts);
  std::vector<bool> Visible(Mounts.size());
  for (std::size_t I = 0; I < Mounts.size(); ++I) Visible[I] = Visibility.Visible(I);

  // The mount that holds the executable: the visible one whose folder holds it most closely.
  std::optional<std::size_t> ExeMount;
  if (ExeHostPath.is_absolute()) {
    const auto ExeNames = NamesOf(ExeHostPath);
    std::size_t Longest = 0;
    for (std::size_t I = 0; I < Mounts.size(); ++I) {
      const auto Names = NamesOf(Mounts[I].MountPoint);
      if (Visible[I] && IsWithin(ExeNames, Names) && (!ExeMount || Names.size() >= Longest)) {
        ExeMount = I;
        Longest = Names.size();
      }
    }
  }

  // A file system seen a second time (bound elsewhere, mounted twice) already has its letter.
  using TView = std::tuple<std::uint32_t, std::uint32_t, std::string>;
  std::set<TView> Seen;
  std::vector<std::size_t> Chosen;
  for (std::size_t I = 0; I < Mounts.size(); ++I) {
    const TMount& Mount = Mounts[I];
    const TView View{Mount.Major, Mount.Minor, Mount.Root};
    if (!Visible[I]) continue;
    if (NamesOf(Mount.MountPoint).empty()) {
      Seen.insert(View);
      continue;
    }
    const bool HoldsExe = ExeMount == I;
    if (!HoldsExe && (!IsRealMount(Mount) || Seen.count(View) != 0)) continue;
    Seen.insert(View);
    Chosen.push_back(I);
  }

  // Out of letters: the executable's drive keeps one, in place of the last other drive.
  if (Chosen.size() > ExtraLetters.size()) {
    const bool ExeLate = ExeMount && std::find(Chosen.begin(), Chosen.begin() + ExtraLetters.size(),
                                               *ExeMount) == Chosen.begin() + ExtraLetters.size();
    Chosen.resize(ExtraLetters.size());
    if (ExeLate) Chosen.back() = *ExeMount;
  }
  for (std::size_t N = 0; N < Chosen.size(); ++N) {
    const TMount& Mount = Mounts[Chosen[N]];
    Drives.Add(ExtraLetters[N], Mount.MountPoint.lexically_normal(), KindOf(Mount, SysfsRoot));
  }
  return Drives;
}

char AddDiscFolderDrive(posix::TDriveTable& Drives, const fs::path& Folder) {
  for (const char Letter : ExtraLetters) {
    if (Drives.Find(Letter) != nullptr) continue;
    Drives.Add(Letter, Folder.lexically_normal(), platform::TDriveKind::CdRom);
    return Letter;
  }
  throw platform::ESystemError("No drive letter is free for the disc folder " + Folder.string());
}

std::optional<std::string> HostToWindowsPath(const posix::TDriveTable& Drives,
                                             const fs::path& HostPath) {
  if (!HostPath.is_absolute()) return std::nullopt;
  const auto Names = NamesOf(HostPath);
  const posix::TDrive* Best = nullptr;
  std::size_t BestDepth = 0;
  for (const posix::TDrive& Drive : Drives.Drives()) {
    if (!Drive.HostRoot.is_absolute()) continue;
    const auto RootNames = NamesOf(Drive.HostRoot);
    if (IsWithin(Names, RootNames) && (Best == nullptr || RootNames.size() > BestDepth)) {
      Best = Drives.Find(Drive.Letter);
      BestDepth = RootNames.size();
    }
  }
  if (Best == nullptr) return std::nullopt;

  return OnDrive(Best->Letter,
                 {Names.begin() + static_cast<std::ptrdiff_t>(BestDepth), Names.end()});
}

std::optional<std::string> WindowsPathOnDrive(char Letter, const fs::path& RelativePath) {
  if (RelativePath.empty() || RelativePath.has_root_path()) return std::nullopt;
  const fs::path Normal = RelativePath.lexically_normal();
  std::vector<std::string> Names;
  for (const fs::path& Part : Normal) {
    if (Part == "..") return std::nullopt;
    if (!Part.empty() && Part != ".") Names.push_back(Part.string());
  }
  return OnDrive(Letter, Names);
}

}  // namespace launcher::backends::linux_system
