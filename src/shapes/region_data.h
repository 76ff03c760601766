#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::platform {
class TFileSystem;
}

namespace launcher::shapes {

class EInvalidRegionData : public std::runtime_error {
 public:
  EInvalidRegionData() : std::runtime_error("Region data is either invalid or corrupt") {}
};

// One window shape as an opaque payload (a Windows RGNDATA block), read and written in a small
// self-checking record: the payload length N (4 bytes, little-endian, signed), a check byte
// (the XOR of the payload's first N mod 65536 bytes), then the N payload bytes. A record is
// valid only as a whole stream of exactly N + 5 bytes. The empty record is 00 00 00 00 00.
class TRegionData {
 public:
  TRegionData() = default;
  TRegionData(const TRegionData&) = delete;
  TRegionData& operator=(const TRegionData&) = delete;

  std::int32_t Size() const { return static_cast<std::int32_t>(FData.size()); }
  std::span<const std::uint8_t> Payload() const { return FData; }
  std::span<std::uint8_t> Payload() { return FData; }
  // A new payload of N bytes (zeroed); nothing happens when N is the current size.
  void SetSize(std::int32_t N);
  void Clear() { SetSize(0); }

  // Reads a whole record. Throws EInvalidRegionData, leaving the region empty and raising no
  // OnChange, when the record is empty, its length does not match, or its check byte is wrong.
  void LoadFromStream(std::span<const std::uint8_t> Record);
  // Reads the record that is the whole file; a file that cannot be read raises
  // platform::EFileError.
  void LoadFromFile(platform::TFileSystem& Files, const std::string& FileName);
  // The record of the current payload.
  std::vector<std::uint8_t> SaveToStream() const;
  // Copies Source's payload and raises OnChange.
  void Assign(const TRegionData& Source);

  // Raised after new data has been loaded or assigned.
  std::function<void(TRegionData& Sender)> OnChange;

 private:
  std::vector<std::uint8_t> FData;
};

// The check byte of a record: the XOR of the first (size mod 65536) bytes of Payload.
std::uint8_t RegionChecksum(std::span<const std::uint8_t> Payload);

}  // namespace launcher::shapes
