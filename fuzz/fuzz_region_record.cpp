// The region record of a window shape (a LOADSHAPE file), then its payload as the headless and
// desktop windows read it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shapes/region_data.h"
#include "shapes/region_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace launcher::shapes;
  const std::span<const std::uint8_t> Record(Data, Size);
  TRegionData Region;
  try {
    Region.LoadFromStream(Record);
  } catch (const EInvalidRegionData&) {
    if (Region.Size() != 0) std::abort();  // a refused record leaves the region empty
    return 0;
  }
  // A record that is read is written back byte for byte.
  const std::vector<std::uint8_t> Saved = Region.SaveToStream();
  if (Saved.size() != Size || !std::equal(Saved.begin(), Saved.end(), Record.begin())) {
    std::abort();
  }
  (void)ReadRegionPayload(Region.Payload());
  return 0;
}
