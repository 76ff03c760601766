#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "child_process.h"
#include "pictures/bitmap.h"

struct _XDisplay;

namespace launcher::end_to_end {

// A virtual X server of its own for one test: Xvfb on a free display number, 800 x 600 at 24
// bits, a black root window, no window manager, no TCP. The test's own connection reads the
// screen; child processes reach the server through the DISPLAY of their own environment, the
// test process's environment is never changed. Started without an authorization file, the
// server takes local connections of every user: a child may run as another user than the test.
class TXvfbServer {
 public:
  static constexpr int Width = 800;
  static constexpr int Height = 600;

  // LogFile receives the server's messages. Throws when the server does not answer in time.
  explicit TXvfbServer(const std::filesystem::path& LogFile);
  ~TXvfbServer();

  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  // ":N", for a child's DISPLAY.
  const std::string& DisplayName() const { return FDisplayName; }

  // The whole screen as the server holds it now, as 0x00RRGGBB pixels.
  pictures::TBitmap Capture() const;

  static constexpr std::chrono::seconds StartTimeout{20};

 private:
  std::unique_ptr<TChildProcess> FServer;
  std::string FDisplayName;
  _XDisplay* FConnection = nullptr;
};

}  // namespace launcher::end_to_end
