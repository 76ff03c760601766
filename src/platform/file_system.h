#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::platform {

// A file that cannot be opened or read. Its message names the file.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a drive letter stands for, as the system reports it for the drive's root.
enum class TDriveKind { None, Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

// Tells folders apart whatever path reaches them (a link, a junction, another name): the
// volume and the folder's number on it.
struct TFolderKey {
  std::uint64_t Volume = 0;
  std::uint64_t Id = 0;
  auto operator<=>(const TFolderKey&) const = default;
};

// Tells one state of a file's content from another without reading it: the file's identity on
// its volume, its size, and the times (in the system's own units) of its last write and of the
// last change to it or its entry. A rewrite of the same size keeps none of the times.
struct TFileStamp {
  std::uint64_t Volume = 0;
  std::uint64_t Id = 0;
  std::int64_t Size = 0;
  std::int64_t WriteTime = 0;
  std::int64_t ChangeTime = 0;
  bool operator==(const TFileStamp&) const = default;
};

struct TFileEntry {
  std::string Name;  // the entry's name, without its folder
  bool Directory = false;
};

// A folder opened for walking its tree: its key, its entries, and its subfolders opened from
// it, which a host may do without resolving the whole path again for each folder.
class TFolderListing {
 public:
  virtual ~TFolderListing() = default;

  virtual TFolderKey Key() const = 0;
  // The entries TFileSystem::Find lists for the folder's "*.*", in its order, without "." and
  // "..". A folder that cannot be read has none.
  virtual const std::vector<TFileEntry>& Entries() = 0;
  // The subfolder that Entries()[Index] names; nothing when it is no folder that can be opened.
  virtual std::unique_ptr<TFolderListing> OpenSubfolder(std::size_t Index) = 0;
};

// A file opened for reading, others allowed to read but not to write. Every failure after the
// open (a read error, a seek outside 0 ... Size) throws EFileError.
class TInputFile {
 public:
  virtual ~TInputFile() = default;

  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  virtual void Seek(std::int64_t Position) = 0;
  // Reads up to Count bytes at the position and moves past them; fewer only at the end.
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
};

// The file system on Windows-form paths: drive letters, backslashes, names compared without
// regard to case. Relative paths are taken from the current directory.
class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // The entries of a folder that match the last component of Pattern, where "*" and "?" are
  // wildcards ("*.*" matches every name), in the order the file system returns them. Empty
  // when the folder does not exist or cannot be read.
  virtual std::vector<TFileEntry> Find(const std::string& Pattern) = 0;

  // The folder Path names, opened for a walk; nothing when it names no folder that can be
  // reached.
  virtual std::unique_ptr<TFolderListing> OpenFolder(const std::string& Path) = 0;

  // True when Path names an existing file (not a folder). A name with a wildcard names none.
  virtual bool FileExists(const std::string& Path) const = 0;

  // The whole content of a file. Throws EFileError when it cannot be opened or read.
  virtual std::string ReadFile(const std::string& Path) = 0;

  // Opens a file for reading. Throws EFileError when it cannot be opened.
  virtual std::unique_ptr<TInputFile> OpenRead(const std::string& Path) = 0;

  // The folder's key; nothing when Path names no folder that can be reached.
  virtual std::optional<TFolderKey> FolderKey(const std::string& Path) const = 0;
  // The regular file's stamp; nothing when Path names no regular file that can be reached.
  virtual std::optional<TFileStamp> FileStamp(const std::string& Path) const = 0;

  // The kind of the drive of a letter ('A' to 'Z', either case); None when there is no such
  // drive.
  virtual TDriveKind DriveKind(char Letter) const = 0;
  // Keeps the system from asking the user about a drive without a medium until the returned
  // setting is restored; an empty drive then simply fails.
  virtual std::uint32_t SilenceDriveErrors() = 0;
  virtual void RestoreDriveErrors(std::uint32_t Previous) = 0;

  virtual std::string CurrentDirectory() const = 0;
  // False when the folder does not exist; the current directory is then unchanged.
  virtual bool SetCurrentDirectory(const std::string& Path) = 0;
};

}  // namespace launcher::platform
