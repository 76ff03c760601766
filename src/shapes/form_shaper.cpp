/*
 * Keeps a window's shape in step with the region data it owns. Switching the active flag, changing
 * the form, and loading or assigning data all lead to ApplyRegion, which sends the window either
 * the payload or an empty region.
 */
#include "shapes/form_shaper.h"

namespace launcher::shapes {

TFormShaper::TFormShaper(platform::TPlatformWindow* Form)
    : FForm(Form), FRegionData(std::make_unique<TRegionData>()) {
  // Data loaded through RegionData() bypasses the setters, so only this callback carries it to the
  // form.
  FRegionData->OnChange = [this](TRegionData&) { ApplyRegion(); };
}

// The window keeps whatever shape it has: the shaper may go before its form.
TFormShaper::~TFormShaper() = default;

void TFormShaper::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  ApplyRegion();
}

void TFormShaper::SetForm(platform::TPlatformWindow* Value) {
  if (Value == FForm) return;
  if (FForm != nullptr) FForm->SetRegion({});
  FForm = Value;
  ApplyRegion();
}

void TFormShaper::SetRegionData(const TRegionData& Value) {
  FRegionData->Assign(Value);
  ApplyRegion();
}

void TFormShaper::ApplyRegion() {
  if (FForm == nullptr) return;
  if (FActive && FRegionData->Size() > 0) {
    FForm->SetRegion(FRegionData->Payload());
  } else {
    FForm->SetRegion({});
  }
}

}  // namespace launcher::shapes
