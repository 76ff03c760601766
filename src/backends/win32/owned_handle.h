#pragma once

#include <utility>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// A kernel handle (file, mutex ...), closed with the object. Null and INVALID_HANDLE_VALUE are
// no handle: the system's functions give one or the other for a failure.
class TOwnedHandle {
 public:
  TOwnedHandle() = default;
  explicit TOwnedHandle(HANDLE Handle) : FHandle(Handle) {}
  TOwnedHandle(TOwnedHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, nullptr)) {}
  TOwnedHandle& operator=(TOwnedHandle&& Other) noexcept {
    if (this != &Other) {
      Close();
      FHandle = std::exchange(Other.FHandle, nullptr);
    }
    return *this;
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  ~TOwnedHandle() { Close(); }

  HANDLE Get() const { return FHandle; }
  bool Valid() const { return FHandle != nullptr && FHandle != INVALID_HANDLE_VALUE; }

 private:
  void Close() {
    if (Valid()) CloseHandle(FHandle);
    FHandle = nullptr;
  }

  HANDLE FHandle = nullptr;
};

}  // namespace launcher::backends::win32
