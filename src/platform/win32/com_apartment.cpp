/*
 * Pairs a successful COM initialisation with one release on destruction.
 */
#include "platform/win32/com_apartment.h"

#include <objbase.h>

#include "platform/win32/windows_api.h"

namespace launcher::platform::win32 {

TComApartment::TComApartment()
    : FInitialized(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

TComApartment::~TComApartment() {
  // S_FALSE (already initialised) counts as success and needs this call too.
  if (FInitialized) CoUninitialize();
}

}  // namespace launcher::platform::win32
