#pragma once

#include <unistd.h>

#include <utility>

namespace launcher::backends::posix {

// Owns a file descriptor (a negative one is none) and closes it with the object.
class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  TFileDescriptor(TFileDescriptor&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept {
    if (this != &Other) {
      Reset();
      FFd = std::exchange(Other.FFd, -1);
    }
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() { Reset(); }

  int Get() const { return FFd; }
  bool IsOpen() const { return FFd >= 0; }

  // Closes now and reports whether the close succeeded (it may report a late write error).
  bool Close() { return ::close(std::exchange(FFd, -1)) == 0; }

 private:
  void Reset() {
    if (FFd >= 0) ::close(std::exchange(FFd, -1));
  }

  int FFd = -1;
};

}  // namespace launcher::backends::posix
