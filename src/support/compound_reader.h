#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::support {

// The named entry is not in the container (or the container is malformed before it).
class EFileInCompoundFileNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ECompoundFileWriteNotSupported : public std::runtime_error {
 public:
  ECompoundFileWriteNotSupported()
      : std::runtime_error("TCompoundReaderStream does not supporting writing") {}
};

// One entry of a compound file presented as a read-only stream: position 0 is the entry's first
// byte and its size is the entry's size.
//
// A compound file is a plain sequence of entries, from the first byte of the file to its last:
// NameLength (4 bytes), Name (NameLength single-byte characters), DataSize (4 bytes), Data.
// Integers are little-endian signed 32-bit. Names compare without regard to ASCII case; the
// first entry of a name is the one found.
class TCompoundReaderStream {
 public:
  // Opens the container and finds the entry. The platform's open and read errors pass
  // unchanged; a missing entry raises EFileInCompoundFileNotFound:
  //   File "ENTRY" could not be found in "CONTAINER"
  // and so does a container that is malformed before the entry (a negative size, a name or
  // data running past the end of the file or past 2147483647 bytes), so that no walk can loop.
  TCompoundReaderStream(platform::TFileSystem& Files, const std::string& FileName,
                        const std::string& EntryName);

  // Reads at most Count bytes, never past the entry's end; the number read.
  std::int32_t Read(void* Buffer, std::int32_t Count);
  // Origin 0 from the beginning (also any other value), 1 from the current position, 2 from
  // the end. The new position, or -1 (position unchanged) outside 0 ... Size.
  std::int32_t Seek(std::int32_t Offset, int Origin);
  [[noreturn]] void Write(const void* Buffer, std::int32_t Count);
  std::int32_t Size() const { return FDataEnd - FDataStart + 1; }
  std::int32_t Position() const;

  // Entries larger than this are refused by ReadAll, as the file system refuses such files
  // read whole.
  static constexpr std::int32_t MaxReadAllSize = 256 * 1024 * 1024;

  // The entry's whole content from position 0; the position is then the end. Refused, with
  // platform::EFileError `File too large: "CONTAINER:ENTRY"`, above MaxReadAllSize, and with
  // `Cannot read file "CONTAINER:ENTRY"` when the container ends before the entry does.
  std::vector<std::uint8_t> ReadAll();

 private:
  std::unique_ptr<platform::TInputFile> FFileStream;
  std::int32_t FDataStart = 0;
  std::int32_t FDataEnd = -1;
  std::string FName;  // "CONTAINER:ENTRY", for messages
};

}  // namespace launcher::support
