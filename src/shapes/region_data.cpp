#include "shapes/region_data.h"

#include <algorithm>
#include <cstddef>

#include "platform/file_system.h"
#include "support/text_helpers.h"

namespace launcher::shapes {

namespace {

// The length field and the check byte in front of the payload.
constexpr std::size_t RecordHeaderSize = 5;

}  // namespace

std::uint8_t RegionChecksum(std::span<const std::uint8_t> Payload) {
  // Only the low 16 bits of the length count: a longer payload is covered by its first
  // (length mod 65536) bytes alone.
  return support::XorChecksum(Payload.first(Payload.size() % 65536));
}

void TRegionData::SetSize(std::int32_t N) {
  if (N < 0) N = 0;
  if (N == Size()) return;
  // A fresh block, so that a smaller payload gives its memory back.
  std::vector<std::uint8_t>(static_cast<std::size_t>(N)).swap(FData);
}

void TRegionData::LoadFromStream(std::span<const std::uint8_t> Record) {
  Clear();
  // Shorter than the length field is as bad as empty.
  if (Record.size() < 4) throw EInvalidRegionData();
  const std::uint32_t Raw =
      static_cast<std::uint32_t>(Record[0]) | static_cast<std::uint32_t>(Record[1]) << 8 |
      static_cast<std::uint32_t>(Record[2]) << 16 | static_cast<std::uint32_t>(Record[3]) << 24;
  const auto N = static_cast<std::int32_t>(Raw);
  // The record must be the whole stream.
  if (N < 0 || static_cast<std::int64_t>(N) != static_cast<std::int64_t>(Record.size()) -
                                                   static_cast<std::int64_t>(RecordHeaderSize)) {
    throw EInvalidRegionData();
  }
  const std::uint8_t Check = Record[4];
  SetSize(N);
  const std::span<const std::uint8_t> Bytes = Record.subspan(RecordHeaderSize);
  std::copy(Bytes.begin(), Bytes.end(), FData.begin());
  if (RegionChecksum(FData) != Check) {
    Clear();
    throw EInvalidRegionData();
  }
  if (OnChange) OnChange(*this);
}

void TRegionData::LoadFromFile(platform::TFileSystem& Files, const std::string& FileName) {
  const std::string Content = Files.ReadFile(FileName);
  LoadFromStream(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(Content.data()), Content.size()));
}

std::vector<std::uint8_t> TRegionData::SaveToStream() const {
  std::vector<std::uint8_t> Record;
  Record.reserve(RecordHeaderSize + FData.size());
  const auto N = static_cast<std::uint32_t>(Size());
  for (int Shift = 0; Shift < 32; Shift += 8)
    Record.push_back(static_cast<std::uint8_t>(N >> Shift));
  Record.push_back(RegionChecksum(FData));
  Record.insert(Record.end(), FData.begin(), FData.end());
  return Record;
}

void TRegionData::Assign(const TRegionData& Source) {
  // Assigning a region to itself keeps its payload (clearing first would lose it).
  if (&Source != this) {
    Clear();
    if (Source.Size() != 0) FData = Source.FData;
  }
  if (OnChange) OnChange(*this);
}

}  // namespace launcher::shapes
