// The form shaper: when it sets a window's region, and when it leaves the window alone.

#include "shapes/form_shaper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace launcher::shapes {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A window that records every region it is given; the rest does nothing.
class TRegionWindow final : public platform::TPlatformWindow {
 public:
  void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void Show() override {}
  void Hide() override {}
  void BringToFront() override {}
  void SetEnabled(bool) override {}
  void SetStayOnTop(bool) override {}
  void SetRegion(std::span<const std::uint8_t> Payload) override {
    // A span owns nothing, and the bytes behind it change with the next load, so each call is
    // stored as a copy. An empty span becomes an empty entry.
    Regions.emplace_back(Payload.begin(), Payload.end());
  }
  void Paint(const platform::TPixelImage&, std::int32_t, std::int32_t) override {}
  void SetCursor(platform::TCursorShape) override {}
  void ReleaseCapture() override {}
  void BeginSystemMove() override {}
  void Release() override {}

  std::vector<TBytes> Regions;  // every SetRegion, in order; empty = no region
};

// These are not real region payloads: both are shorter than the 32-byte header. The shaper hands
// bytes to the window without parsing them, so any distinct values serve.
const TBytes Shape{0xA1, 0xB2, 0xC3, 0xD4};
const TBytes OtherShape{0x01, 0x02};

TBytes RecordOf(const TBytes& Payload) {
  TRegionData Region;
  // The size has to be set first, because Payload() spans only the bytes the region currently
  // holds. Saving then adds the length and check byte that LoadFromStream verifies.
  Region.SetSize(static_cast<std::int32_t>(Payload.size()));
  std::copy(Payload.begin(), Payload.end(), Region.Payload().begin());
  return Region.SaveToStream();
}

TEST(FormShaper, AppliesNothingUntilItsDataOrStateChanges) {
  TRegionWindow Window;
  TFormShaper Shaper(&Window);
  // Construction only stores the window; no SetRegion call has been made yet.
  EXPECT_EQ(Shaper.Form(), &Window);
  EXPECT_FALSE(Shaper.Active());
  EXPECT_TRUE(Window.Regions.empty());

  // Loading while inactive applies "no region"; switching on applies the payload.
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  Shaper.SetActive(true);
  EXPECT_EQ(Window.Regions, (std::vector<TBytes>{{}, Shape}));

  // Loading while active applies the new shape at once.
  Shaper.RegionData().LoadFromStream(RecordOf(OtherShape));
  EXPECT_EQ(Window.Regions.back(), OtherShape);
}

TEST(FormShaper, ActiveActsOnlyOnAChange) {
  TRegionWindow Window;
  TFormShaper Shaper(&Window);
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  Shaper.SetActive(true);
  // Counted after the first activation, so that each later step can be checked by how many calls
  // it adds: none for a repeated value, exactly one for a real change.
  const std::size_t Before = Window.Regions.size();
  Shaper.SetActive(true);
  EXPECT_EQ(Window.Regions.size(), Before);
  Shaper.SetActive(false);
  ASSERT_EQ(Window.Regions.size(), Before + 1);
  EXPECT_EQ(Window.Regions.back(), TBytes{});
  Shaper.SetActive(false);
  EXPECT_EQ(Window.Regions.size(), Before + 1);
}

TEST(FormShaper, TheEmptyRecordShowsTheWholeWindow) {
  TRegionWindow Window;
  TFormShaper Shaper(&Window);
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  Shaper.SetActive(true);
  // Length 0 with check byte 0 is a valid record, so the load notifies the shaper. It is still
  // active, but its payload is now empty, and an empty payload means no region.
  Shaper.RegionData().LoadFromStream(TBytes{0, 0, 0, 0, 0});
  EXPECT_EQ(Window.Regions.back(), TBytes{});
}

TEST(FormShaper, AFailedLoadLeavesTheWindowsShape) {
  TRegionWindow Window;
  TFormShaper Shaper(&Window);
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  Shaper.SetActive(true);
  const std::vector<TBytes> Before = Window.Regions;
  TBytes Damaged = RecordOf(OtherShape);
  // The record was built with check byte 0x01 ^ 0x02 = 0x03. Turning the last byte into 0x12 makes
  // the payload's XOR 0x13, so the load is refused.
  Damaged.back() ^= 0x10;
  EXPECT_THROW(Shaper.RegionData().LoadFromStream(Damaged), EInvalidRegionData);
  EXPECT_EQ(Shaper.RegionData().Size(), 0);
  // The refused load empties the data but raises no OnChange, so the shaper is not prompted and
  // the window keeps its last region.
  EXPECT_EQ(Window.Regions, Before);
  // The next application sees the emptied data.
  Shaper.ApplyRegion();
  EXPECT_EQ(Window.Regions.back(), TBytes{});
}

TEST(FormShaper, MovingToAnotherFormUnshapesTheOldOne) {
  TRegionWindow First;
  TRegionWindow Second;
  TFormShaper Shaper(&First);
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  Shaper.SetActive(true);
  // Drops the calls made during setup, so the checks below see only what SetForm does.
  First.Regions.clear();

  // Setting the form it already has is no change and must not send the region again.
  Shaper.SetForm(&First);
  EXPECT_TRUE(First.Regions.empty());

  // Each window gets exactly one call: the old one an empty region, the new one the current shape,
  // because the shaper stays active across the move.
  Shaper.SetForm(&Second);
  EXPECT_EQ(First.Regions, std::vector<TBytes>{TBytes{}});
  EXPECT_EQ(Second.Regions, std::vector<TBytes>{Shape});

  Shaper.SetForm(nullptr);
  EXPECT_EQ(Second.Regions.back(), TBytes{});
  // Without a form nothing is applied, and nothing fails.
  Shaper.SetActive(false);
  Shaper.RegionData().LoadFromStream(RecordOf(OtherShape));
  // The two entries are Shape from the move and the empty region from SetForm(nullptr).
  // Deactivating and loading afterwards added nothing.
  EXPECT_EQ(Second.Regions.size(), 2u);
}

TEST(FormShaper, SetRegionDataCopiesAndApplies) {
  TRegionWindow Window;
  TFormShaper Shaper(&Window);
  Shaper.SetActive(true);
  // Activating without data has already applied an empty region, which would break the loop below
  // that expects only Shape.
  Window.Regions.clear();
  TRegionData Source;
  Source.LoadFromStream(RecordOf(Shape));
  Shaper.SetRegionData(Source);
  // Emptying the source shows that the shaper holds its own copy of the payload.
  Source.Clear();
  EXPECT_EQ(Shaper.RegionData().Size(), static_cast<std::int32_t>(Shape.size()));
  ASSERT_FALSE(Window.Regions.empty());
  // The number of applications is left open, but none may be empty or partial, so the window never
  // flashes unshaped while the data is replaced.
  for (const TBytes& Region : Window.Regions) EXPECT_EQ(Region, Shape);
  // Its own data handed back keeps the shape.
  Shaper.SetRegionData(Shaper.RegionData());
  EXPECT_EQ(Window.Regions.back(), Shape);
}

TEST(FormShaper, LeavesTheFormAloneWhenDestroyedOrWhenTheFormGoes) {
  TRegionWindow Window;
  {
    TFormShaper Shaper(&Window);
    Shaper.RegionData().LoadFromStream(RecordOf(Shape));
    Shaper.SetActive(true);
  }
  // Leaving the scope destroyed an active shaper, and its destructor did not send an empty region.
  EXPECT_EQ(Window.Regions.back(), Shape);

  const std::size_t Before = Window.Regions.size();
  TFormShaper Shaper(&Window);
  // Tells the shaper that the window is going. It forgets the pointer without a call to the
  // window, and later changes must not reach it, so the count stays at Before.
  Shaper.FormDestroyed();
  EXPECT_EQ(Shaper.Form(), nullptr);
  Shaper.SetActive(true);
  Shaper.RegionData().LoadFromStream(RecordOf(Shape));
  EXPECT_EQ(Window.Regions.size(), Before);
}

}  // namespace
}  // namespace launcher::shapes
