#pragma once

namespace launcher::backends::win32 {

// COM for the user-interface thread while the object lives (single-threaded apartment, as the
// shell's objects want it). A thread that had COM already keeps it as it was.
class TComApartment {
 public:
  TComApartment();
  ~TComApartment();
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;

 private:
  bool FInitialized = false;
};

}  // namespace launcher::backends::win32
