#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace launcher::backends::posix {

// The host-file steps of the storage file (TIniFileStore): reading it whole, and replacing it
// atomically beside itself. The POSIX form is stored_file_posix.cpp; kdm.exe's Windows form,
// made of the system's calls, is stored_file_windows.cpp.

enum class TReadStatus { Ok, Missing, Failed };

struct TFileContent {
  TReadStatus FStatus = TReadStatus::Failed;
  std::string FBytes;
};

// The whole file at Path, when it is a regular file of at most MaxProfileFileBytes; Missing
// when there is none, Failed for anything else (a folder, a device, a pipe, a read error).
TFileContent ReadWholeFile(const std::filesystem::path& Path);

// The file a write of the store at Path replaces, or nothing when the write must be refused
// (leaving everything as it is). Nothing there yet: Path itself. A symbolic link is written
// through only when the link and the regular file it leads to both belong to the user the
// launcher runs as, so that a link planted by someone else never makes the launcher change a
// file of theirs or of the system. A file that is read-only to its owner (no write permission,
// or, on Windows, the read-only attribute) is refused as the system's profile functions refuse
// it, even though the folder would let a rename replace it; so is one this user may not write.
std::optional<std::filesystem::path> WritableTarget(const std::filesystem::path& Path);

// Removes the temporary files that writers killed halfway left beside Target. A temporary
// file's name holds its writer's process id; only those of processes that are gone are removed.
void RemoveLeftoverTemporaries(const std::filesystem::path& Target);

// Replaces Target atomically with Bytes: a temporary file beside it, written and flushed, then
// renamed over it. On POSIX the replaced file's owner and mode are kept and the folder is
// synced; Windows files have neither owner nor mode of that kind.
// (Not "ReplaceFile": Windows headers make that name a macro.)
bool ReplaceStoredFile(const std::filesystem::path& Target, std::string_view Bytes);

}  // namespace launcher::backends::posix
