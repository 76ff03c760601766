#include "backends/posix/lnk_shortcut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/posix/file_descriptor.h"
#include "backends/posix/lnk_library.h"
#include "backends/posix/lnk_structure.h"
#include "support/cp1252.h"

namespace launcher::backends::posix {

namespace {

// The bytes of a regular file of at most MaxLnkFileSize bytes; nothing for anything else.
// The file is opened without blocking and checked on the open descriptor, so a FIFO or a
// device never stalls the reader and nothing can be swapped in between check and read.
std::optional<std::vector<std::uint8_t>> ReadSmallRegularFile(const std::filesystem::path& Path) {
  const TFileDescriptor File(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat Status {};
  if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) ||
      Status.st_size < 0 || static_cast<std::uintmax_t>(Status.st_size) > MaxLnkFileSize) {
    return std::nullopt;
  }
  // Read one byte past the limit, so a file that grew since fstat is still refused.
  std::vector<std::uint8_t> Bytes(MaxLnkFileSize + 1);
  std::size_t Size = 0;
  while (Size < Bytes.size()) {
    const ::ssize_t Count = ::read(File.Get(), Bytes.data() + Size, Bytes.size() - Size);
    if (Count == 0) {
      break;
    }
    if (Count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    Size += static_cast<std::size_t>(Count);
  }
  if (Size > MaxLnkFileSize) {
    return std::nullopt;
  }
  Bytes.resize(Size);
  return Bytes;
}

// Error records of the two libraries, freed when the call that filled them is done.
class TLnkError {
 public:
  explicit TLnkError(const TLnkLibrary& Lnk) : FLnk(Lnk) {}
  TLnkError(const TLnkError&) = delete;
  TLnkError& operator=(const TLnkError&) = delete;
  ~TLnkError() { FLnk.LnkErrorFree(&FError); }
  liblnk_error_t** Out() {
    FLnk.LnkErrorFree(&FError);
    return &FError;
  }

 private:
  const TLnkLibrary& FLnk;
  liblnk_error_t* FError = nullptr;
};

class TBfioError {
 public:
  explicit TBfioError(const TLnkLibrary& Lnk) : FLnk(Lnk) {}
  TBfioError(const TBfioError&) = delete;
  TBfioError& operator=(const TBfioError&) = delete;
  ~TBfioError() { FLnk.BfioErrorFree(&FError); }
  libbfio_error_t** Out() {
    FLnk.BfioErrorFree(&FError);
    return &FError;
  }

 private:
  const TLnkLibrary& FLnk;
  libbfio_error_t* FError = nullptr;
};

// A read handle on bytes in memory; the bytes must outlive it.
class TMemoryHandle {
 public:
  explicit TMemoryHandle(const TLnkLibrary& Lnk) : FLnk(Lnk) {}
  TMemoryHandle(const TMemoryHandle&) = delete;
  TMemoryHandle& operator=(const TMemoryHandle&) = delete;
  ~TMemoryHandle() {
    if (FHandle != nullptr) {
      TBfioError Error(FLnk);
      FLnk.HandleFree(&FHandle, Error.Out());
    }
  }
  bool Open(std::vector<std::uint8_t>& Bytes) {
    TBfioError Error(FLnk);
    return FLnk.MemoryRangeInitialize(&FHandle, Error.Out()) == 1 &&
           FLnk.MemoryRangeSet(FHandle, Bytes.data(), Bytes.size(), Error.Out()) == 1;
  }
  libbfio_handle_t* Get() const { return FHandle; }

 private:
  const TLnkLibrary& FLnk;
  libbfio_handle_t* FHandle = nullptr;
};

// A shortcut parsed by liblnk; closed and freed before the handle it reads from.
class TLnkFile {
 public:
  explicit TLnkFile(const TLnkLibrary& Lnk) : FLnk(Lnk) {}
  TLnkFile(const TLnkFile&) = delete;
  TLnkFile& operator=(const TLnkFile&) = delete;
  ~TLnkFile() {
    TLnkError Error(FLnk);
    if (FOpen) {
      FLnk.FileClose(FFile, Error.Out());
    }
    if (FFile != nullptr) {
      FLnk.FileFree(&FFile, Error.Out());
    }
  }
  // ANSI strings of the shortcut are read in Windows-1252, the code page of the systems that
  // write the shortcuts this launcher meets.
  bool Open(libbfio_handle_t* Handle) {
    TLnkError Error(FLnk);
    if (FLnk.FileInitialize(&FFile, Error.Out()) != 1 ||
        FLnk.FileSetAsciiCodepage(FFile, LIBLNK_CODEPAGE_WINDOWS_1252, Error.Out()) != 1) {
      return false;
    }
    FOpen = FLnk.FileOpenFileIoHandle(FFile, Handle, LIBLNK_OPEN_READ, Error.Out()) == 1;
    return FOpen;
  }
  liblnk_file_t* Get() const { return FFile; }
  const TLnkLibrary& Library() const { return FLnk; }

 private:
  const TLnkLibrary& FLnk;
  liblnk_file_t* FFile = nullptr;
  bool FOpen = false;
};

using TSizeGetter = int (*)(liblnk_file_t*, std::size_t*, liblnk_error_t**);
using TTextGetter = int (*)(liblnk_file_t*, std::uint8_t*, std::size_t, liblnk_error_t**);

// One string of the shortcut in Windows-1252: empty when the shortcut does not hold it,
// nothing when liblnk fails to read it.
std::optional<std::string> ReadString(const TLnkFile& File, TSizeGetter SizeOf,
                                      TTextGetter TextOf) {
  TLnkError Error(File.Library());
  std::size_t Size = 0;
  const int Found = SizeOf(File.Get(), &Size, Error.Out());
  if (Found < 0) {
    return std::nullopt;
  }
  if (Found == 0 || Size == 0) {
    return std::string();
  }
  std::vector<std::uint8_t> Utf8(Size);  // the size counts the terminating zero
  if (TextOf(File.Get(), Utf8.data(), Utf8.size(), Error.Out()) != 1) {
    return std::nullopt;
  }
  std::size_t Length = 0;
  while (Length < Utf8.size() && Utf8[Length] != 0) {
    ++Length;
  }
  return support::Utf8ToCp1252(
      std::string_view(reinterpret_cast<const char*>(Utf8.data()), Length));
}

}  // namespace

std::optional<platform::TShortcut> ReadLnkShortcut(const std::filesystem::path& HostFile) {
  // liblnk reads from memory: it never opens the path itself, so only the checked file is read.
  std::optional<std::vector<std::uint8_t>> Bytes = ReadSmallRegularFile(HostFile);
  // liblnk trusts the sizes and offsets of the link information: one that points astray never
  // reaches it.
  if (!Bytes || !HasSoundLinkInfo(*Bytes)) {
    return std::nullopt;
  }
  const std::unique_ptr<TLnkLibrary> Lnk = TLnkLibrary::Load();
  if (!Lnk) {
    return std::nullopt;
  }
  TMemoryHandle Handle(*Lnk);
  if (!Handle.Open(*Bytes)) {
    return std::nullopt;
  }
  TLnkFile File(*Lnk);
  if (!File.Open(Handle.Get())) {
    return std::nullopt;
  }

  std::optional<std::string> Target = ReadString(File, Lnk->LocalPathSize, Lnk->LocalPath);
  if (Target && Target->empty()) {
    Target = ReadString(File, Lnk->NetworkPathSize, Lnk->NetworkPath);
  }
  std::optional<std::string> Arguments = ReadString(File, Lnk->ArgumentsSize, Lnk->Arguments);
  std::optional<std::string> WorkingDirectory =
      ReadString(File, Lnk->WorkingDirectorySize, Lnk->WorkingDirectory);
  if (!Target || !Arguments || !WorkingDirectory) {
    return std::nullopt;
  }
  return platform::TShortcut{std::move(*Target), std::move(*Arguments),
                             std::move(*WorkingDirectory)};
}

}  // namespace launcher::backends::posix
