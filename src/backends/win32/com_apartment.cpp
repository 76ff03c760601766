/*
 * Enters COM on construction and leaves it on destruction; S_FALSE, COM already initialized alike,
 * counts as success and is balanced too.
 */
#include "backends/win32/com_apartment.h"

#include <objbase.h>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

TComApartment::TComApartment()
    : FInitialized(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

TComApartment::~TComApartment() {
  if (FInitialized) CoUninitialize();
}

}  // namespace launcher::backends::win32
