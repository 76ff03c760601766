// A compound file (`pics.dat:logo.bmp` in a script), searched for a missing entry (a walk over
// the whole container) and for its first entry, which is then read whole and piecewise.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/compound_reader.h"

namespace {

using namespace launcher;

// The container as an opened file that honours TInputFile's rules.
class TMemoryFile final : public platform::TInputFile {
 public:
  // Keeps a reference, not a copy, so the string must outlive this object.
  explicit TMemoryFile(const std::string& Bytes) : FBytes(Bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(FBytes.size()); }
  std::int64_t Position() const override { return FPosition; }
  // Size() itself is a valid position, where the next Read returns 0; a refused seek leaves
  // FPosition as it was.
  void Seek(std::int64_t Position) override {
    if (Position < 0 || Position > Size()) throw platform::EFileError("Cannot seek");
    FPosition = Position;
  }
  std::size_t Read(void* Buffer, std::size_t Count) override {
    // This cannot wrap below zero: Seek keeps FPosition within 0..Size(), and Read advances it by
    // no more than Left.
    const std::size_t Left = FBytes.size() - static_cast<std::size_t>(FPosition);
    const std::size_t Taken = std::min(Count, Left);
    // memcpy needs valid pointers even for a count of zero, so an empty read skips it.
    if (Taken > 0) std::memcpy(Buffer, FBytes.data() + FPosition, Taken);
    FPosition += static_cast<std::int64_t>(Taken);
    return Taken;
  }

 private:
  const std::string& FBytes;
  std::int64_t FPosition = 0;
};

// One file, the container; every other file is missing.
class TMemoryFileSystem final : public platform::TFileSystem {
 public:
  explicit TMemoryFileSystem(std::string Bytes) : FBytes(std::move(Bytes)) {}
  std::vector<platform::TFileEntry> Find(const std::string&) override { return {}; }
  std::unique_ptr<platform::TFolderListing> OpenFolder(const std::string&) override {
    return nullptr;
  }
  // An exact, case-sensitive match, as in ReadFile and OpenRead.
  bool FileExists(const std::string& Path) const override { return Path == Name; }
  std::string ReadFile(const std::string& Path) override {
    if (Path != Name) throw platform::EFileError("Cannot open file \"" + Path + "\"");
    return FBytes;
  }
  std::unique_ptr<platform::TInputFile> OpenRead(const std::string& Path) override {
    if (Path != Name) throw platform::EFileError("Cannot open file \"" + Path + "\"");
    // Each opened file has its own position but shares FBytes, so this object must outlive the
    // files it hands out.
    return std::make_unique<TMemoryFile>(FBytes);
  }
  std::optional<platform::TFolderKey> FolderKey(const std::string&) const override { return {}; }
  std::optional<platform::TFileStamp> FileStamp(const std::string&) const override { return {}; }
  platform::TDriveKind DriveKind(char) const override { return platform::TDriveKind::None; }
  std::uint32_t SilenceDriveErrors() override { return 0; }
  void RestoreDriveErrors(std::uint32_t) override {}
  std::string CurrentDirectory() const override { return "D:\\"; }
  bool SetCurrentDirectory(const std::string&) override { return false; }

  static constexpr const char* Name = "D:\\pics.dat";

 private:
  std::string FBytes;
};

// Reads four bytes at At, lowest byte first, taking those past the end as zero: with only 05 01
// left the result is 0x0105, or 261. Building it unsigned keeps the shift into the top bit well
// defined; FF FF FF FF gives -1.
std::int32_t ReadInt32(const std::uint8_t* Data, std::size_t Size, std::size_t At) {
  std::uint32_t Value = 0;
  for (std::size_t I = 0; I < 4; ++I) {
    if (At + I < Size) Value |= static_cast<std::uint32_t>(Data[At + I]) << (8 * I);
  }
  return static_cast<std::int32_t>(Value);
}

}  // namespace

// Only the two exception types caught below count as proper refusals; any other one escapes and
// ends the run, as std::abort does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryFileSystem Files(std::string(reinterpret_cast<const char*>(Data), Size));
  // A name that is rarely an entry's: the walk goes over every entry.
  try {
    support::TCompoundReaderStream Missing(Files, TMemoryFileSystem::Name, "\x01missing\x01");
  } catch (const support::EFileInCompoundFileNotFound&) {
  } catch (const platform::EFileError&) {
  }

  // The first entry's name, as a script would write it (in upper case: names ignore case).
  const std::int32_t NameLength = ReadInt32(Data, Size, 0);
  // The sign is tested before the cast, which would turn a negative length into a huge one. With
  // Size 10 a length of 6 passes (4 + 6 = 10) and 7 does not; an input under four bytes stops here
  // too, so Data + 4 is in range below.
  if (NameLength < 0 || NameLength > 256 || 4 + static_cast<std::size_t>(NameLength) > Size) {
    return 0;
  }
  std::string Entry(reinterpret_cast<const char*>(Data) + 4, static_cast<std::size_t>(NameLength));
  for (char& C : Entry) {
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  }
  try {
    support::TCompoundReaderStream Stream(Files, TMemoryFileSystem::Name, Entry);
    const std::int32_t EntrySize = Stream.Size();
    if (EntrySize < 0) std::abort();
    try {
      // A read that returns must give the whole entry and leave the position at its end. One that
      // throws is accepted, and the seeks below then start from wherever it left the stream.
      const std::vector<std::uint8_t> All = Stream.ReadAll();
      if (All.size() != static_cast<std::size_t>(EntrySize)) std::abort();
      if (Stream.Position() != EntrySize) std::abort();
    } catch (const platform::EFileError&) {
    }
    // A few seeks and reads at places taken from the end of the input.
    std::uint8_t Buffer[64];
    // Takes up to four records of 8 bytes, last one first: an offset in bytes 0 to 3 and the
    // origin in byte 4. With Size 20 they start at 12 and 4, and the third would need 24 bytes.
    // The size test also keeps the subtractions from wrapping.
    for (std::size_t Step = 0; Step < 4 && Size >= 8 * (Step + 1); ++Step) {
      const std::int32_t Offset = ReadInt32(Data, Size, Size - 8 * (Step + 1));
      const int Origin = Data[Size - 8 * (Step + 1) + 4] % 3;
      const std::int32_t Before = Stream.Position();
      const std::int32_t After = Stream.Seek(Offset, Origin);
      // A refused seek (-1) must not move the stream; an accepted one must land within
      // 0..EntrySize, the end included.
      if (After == -1 ? Stream.Position() != Before : (After < 0 || After > EntrySize)) {
        std::abort();
      }
      // Caught inside the loop, so a failed read does not keep the remaining seeks from being
      // tried.
      try {
        const std::int32_t Got = Stream.Read(Buffer, static_cast<std::int32_t>(sizeof Buffer));
        if (Got < 0 || Got > static_cast<std::int32_t>(sizeof Buffer)) std::abort();
        if (Stream.Position() > EntrySize) std::abort();
      } catch (const platform::EFileError&) {
      }
    }
  } catch (const support::EFileInCompoundFileNotFound&) {
  } catch (const platform::EFileError&) {
  }
  return 0;
}
