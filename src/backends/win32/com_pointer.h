#pragma once

namespace launcher::backends::win32 {

// A COM interface pointer, released when it goes out of scope.
template <typename TInterface>
class TComPointer {
 public:
  TComPointer() = default;
  TComPointer(const TComPointer&) = delete;
  TComPointer& operator=(const TComPointer&) = delete;
  ~TComPointer() {
    if (FPointer != nullptr) FPointer->Release();
  }

  // Where a call that hands out an interface stores it; the pointer held before is released.
  TInterface** Receive() {
    if (FPointer != nullptr) {
      FPointer->Release();
      FPointer = nullptr;
    }
    return &FPointer;
  }
  // For calls that take the address as void** (CoCreateInstance, QueryInterface).
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }

 private:
  TInterface* FPointer = nullptr;
};

}  // namespace launcher::backends::win32
