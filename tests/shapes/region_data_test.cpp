// The region record: its layout, every way it can be refused, and what a refusal leaves.

#include "shapes/region_data.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/posix/posix_file_system.h"
#include "platform/file_system.h"

namespace launcher::shapes {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A payload of Count bytes 1, 2, 3, ... (wrapping at 256).
TBytes Sequence(std::size_t Count) {
  TBytes Bytes(Count);
  for (std::size_t I = 0; I < Count; ++I) Bytes[I] = static_cast<std::uint8_t>(I + 1);
  return Bytes;
}

// A region holding Payload.
void Fill(TRegionData& Region, const TBytes& Payload) {
  // The size comes first because the copy writes into storage that must already exist.
  Region.SetSize(static_cast<std::int32_t>(Payload.size()));
  std::copy(Payload.begin(), Payload.end(), Region.Payload().begin());
}

// A record as the format lays it out, with the length and check byte given explicitly.
TBytes Record(std::uint32_t N, std::uint8_t Check, const TBytes& Payload) {
  // The length is little-endian: 100 becomes 0x64, 0, 0, 0. N is not compared with the payload's
  // size, which lets tests build records whose length lies.
  TBytes Bytes{static_cast<std::uint8_t>(N), static_cast<std::uint8_t>(N >> 8),
               static_cast<std::uint8_t>(N >> 16), static_cast<std::uint8_t>(N >> 24), Check};
  for (const std::uint8_t Byte : Payload) Bytes.push_back(Byte);
  return Bytes;
}

// std::span has no operator==, so payloads are copied into vectors to be compared.
TBytes AsBytes(const std::span<const std::uint8_t> Span) {
  return TBytes(Span.begin(), Span.end());
}

// Counts the OnChange notifications of a region.
struct TChangeCounter {
  // The handler keeps the addresses of this counter and of the region, so the counter must outlive
  // every later notification. Tests fill the region before attaching one, which keeps the setup
  // out of Count.
  explicit TChangeCounter(TRegionData& Region) {
    Region.OnChange = [this, &Region](TRegionData& Sender) {
      EXPECT_EQ(&Sender, &Region);
      ++Count;
    };
  }
  int Count = 0;
};

TEST(RegionRecord, LaysOutLengthCheckByteAndPayload) {
  TRegionData Region;
  Fill(Region, {0x10, 0x32, 0x01});
  // The check byte is the exclusive or of the payload: 0x10 ^ 0x32 = 0x22, and 0x22 ^ 0x01 = 0x23.
  // A sum would give 0x43.
  EXPECT_EQ(Region.SaveToStream(), (TBytes{3, 0, 0, 0, 0x23, 0x10, 0x32, 0x01}));
  TRegionData Empty;
  EXPECT_EQ(Empty.SaveToStream(), (TBytes{0, 0, 0, 0, 0}));
}

TEST(RegionRecord, TheEmptyRecordLoadsAsNoRegionAndRaisesOnChange) {
  TRegionData Region;
  Fill(Region, Sequence(10));
  TChangeCounter Changes(Region);
  Region.LoadFromStream(TBytes{0, 0, 0, 0, 0});
  EXPECT_EQ(Region.Size(), 0);
  EXPECT_EQ(Changes.Count, 1);
}

TEST(RegionRecord, SaveThenLoadRestoresTheSameBytes) {
  // The sizes reach into successive length bytes: 300 is 0x012C and needs two, 70,000 is 0x11170
  // and needs three.
  for (const std::size_t Count : {std::size_t{1}, std::size_t{300}, std::size_t{70'000}}) {
    TRegionData Source;
    Fill(Source, Sequence(Count));
    const TBytes Saved = Source.SaveToStream();
    TRegionData Loaded;
    TChangeCounter Changes(Loaded);
    Loaded.LoadFromStream(Saved);
    EXPECT_EQ(AsBytes(Loaded.Payload()), Sequence(Count)) << Count;
    EXPECT_EQ(Loaded.SaveToStream(), Saved) << Count;
    EXPECT_EQ(Changes.Count, 1);
  }
}

TEST(RegionRecord, RefusesEveryMalformedRecordAndIsLeftEmpty) {
  const TBytes Payload = Sequence(100);
  // The check byte is right for the full payload, so the record that is one byte too long is wrong
  // in its length alone.
  const std::uint8_t Check = RegionChecksum(Payload);
  TBytes Short = Record(100, Check, Payload);
  Short.pop_back();
  TBytes Long = Record(100, Check, Payload);
  Long.push_back(0);
  struct TCase {
    const char* Name;
    TBytes Bytes;
  };
  // Lengths are read as signed, so 0xFFFFFFFF means -1. Flipping bit 0x40 turns the right check
  // byte, 0x64 for the bytes 1 to 100, into 0x24.
  const TCase Cases[] = {
      {"no bytes", {}},
      {"a cut length field", {0, 0, 0}},
      {"a length without a check byte", {0, 0, 0, 0}},
      {"N 100 in 104 bytes", Short},
      {"N 100 in 106 bytes", Long},
      {"a negative length", Record(0xFFFFFFFF, 0, {})},
      {"the most negative length", Record(0x80000000, 0, Payload)},
      {"a wrong check byte", Record(100, static_cast<std::uint8_t>(Check ^ 0x40), Payload)},
      {"a check byte on an empty payload", Record(0, 1, {})},
  };
  for (const TCase& Case : Cases) {
    TRegionData Region;
    // The region starts with eight bytes, so a size of 0 afterwards proves that the refusal
    // cleared it.
    Fill(Region, Sequence(8));
    TChangeCounter Changes(Region);
    try {
      Region.LoadFromStream(Case.Bytes);
      ADD_FAILURE() << Case.Name << " was accepted";
    } catch (const EInvalidRegionData& Error) {
      EXPECT_STREQ(Error.what(), "Region data is either invalid or corrupt") << Case.Name;
    }
    EXPECT_EQ(Region.Size(), 0) << Case.Name;
    // A refusal empties the region without raising OnChange, unlike loading the valid empty
    // record.
    EXPECT_EQ(Changes.Count, 0) << Case.Name;
  }
}

TEST(RegionRecord, EveryFlippedPayloadByteIsDetected) {
  TRegionData Source;
  Fill(Source, Sequence(64));
  const TBytes Saved = Source.SaveToStream();
  // Index 5 is the first payload byte, after four length bytes and the check byte. One flipped bit
  // in a covered byte always changes an exclusive or.
  for (std::size_t I = 5; I < Saved.size(); ++I) {
    TBytes Damaged = Saved;
    Damaged[I] ^= 0x01;
    TRegionData Region;
    EXPECT_THROW(Region.LoadFromStream(Damaged), EInvalidRegionData) << I;
    EXPECT_EQ(Region.Size(), 0) << I;
  }
}

TEST(RegionRecord, TheCheckCoversOnlyTheLengthModulo65536) {
  // 70,000 mod 65,536 = 4,464: byte 4,463 is the last one covered, so the last byte's bits
  // are not in the check.
  TBytes Payload(70'000, 0);
  Payload[0] = 0x11;
  Payload[4'463] = 0x02;
  Payload[69'999] = 0x80;
  // 0x11 ^ 0x02 = 0x13. Had the last byte been covered too, the result would be 0x93.
  EXPECT_EQ(RegionChecksum(Payload), 0x13);

  TRegionData Source;
  Fill(Source, Payload);
  const TBytes Saved = Source.SaveToStream();
  EXPECT_EQ(Saved[4], 0x13);

  TBytes Beyond = Saved;
  // Payload byte 4,464 is the first one outside the check, so the changed record still loads, with
  // the change in it.
  Beyond[5 + 4'464] ^= 0x22;
  TRegionData Region;
  Region.LoadFromStream(Beyond);
  EXPECT_EQ(Region.Size(), 70'000);
  EXPECT_EQ(Region.Payload()[4'464], 0x22);

  TBytes Inside = Saved;
  // The last covered byte goes from 0x02 to 0x03, which makes the check 0x12 against the stored
  // 0x13. Region still holds the 70,000 bytes loaded above, so the refusal has something to clear.
  Inside[5 + 4'463] ^= 0x01;
  EXPECT_THROW(Region.LoadFromStream(Inside), EInvalidRegionData);
  EXPECT_EQ(Region.Size(), 0);
}

TEST(RegionRecord, AssignCopiesThePayloadAndRaisesOnChange) {
  TRegionData Source;
  Fill(Source, Sequence(20));
  TRegionData Region;
  Fill(Region, Sequence(3));
  TChangeCounter Changes(Region);
  Region.Assign(Source);
  EXPECT_EQ(AsBytes(Region.Payload()), Sequence(20));
  EXPECT_EQ(Changes.Count, 1);

  Region.Assign(TRegionData());
  EXPECT_EQ(Region.Size(), 0);
  EXPECT_EQ(Changes.Count, 2);

  // A region assigned to itself keeps its payload.
  Fill(Region, Sequence(5));
  // Count rises by one over the Fill and this call together.
  Region.Assign(Region);
  EXPECT_EQ(AsBytes(Region.Payload()), Sequence(5));
  EXPECT_EQ(Changes.Count, 3);
}

TEST(RegionRecord, SetSizeKeepsThePayloadOnlyForTheSameSize) {
  TRegionData Region;
  Fill(Region, Sequence(4));
  Region.SetSize(4);
  EXPECT_EQ(AsBytes(Region.Payload()), Sequence(4));
  // Growing from 4 to 6 gives six zeros, not the old four bytes followed by two zeros. A negative
  // size counts as 0.
  Region.SetSize(6);
  EXPECT_EQ(AsBytes(Region.Payload()), TBytes(6, 0));
  Region.SetSize(-3);
  EXPECT_EQ(Region.Size(), 0);
}

// LoadFromFile over the POSIX file system, on drive D:.
class RegionRecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Template =
        (std::filesystem::temp_directory_path() / "region_record_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and FRoot can
    // only be taken from it afterwards.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    FRoot = Template;
  }
  void TearDown() override {
    std::error_code Ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // TearDown.
    std::filesystem::remove_all(FRoot, Ignored);
  }
  void Write(const std::string& Name, const TBytes& Bytes) {
    // The temporary stream is closed when the statement ends, so the file is complete before a
    // test loads it.
    std::ofstream(FRoot / Name, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
  }
  backends::posix::TPosixFileSystem Files() {
    backends::posix::TDriveTable Drives;
    Drives.Add('D', FRoot, backends::posix::TDriveKind::CdRom);
    // The second argument makes the root of D: the current folder, which is how the bare name
    // "trailing.rgn" is found.
    return backends::posix::TPosixFileSystem(Drives, "D:\\");
  }

  std::filesystem::path FRoot;
};

TEST_F(RegionRecordFile, ReadsTheRecordThatIsTheWholeFile) {
  TRegionData Source;
  Fill(Source, Sequence(40));
  Write("menu.rgn", Source.SaveToStream());
  TBytes Trailing = Source.SaveToStream();
  Trailing.push_back(0);
  Write("trailing.rgn", Trailing);
  auto FileSystem = Files();

  TRegionData Region;
  TChangeCounter Changes(Region);
  // The file was written as "menu.rgn", so this also needs a lookup that ignores case.
  Region.LoadFromFile(FileSystem, "D:\\MENU.RGN");
  EXPECT_EQ(AsBytes(Region.Payload()), Sequence(40));
  EXPECT_EQ(Changes.Count, 1);

  // One byte after the record is enough for a refusal, and it clears the forty bytes loaded
  // before.
  EXPECT_THROW(Region.LoadFromFile(FileSystem, "trailing.rgn"), EInvalidRegionData);
  EXPECT_EQ(Region.Size(), 0);
  // A file that cannot be found raises the file system's own error, not EInvalidRegionData, and
  // Count stays at 1 through both failures.
  EXPECT_THROW(Region.LoadFromFile(FileSystem, "D:\\missing.rgn"), platform::EFileError);
  EXPECT_EQ(Changes.Count, 1);
}

}  // namespace
}  // namespace launcher::shapes
