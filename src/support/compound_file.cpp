/*
 * Reads and writes container files in which entries lie back to back, each a four-byte name
 * length, the name, a four-byte data size and the data, with integers stored low byte first. There
 * is no index, so a walk starts at the first header and reaches each later one by adding up the
 * sizes before it. Next and Find both advance through Step, which checks one header against the
 * file's size and moves FNextEntry past its data. ReadAt serves those small reads from a buffer
 * that persists between steps. A clean end or a fault ends the walk for good, and Stop records the
 * fault's text.
 */
#include "support/compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "support/text_helpers.h"

namespace launcher::support {

namespace {

std::string ByteCount(std::int64_t Count) {
  return std::to_string(Count) + (Count == 1 ? " byte" : " bytes");
}

// Shifting unsigned bits fixes the byte order whatever the machine's own: 258 is written as 2, 1,
// 0, 0.
void PutInteger(std::ostream& Out, std::int32_t Value) {
  const auto Bits = static_cast<std::uint32_t>(Value);
  const std::array<char, 4> Bytes = {
      static_cast<char>(Bits & 0xFF), static_cast<char>((Bits >> 8) & 0xFF),
      static_cast<char>((Bits >> 16) & 0xFF), static_cast<char>((Bits >> 24) & 0xFF)};
  Out.write(Bytes.data(), Bytes.size());
}

}  // namespace

TCompoundWalk::TCompoundWalk(platform::TInputFile& Container)
    : FContainer(Container), FFileSize(Container.Size()) {}

// Returns nullopt so that Step can end the walk and report no entry in one return statement.
std::nullopt_t TCompoundWalk::Stop(std::int64_t EntryOffset, const std::string& Why) {
  FEnded = true;
  FFault = "the entry at offset " + std::to_string(EntryOffset) + " " + Why;
  return std::nullopt;
}

// Copies Count bytes from Offset, refilling the buffer only when the range is not wholly inside
// it. False means the file gave fewer bytes than asked.
bool TCompoundWalk::ReadAt(std::int64_t Offset, void* Into, std::size_t Count) {
  // A refill after a skip over data starts small: a container of pictures has one header per
  // hundred kilobytes, and a find walks every header before its entry at each open. Refills
  // that follow on from the last one grow, so a run of small entries takes few reads.
  constexpr std::size_t FirstWindow = 4 * 1024;
  constexpr std::size_t LargestWindow = 64 * 1024;
  const auto Wanted = static_cast<std::int64_t>(Count);
  const auto Buffered = static_cast<std::int64_t>(FBuffer.size());
  if (Offset < FBufferStart || Offset + Wanted > FBufferStart + Buffered) {
    if (Count > LargestWindow) {
      // A long name goes straight to its place.
      FContainer.Seek(Offset);
      return FContainer.Read(Into, Count) == Count;
    }
    // An offset exactly at the buffer's end still counts as following on, so a sequential walk
    // refills with 8, 16, 32 and then 64 KiB after the first 4.
    const bool FollowsOn =
        Buffered > 0 && Offset >= FBufferStart && Offset <= FBufferStart + Buffered;
    FWindow = FollowsOn ? std::min(2 * FWindow, LargestWindow) : FirstWindow;
    // A name may be longer than the window chosen above, such as 10000 bytes against 4096, and
    // must fit whole for the copy below.
    FWindow = std::max(FWindow, Count);
    FBuffer.resize(FWindow);
    FContainer.Seek(Offset);
    std::size_t Filled = 0;
    // Read may return less than asked before the end of the file; only zero ends the filling.
    while (Filled < FWindow) {
      const std::size_t Got = FContainer.Read(FBuffer.data() + Filled, FWindow - Filled);
      if (Got == 0) break;
      Filled += Got;
    }
    FBuffer.resize(Filled);
    FBufferStart = Offset;
    if (Wanted > static_cast<std::int64_t>(Filled)) return false;
  }
  std::memcpy(Into, FBuffer.data() + (Offset - FBufferStart), Count);
  return true;
}

bool TCompoundWalk::ReadInteger(std::int64_t Offset, std::int32_t& Value) {
  std::array<std::uint8_t, 4> Bytes{};
  if (!ReadAt(Offset, Bytes.data(), Bytes.size())) return false;
  Value = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(Bytes[0]) | (static_cast<std::uint32_t>(Bytes[1]) << 8) |
      (static_cast<std::uint32_t>(Bytes[2]) << 16) | (static_cast<std::uint32_t>(Bytes[3]) << 24));
  return true;
}

// Leaves the container positioned at the entry's data for the caller. Whatever the caller then
// reads does not disturb the walk, because each refill seeks first.
std::optional<TCompoundEntryInfo> TCompoundWalk::Found(std::optional<TCompoundEntryInfo> Entry) {
  if (Entry) FContainer.Seek(Entry->DataOffset);
  return Entry;
}

std::optional<TCompoundEntryInfo> TCompoundWalk::Step(const std::string_view* Wanted,
                                                      bool& Matches) {
  Matches = false;
  if (FEnded) {
    return std::nullopt;
  }
  const std::int64_t Offset = FNextEntry;
  if (Offset == FFileSize) {
    FEnded = true;  // the end of the file right after an entry: the clean end
    return std::nullopt;
  }
  // Counted after the test for the clean end, so a container with exactly the maximum number of
  // entries still ends without a fault.
  if (++FEntriesWalked > MaxCompoundEntries) {
    return Stop(Offset, "is one more than the " + std::to_string(MaxCompoundEntries) +
                            " entries that a container may hold");
  }
  const std::string CutShort = "is cut short by the end of the file";
  // Every check below is made before the bytes are read, against the size of the file and
  // the reach of 32-bit offsets, so nothing is read or allocated past either.
  std::int32_t NameLength = 0;
  if (FFileSize - Offset < 4 || !ReadInteger(Offset, NameLength)) {
    return Stop(Offset, CutShort);
  }
  // A zero or negative length is taken as an empty name, so the data size follows directly.
  const std::int64_t NameBytes = NameLength > 0 ? NameLength : 0;
  // The 8 covers both integers: an entry at 100 with a five-byte name has its size field at 109
  // and its data at 113.
  const std::int64_t DataOffset = Offset + 8 + NameBytes;
  if (Offset + 4 + NameBytes > FFileSize) {
    return Stop(Offset, "has a name of " + ByteCount(NameBytes) + " that runs past the end of " +
                            "the file");
  }
  if (DataOffset > MaxCompoundFileSize) {
    return Stop(Offset, "lies past the 2147483647 bytes that a container can hold");
  }

  TCompoundEntryInfo Entry;
  // A search skips names of another length without reading or allocating them; such an entry comes
  // back from Step with an empty Name.
  const bool ReadName = Wanted == nullptr || static_cast<std::int64_t>(Wanted->size()) == NameBytes;
  if (ReadName) {
    Entry.Name.resize(static_cast<std::size_t>(NameBytes));
    if (!ReadAt(Offset + 4, Entry.Name.data(), Entry.Name.size())) {
      return Stop(Offset, CutShort);
    }
  }
  std::int32_t DataSize = 0;
  if (DataOffset > FFileSize || !ReadInteger(Offset + 4 + NameBytes, DataSize)) {
    return Stop(Offset, CutShort);
  }
  // A negative size would walk backwards, possibly onto this same entry for ever.
  if (DataSize < 0) {
    return Stop(Offset, "has a negative data size (" + std::to_string(DataSize) + ")");
  }
  if (DataOffset + DataSize > FFileSize) {
    return Stop(Offset,
                "has data of " + ByteCount(DataSize) + " that runs past the end of the " + "file");
  }
  if (DataOffset + DataSize > MaxCompoundFileSize) {
    return Stop(Offset, "has data that runs past the 2147483647 bytes that a container can hold");
  }

  Entry.DataOffset = static_cast<std::int32_t>(DataOffset);
  Entry.DataSize = DataSize;
  // Moves on only once every check has passed; the data itself is skipped, not read.
  FNextEntry = DataOffset + DataSize;
  Matches = Wanted != nullptr && ReadName && SameTextAscii(Entry.Name, *Wanted);
  return Entry;
}

std::optional<TCompoundEntryInfo> TCompoundWalk::Next() {
  bool Matches = false;
  return Found(Step(nullptr, Matches));
}

// Searches onward from the walk's current position, so entries already passed are not found again.
std::optional<TCompoundEntryInfo> TCompoundWalk::Find(std::string_view Name) {
  for (;;) {
    bool Matches = false;
    auto Entry = Step(&Name, Matches);
    if (!Entry || Matches) {
      return Found(std::move(Entry));
    }
  }
}

std::vector<TCompoundEntryInfo> ListCompoundEntries(platform::TInputFile& Container,
                                                    std::string& Fault) {
  std::vector<TCompoundEntryInfo> Entries;
  TCompoundWalk Walk(Container);
  // Entries found before a fault are still returned, with Fault telling why the list stops there.
  while (auto Entry = Walk.Next()) {
    Entries.push_back(std::move(*Entry));
  }
  Fault = Walk.Fault();
  return Entries;
}

void WriteCompoundEntryHeader(std::ostream& Out, std::string_view Name, std::int32_t DataSize) {
  if (Name.size() > static_cast<std::size_t>(MaxCompoundFileSize)) {
    throw ECompoundFileTooLarge("An entry name is too long for a compound file");
  }
  if (DataSize < 0) {
    throw std::invalid_argument("A compound file entry cannot have a negative size");
  }
  PutInteger(Out, static_cast<std::int32_t>(Name.size()));
  Out.write(Name.data(), static_cast<std::streamsize>(Name.size()));
  PutInteger(Out, DataSize);
}

void WriteCompoundFile(std::ostream& Out, std::span<const TCompoundEntry> Entries) {
  std::int64_t Total = 0;
  // The whole total is checked before the first byte goes out, so entries that do not fit leave
  // Out untouched. The test of each size comes first, which keeps the later casts to 32 bits in
  // range.
  for (const TCompoundEntry& Entry : Entries) {
    if (Entry.Name.size() > static_cast<std::size_t>(MaxCompoundFileSize) ||
        Entry.Data.size() > static_cast<std::size_t>(MaxCompoundFileSize)) {
      throw ECompoundFileTooLarge("The entries do not fit in a compound file");
    }
    Total += CompoundEntryBytes(Entry.Name.size(), static_cast<std::int64_t>(Entry.Data.size()));
    if (Total > MaxCompoundFileSize) {
      throw ECompoundFileTooLarge("The entries do not fit in a compound file");
    }
  }
  for (const TCompoundEntry& Entry : Entries) {
    WriteCompoundEntryHeader(Out, Entry.Name, static_cast<std::int32_t>(Entry.Data.size()));
    Out.write(reinterpret_cast<const char*>(Entry.Data.data()),
              static_cast<std::streamsize>(Entry.Data.size()));
  }
}

}  // namespace launcher::support
