/*
 * Starts an Xvfb process, learns through a pipe which display number it took, connects to it as an
 * X client and reads its screen into a bitmap. The constructor needs a fixed order: pipe, process,
 * closing its own write end, reading the number, connecting. One deadline covers both the wait for
 * the number and the wait for the connection. Capture uses that connection, which is closed before
 * the process is ended.
 */
#include "xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace launcher::end_to_end {
namespace {

constexpr std::chrono::milliseconds PollInterval{20};
constexpr const char* XvfbProgram = "/usr/bin/Xvfb";

// Both ends of a pipe, closed with the object.
class TPipe {
 public:
  TPipe() {
    if (::pipe2(FEnds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
  }
  ~TPipe() {
    CloseWriteEnd();
    ::close(FEnds[0]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;
  int ReadEnd() const { return FEnds[0]; }
  int WriteEnd() const { return FEnds[1]; }
  void CloseWriteEnd() {
    if (FEnds[1] >= 0) ::close(FEnds[1]);
    // -1 marks the end as closed, so the destructor does not close a descriptor number that may by
    // then belong to something else.
    FEnds[1] = -1;
  }

 private:
  int FEnds[2] = {-1, -1};
};

// The display number that Xvfb writes, as a line, to the descriptor of -displayfd once it
// accepts connections.
std::string ReadDisplayNumber(TPipe& Pipe, TChildProcess& Server,
                              std::chrono::steady_clock::time_point Deadline) {
  std::string Text;
  // The line may arrive in pieces, so reading goes on until the newline: "9" and then "7\n" give
  // "97".
  while (Text.find('\n') == std::string::npos) {
    if (!Server.Running()) throw std::runtime_error("Xvfb ended before it gave its display");
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) throw std::runtime_error("Xvfb gave no display in time");
    pollfd Poll{Pipe.ReadEnd(), POLLIN, 0};
    // Waits at most 100 ms at a time, so that an ended server is noticed on the next turn and not
    // only at the deadline.
    const int Ready = ::poll(&Poll, 1, static_cast<int>(std::min<long>(Left.count(), 100)));
    if (Ready <= 0) continue;
    char Buffer[32];
    const ssize_t Count = ::read(Pipe.ReadEnd(), Buffer, sizeof Buffer);
    // 0 means that no write end of the pipe is open any more, so no number can follow.
    if (Count <= 0) {
      if (Count < 0 && errno == EINTR) continue;
      throw std::runtime_error("Xvfb closed its display descriptor");
    }
    Text.append(Buffer, static_cast<std::size_t>(Count));
  }
  return Text.substr(0, Text.find('\n'));
}

}  // namespace

TXvfbServer::TXvfbServer(const std::filesystem::path& LogFile) {
  if (!std::filesystem::exists(XvfbProgram))
    throw std::runtime_error(std::string(XvfbProgram) + " is missing: install the package xvfb");
  const auto Deadline = std::chrono::steady_clock::now() + StartTimeout;
  TPipe Pipe;
  TChildSpec Spec;
  Spec.Program = XvfbProgram;
  Spec.Arguments = {"-displayfd",
                    std::to_string(Pipe.WriteEnd()),
                    "-screen",
                    "0",
                    std::to_string(Width) + "x" + std::to_string(Height) + "x24",
                    "-nolisten",
                    "tcp",
                    "-br",
                    "-noreset"};
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = LogFile;
  // The write end is close-on-exec, so it has to be named here for Xvfb to inherit the descriptor
  // given after -displayfd.
  Spec.KeepDescriptors = {Pipe.WriteEnd()};
  FServer = std::make_unique<TChildProcess>(Spec);
  // If this process kept its write end, a read would never report the end of the pipe after Xvfb
  // closed its own.
  Pipe.CloseWriteEnd();
  FDisplayName = ":" + ReadDisplayNumber(Pipe, *FServer, Deadline);

  // The number comes when the server listens; the test's own connection proves that it answers.
  while ((FConnection = XOpenDisplay(FDisplayName.c_str())) == nullptr) {
    // A throw here leaves FConnection null; the destructor does not run then, but the member
    // FServer is still destroyed.
    if (std::chrono::steady_clock::now() >= Deadline)
      throw std::runtime_error("Xvfb on " + FDisplayName + " does not answer");
    std::this_thread::sleep_for(PollInterval);
  }
}

TXvfbServer::~TXvfbServer() {
  // Members are destroyed after this body, so the connection is closed first.
  if (FConnection != nullptr) XCloseDisplay(FConnection);
  // FServer's destructor ends the server.
}

pictures::TBitmap TXvfbServer::Capture() const {
  const Window Root = DefaultRootWindow(FConnection);
  // XDestroyImage is a macro: the deleter wraps it.
  const auto Destroy = [](XImage* Image) { XDestroyImage(Image); };
  // The image is freed on every way out, and unique_ptr does not call the deleter for a null
  // image.
  const std::unique_ptr<XImage, decltype(Destroy)> Image(
      XGetImage(FConnection, Root, 0, 0, Width, Height, AllPlanes, ZPixmap), Destroy);
  if (!Image) throw std::runtime_error("XGetImage of the root window failed");
  pictures::TBitmap Screen(Width, Height, 0);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      // A 24-bit TrueColor screen stores red, green and blue in the masks 0xFF0000, 0xFF00, 0xFF.
      Screen.SetPixel(X, Y, static_cast<pictures::TPixel>(XGetPixel(Image.get(), X, Y) & 0xFFFFFF));
    }
  }
  return Screen;
}

}  // namespace launcher::end_to_end
