#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// The layout of compound files, shared by the reader and the authoring tools.
//
// A compound file is a plain sequence of entries from its first byte to its last, with no
// header, directory or end marker: NameLength (4 bytes), Name (NameLength single-byte
// Windows-1252 characters, none when NameLength <= 0), DataSize (4 bytes), Data (DataSize
// bytes). Integers are little-endian signed 32-bit, so offsets stop at MaxCompoundFileSize.
namespace launcher::support {

inline constexpr std::int64_t MaxCompoundFileSize = 2147483647;
// A walk goes over at most this many entries; a real container holds tens. Without a limit, a
// file of gigabytes of empty entries would take minutes to search.
inline constexpr std::int64_t MaxCompoundEntries = 1000000;

// An entry as the walk finds it, its data not read.
struct TCompoundEntryInfo {
  std::string Name;             // Windows-1252
  std::int32_t DataOffset = 0;  // absolute offset of the first data byte
  std::int32_t DataSize = 0;
};

// Walks the entries of a container from its first byte: reads each header and skips each
// entry's data. Every entry it returns lies wholly inside the file and inside
// MaxCompoundFileSize; at the first one that does not, the walk ends with a Fault, so a
// malformed container can neither loop nor make it allocate more than the file holds. The walk
// also ends, with a Fault, at the entry after MaxCompoundEntries. The headers are read through
// a buffer of the walk's own, so small entries cost no reads of their own, and a skip over
// large data costs one small read.
class TCompoundWalk {
 public:
  // Container is only borrowed; its position is moved by the walk.
  explicit TCompoundWalk(platform::TInputFile& Container);

  // The next entry, the container then positioned on its first data byte. Nothing at the end:
  // after the last entry, or at a malformed one (see Fault). Read errors pass unchanged.
  std::optional<TCompoundEntryInfo> Next();

  // Walks on to the first entry whose name equals Name without regard to ASCII case, as Next
  // does. Only names of Name's length are read, the rest skipped like data, so a long name
  // costs neither memory nor reading.
  std::optional<TCompoundEntryInfo> Find(std::string_view Name);

  // Empty while the walk is going or after it has ended cleanly; else what is wrong at the
  // entry where it stopped, naming that entry's offset.
  const std::string& Fault() const { return FFault; }

 private:
  // One entry; its name is read only when Wanted is null or has the name's length, and
  // Matches tells whether it equals Wanted.
  std::optional<TCompoundEntryInfo> Step(const std::string_view* Wanted, bool& Matches);
  // Count bytes at Offset of the container, through the buffer; false when fewer are there.
  bool ReadAt(std::int64_t Offset, void* Into, std::size_t Count);
  bool ReadInteger(std::int64_t Offset, std::int32_t& Value);
  std::nullopt_t Stop(std::int64_t EntryOffset, const std::string& Why);
  // The entry just found, with the container put on its first data byte as promised.
  std::optional<TCompoundEntryInfo> Found(std::optional<TCompoundEntryInfo> Entry);

  platform::TInputFile& FContainer;
  std::int64_t FFileSize;
  std::int64_t FNextEntry = 0;
  std::int64_t FEntriesWalked = 0;
  std::vector<std::uint8_t> FBuffer;  // the container's bytes from FBufferStart on
  std::int64_t FBufferStart = 0;
  std::size_t FWindow = 0;  // the size of the last refill
  bool FEnded = false;
  std::string FFault;
};

// Every entry of a container in file order, up to the first malformed one. Fault is left
// empty for a well-formed container, else set to what is wrong there (the entries before it
// are returned). Read errors pass unchanged.
std::vector<TCompoundEntryInfo> ListCompoundEntries(platform::TInputFile& Container,
                                                    std::string& Fault);

// A container whose bytes would pass MaxCompoundFileSize, or a name longer than a length
// field holds.
class ECompoundFileTooLarge : public std::length_error {
 public:
  using std::length_error::length_error;
};

// The bytes an entry takes in a container: its two length fields, its name and its data.
constexpr std::int64_t CompoundEntryBytes(std::size_t NameLength, std::int64_t DataSize) {
  return 8 + static_cast<std::int64_t>(NameLength) + DataSize;
}

// Writes the header of one entry; exactly DataSize bytes of data must follow. Throws
// ECompoundFileTooLarge for a name longer than MaxCompoundFileSize, std::invalid_argument for
// a negative DataSize. Stream failures are the caller's to check.
void WriteCompoundEntryHeader(std::ostream& Out, std::string_view Name, std::int32_t DataSize);

struct TCompoundEntry {
  std::string Name;  // Windows-1252
  std::vector<std::uint8_t> Data;
};

// Writes a whole container, the entries in order. Throws ECompoundFileTooLarge, before writing
// anything, when it would pass MaxCompoundFileSize. Stream failures are the caller's to check.
void WriteCompoundFile(std::ostream& Out, std::span<const TCompoundEntry> Entries);

}  // namespace launcher::support
