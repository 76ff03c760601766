#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
