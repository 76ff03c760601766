/*
 * Reads a disk file from a position kept in the object rather than in the handle. Seek only checks
 * and stores that position; Read moves the handle there first and advances it as bytes arrive.
 * System failures throw EFileError with the path.
 */
#include "backends/win32/win32_input_file.h"

#include <algorithm>

namespace launcher::backends::win32 {

namespace {

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

}  // namespace

std::int64_t TWin32InputFile::Size() const {
  LARGE_INTEGER Size{};
  if (!GetFileSizeEx(FFile.Get(), &Size))
    throw platform::EFileError("Cannot read file " + Quoted(FPath));
  return Size.QuadPart;
}

void TWin32InputFile::Seek(std::int64_t Position) {
  // The end itself is allowed: a file of 10 bytes takes 0 to 10 and refuses 11.
  if (Position < 0 || Position > Size()) {
    throw platform::EFileError("Cannot seek to " + std::to_string(Position) + " in file " +
                               Quoted(FPath));
  }
  FPosition = Position;
}

std::size_t TWin32InputFile::Read(void* Buffer, std::size_t Count) {
  if (Count == 0) return 0;
  LARGE_INTEGER Where{};
  Where.QuadPart = FPosition;
  if (!SetFilePointerEx(FFile.Get(), Where, nullptr, FILE_BEGIN)) {
    throw platform::EFileError("Cannot read file " + Quoted(FPath));
  }
  auto* Bytes = static_cast<char*>(Buffer);
  std::size_t Done = 0;
  // A read may return less than asked, so it repeats until Count is reached or the file ends.
  while (Done < Count) {
    // One call reads at most what a DWORD counts.
    const auto Chunk = static_cast<DWORD>(std::min<std::size_t>(Count - Done, 1u << 30));
    DWORD Got = 0;
    if (!::ReadFile(FFile.Get(), Bytes + Done, Chunk, &Got, nullptr)) {
      throw platform::EFileError("Cannot read file " + Quoted(FPath));
    }
    if (Got == 0) break;  // the end of the file
    Done += Got;
    // Advanced with each chunk, so a later failure leaves the position after the bytes already
    // read.
    FPosition += Got;
  }
  return Done;
}

}  // namespace launcher::backends::win32
