/*
 * Moves whole files between the host disk and byte vectors for the disc tools; a file that cannot
 * be opened, read in full or written ends in an EHostFileError that quotes its path.
 */
#include "tools/kdm/host_files.h"

#include <filesystem>
#include <fstream>

#include "backends/posix/posix_file_system.h"

namespace launcher::tools {

namespace fs = std::filesystem;

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

std::vector<std::uint8_t> ReadHostFile(const std::string& Path) {
  std::error_code Error;
  if (!fs::is_regular_file(Path, Error)) throw EHostFileError("Cannot open file " + Quoted(Path));
  // The error is tested before the size is compared or allocated, since a failed file_size returns
  // the largest uintmax_t.
  const std::uintmax_t Size = fs::file_size(Path, Error);
  if (Error) throw EHostFileError("Cannot open file " + Quoted(Path));
  if (Size > backends::posix::TPosixFileSystem::MaxFileSize)
    throw EHostFileError("File too large: " + Quoted(Path));
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw EHostFileError("Cannot open file " + Quoted(Path));
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(Size));
  In.read(reinterpret_cast<char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (In.gcount() != static_cast<std::streamsize>(Bytes.size()))
    throw EHostFileError("Cannot read file " + Quoted(Path));
  return Bytes;
}

void WriteHostFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()),
            static_cast<std::streamsize>(Bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then is noticed too. A
  // failed open also leaves the stream in error, so one check covers open, write and close.
  Out.close();
  if (!Out) throw EHostFileError("Cannot write file " + Quoted(Path));
}

}  // namespace launcher::tools
