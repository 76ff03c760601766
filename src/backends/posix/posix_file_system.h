#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/posix/drive_table.h"
#include "backends/posix/windows_path.h"
#include "platform/file_system.h"

namespace launcher::backends::posix {

// Windows-form paths on host folders: each drive letter of the table maps to a host folder,
// and the names below it are found without regard to ASCII case, since discs are authored on
// Windows and may be mounted here with another case.
//
// Paths are resolved on their Windows form first ("." and ".." included, never above the drive
// root) and only then mapped onto the host, one name at a time, so no path can leave a drive's
// host folder by its own names. Symbolic links inside that folder are followed wherever they
// point: they are part of what the drive holds.
//
// Names are Windows-1252 in the core and UTF-8 on the host; they are converted here.
class TPosixFileSystem : public platform::TFileSystem {
 public:
  // ReadFile refuses larger files: a script only ever reads small text and picture files, and
  // a mistaken path to a disc image must not exhaust memory.
  static constexpr std::uintmax_t MaxFileSize = std::uintmax_t{256} * 1024 * 1024;

  // InitialDirectory is an absolute Windows path ("D:\", "D:\setup"); empty means the root of
  // the first drive in letter order. Throws std::invalid_argument when it is not an absolute
  // path on a drive of the table, or when it is empty and the table has no drive.
  explicit TPosixFileSystem(TDriveTable Drives, const std::string& InitialDirectory = {});

  // The matching entries sorted by their Windows-1252 names, byte by byte. A real file system
  // lists in an order of its own; sorting makes headless runs the same on every machine.
  // Host names that Windows-1252 cannot hold are left out, since no path could name them.
  // A pattern without wildcards finds at most the one entry that a path of that name maps to.
  // Empty for a pattern ending in a separator (as on Windows), an unknown drive, a UNC path,
  // and a folder that is missing or unreadable.
  std::vector<platform::TFileEntry> Find(const std::string& Pattern) override;

  // Lists as Find does; the host folder stays open while the listing lives (on POSIX systems),
  // so its subfolders open relative to it and the listing tells the kinds of most entries.
  std::unique_ptr<platform::TFolderListing> OpenFolder(const std::string& Path) override;

  // Throws EFileError `Cannot open file "<Path>"` for a file that is missing, not a regular
  // file or unreadable, `Cannot read file "<Path>"` when reading fails part-way, and
  // `File too large: "<Path>"` above MaxFileSize.
  std::string ReadFile(const std::string& Path) override;
  // A regular file, the link followed.
  bool FileExists(const std::string& Path) const override;
  // Throws EFileError `Cannot open file "<Path>"` as ReadFile does (no size limit: the file is
  // read in parts). The file's reads and seeks throw EFileError naming Path.
  std::unique_ptr<platform::TInputFile> OpenRead(const std::string& Path) override;

  // The host folder's device and inode, the link followed. Two drives whose host folders nest
  // share a volume: a drive is whatever its host folder holds.
  std::optional<platform::TFolderKey> FolderKey(const std::string& Path) const override;
  std::optional<platform::TFileStamp> FileStamp(const std::string& Path) const override;

  // The kind the table gives the drive. There are no system dialogs for empty drives here, so
  // the error setting is only kept (Silenced tells it).
  platform::TDriveKind DriveKind(char Letter) const override;
  std::uint32_t SilenceDriveErrors() override;
  void RestoreDriveErrors(std::uint32_t Previous) override;
  bool Silenced() const { return FDriveErrorsSilenced != 0; }

  // Normalised: "D:\" for a drive root, else "D:\a\b" without a trailing backslash. The names
  // keep the case they were set with.
  std::string CurrentDirectory() const override;
  bool SetCurrentDirectory(const std::string& Path) override;

  // The host path a Windows path names. Each existing name is matched as written, else without
  // regard to ASCII case (the lowest such name, byte by byte, when several match); from the
  // first name that does not exist on, the rest is taken as written, so the result also names
  // a file still to be created. Nothing for a UNC path, an unknown drive or a malformed path.
  std::optional<std::filesystem::path> ToHostPath(const std::string& WindowsPath) const;

  // The normalised absolute Windows form of a possibly relative path (see CurrentDirectory).
  // Lexical only: the drive need not exist. Empty when Path names no path at all (empty text,
  // UNC, malformed).
  std::string FullWindowsPath(const std::string& Path) const;

  const TDriveTable& Drives() const { return FDrives; }

 private:
  std::optional<TWindowsPath> Resolve(const std::string& Path) const;
  std::optional<std::filesystem::path> MapToHost(const TWindowsPath& Path) const;

  TDriveTable FDrives;
  TWindowsPath FCurrent;
  std::uint32_t FDriveErrorsSilenced = 0;
};

}  // namespace launcher::backends::posix
