#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::backends::win32 {

// The Windows file system as it is: the core's paths are Windows paths (Windows-1252, the
// ANSI code page of the discs) and go to the A functions unchanged. A path holding a NUL names
// nothing, since the system would read it only up to the NUL.
class TWin32FileSystem final : public platform::TFileSystem {
 public:
  // ReadFile refuses larger files, as the other platforms do: a script only reads small text
  // and picture files, and a mistaken path to a disc image must not exhaust memory.
  static constexpr std::int64_t MaxFileSize = std::int64_t{256} * 1024 * 1024;

  // CdRomDrive: a drive letter that counts as a CD-ROM drive whatever the system says of it
  // while it shows a folder (a disc folder tried as an inserted disc); none: every drive is
  // what the system says.
  explicit TWin32FileSystem(std::optional<char> CdRomDrive = std::nullopt)
      : FCdRomDrive(CdRomDrive) {}

  // Every entry the system returns, in its order, without "." and "..". A name matches by its
  // long or its short (8.3) form, as on every Windows search.
  std::vector<platform::TFileEntry> Find(const std::string& Pattern) override;

  bool FileExists(const std::string& Path) const override;
  // Throws EFileError `Cannot open file "<Path>"` for a file that is missing, a folder, a
  // device or a pipe, or that cannot be opened for reading; `Cannot read file "<Path>"` when
  // reading fails; `File too large: "<Path>"` above MaxFileSize.
  std::string ReadFile(const std::string& Path) override;
  // Opens as ReadFile does (others may read, not write), without a size limit.
  std::unique_ptr<platform::TInputFile> OpenRead(const std::string& Path) override;

  // The volume's serial number and the folder's file index.
  std::optional<platform::TFolderKey> FolderKey(const std::string& Path) const override;
  std::optional<platform::TFileStamp> FileStamp(const std::string& Path) const override;
  // Listed by Find and keyed by FolderKey, a path at a time.
  std::unique_ptr<platform::TFolderListing> OpenFolder(const std::string& Path) override;

  platform::TDriveKind DriveKind(char Letter) const override;
  // The process's error mode with SEM_FAILCRITICALERRORS added; the whole mode before it is
  // returned and restored.
  std::uint32_t SilenceDriveErrors() override;
  void RestoreDriveErrors(std::uint32_t Previous) override;

  std::string CurrentDirectory() const override;
  bool SetCurrentDirectory(const std::string& Path) override;

 private:
  std::optional<char> FCdRomDrive;  // upper case
};

}  // namespace launcher::backends::win32
