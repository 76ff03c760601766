#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::backends::posix {

// The few calls on host files that the drive table's file system makes, in one form for POSIX
// systems and one for Windows (where kdm.exe maps its drives onto Windows folders). Opens never
// block on a FIFO or a device, and refuse whatever is not a regular file.

// A regular file, the link followed.
bool IsRegularHostFile(const std::filesystem::path& Host);

// The host folder's volume and its identity on it (device and inode; volume serial and file
// index), the link followed; nothing for what is not a folder.
std::optional<platform::TFolderKey> HostFolderKey(const std::filesystem::path& Host);

// The regular host file's stamp (device, inode, size, modification and status-change times in
// nanoseconds; volume serial, file index, size, last write and change times), the link
// followed; nothing for what is not a regular file.
std::optional<platform::TFileStamp> HostFileStamp(const std::filesystem::path& Host);

// An entry of a host folder: its host name and whether it is a folder, a link followed (a link
// whose target cannot be reached is no folder).
struct THostEntry {
  std::string Name;
  bool Directory = false;
};

// A host folder opened for a walk of its tree. On POSIX systems the folder stays open, so that
// its entries' kinds come from the listing itself (no look-up per entry where the system tells
// the kind) and its subfolders open relative to it.
class THostFolder {
 public:
  virtual ~THostFolder() = default;

  virtual platform::TFolderKey Key() const = 0;
  // The entries in the host's order, without "." and ".."; none when the folder cannot be read.
  virtual std::vector<THostEntry> Entries() = 0;
  // The subfolder of that host name; nothing when it is no folder that can be opened.
  virtual std::unique_ptr<THostFolder> OpenSubfolder(const std::string& Name) = 0;
};

// The folder Host, the link followed; nothing when it is no folder that can be opened.
std::unique_ptr<THostFolder> OpenHostFolder(const std::filesystem::path& Host);

// The whole regular file Host, which the messages call Path. Throws EFileError
// `Cannot open file "<Path>"` when it cannot be opened or is no regular file, `Cannot read
// file "<Path>"` when reading fails part-way, and `File too large: "<Path>"` above MaxSize.
std::string ReadRegularHostFile(const std::filesystem::path& Host, const std::string& Path,
                                std::uintmax_t MaxSize);

// The regular file Host opened for reads at a position of its own; errors as
// ReadRegularHostFile, the file's reads and seeks throw EFileError naming Path.
std::unique_ptr<platform::TInputFile> OpenRegularHostFile(const std::filesystem::path& Host,
                                                          const std::string& Path);

}  // namespace launcher::backends::posix
