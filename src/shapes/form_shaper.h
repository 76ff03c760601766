#pragma once

#include <memory>

#include "platform/window.h"
#include "shapes/region_data.h"

namespace launcher::shapes {

// Gives a window the shape of its region data while active: the region is applied whenever the
// shaper is switched on, its form changes or its data changes.
class TFormShaper {
 public:
  // Form is the owner's window (not owned; may be null); no region is applied yet.
  explicit TFormShaper(platform::TPlatformWindow* Form);
  // Leaves the form's shape as it is.
  ~TFormShaper();

  TFormShaper(const TFormShaper&) = delete;
  TFormShaper& operator=(const TFormShaper&) = delete;

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  platform::TPlatformWindow* Form() const { return FForm; }
  // Takes the shape off the old form, then shapes the new one.
  void SetForm(platform::TPlatformWindow* Value);
  TRegionData& RegionData() { return *FRegionData; }
  void SetRegionData(const TRegionData& Value);
  // The form is going away: forget it without touching it.
  void FormDestroyed() { FForm = nullptr; }

  // Sets the form's region: the payload while active and not empty, otherwise none.
  void ApplyRegion();

 private:
  bool FActive = false;
  platform::TPlatformWindow* FForm;
  std::unique_ptr<TRegionData> FRegionData;
};

}  // namespace launcher::shapes
