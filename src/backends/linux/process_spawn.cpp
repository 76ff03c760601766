#include "backends/linux/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "backends/posix/file_descriptor.h"

extern char** environ;

namespace launcher::backends::linux_system {

namespace {

// What the child tells the parent when it fails; nothing at all when the program runs.
struct TReport {
  int Stage = 0;
  int Error = 0;
};

// The steps of a child: only calls that are safe between fork and exec in a process with
// threads.
[[noreturn]] void Fail(int Pipe, TSpawnResult::TStage Stage, int Error) {
  const TReport Report{static_cast<int>(Stage), Error};
  [[maybe_unused]] const ssize_t Written = ::write(Pipe, &Report, sizeof Report);
  ::_exit(127);
}

[[noreturn]] void RunProgram(int Pipe, const char* Program, char* const* Arguments,
                             const char* Directory) {
  sigset_t None;
  sigemptyset(&None);
  ::sigprocmask(SIG_SETMASK, &None, nullptr);
  for (int Signal = 1; Signal < NSIG; ++Signal) {
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    ::sigaction(Signal, &Default, nullptr);  // fails harmlessly for those that cannot change
  }
  ::setsid();
  // Descriptors that a library opened without close-on-exec are closed on exec all the same.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  if (::chdir(Directory) != 0) Fail(Pipe, TSpawnResult::TStage::Directory, errno);
  ::execve(Program, Arguments, environ);
  Fail(Pipe, TSpawnResult::TStage::Program, errno);
}

}  // namespace

TSpawnResult StartDetached(const std::filesystem::path& Program,
                           const std::vector<std::string>& Arguments,
                           const std::filesystem::path& WorkingDirectory) {
  // Everything the children need is made before the fork: they must not allocate.
  std::vector<std::string> Texts = Arguments;
  if (Texts.empty()) Texts.push_back(Program.string());
  std::vector<char*> Vector;
  Vector.reserve(Texts.size() + 1);
  for (std::string& Text : Texts) Vector.push_back(Text.data());
  Vector.push_back(nullptr);

  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0) return {TSpawnResult::TStage::System, errno};
  const posix::TFileDescriptor ReadEnd(Pipe[0]);

  // Two forks: the program's parent ends at once, so the program is reparented to the system,
  // which reaps it, and this process never has a child left over.
  const pid_t Middle = ::fork();
  if (Middle == 0) {
    const pid_t Child = ::fork();
    if (Child < 0) Fail(Pipe[1], TSpawnResult::TStage::System, errno);
    if (Child == 0) RunProgram(Pipe[1], Program.c_str(), Vector.data(), WorkingDirectory.c_str());
    ::_exit(0);
  }
  const int ForkError = errno;
  // Only the children write: the pipe ends when the last of them has exec'd or ended.
  ::close(Pipe[1]);
  if (Middle < 0) return {TSpawnResult::TStage::System, ForkError};
  while (::waitpid(Middle, nullptr, 0) < 0 && errno == EINTR) {
  }

  // The pipe closes without a word when exec succeeds (close-on-exec), or carries the report.
  TReport Report;
  std::size_t Got = 0;
  while (Got < sizeof Report) {
    const ssize_t Count =
        ::read(ReadEnd.Get(), reinterpret_cast<char*>(&Report) + Got, sizeof Report - Got);
    if (Count < 0 && errno == EINTR) continue;
    if (Count <= 0) break;
    Got += static_cast<std::size_t>(Count);
  }
  if (Got < sizeof Report) return {};
  return {static_cast<TSpawnResult::TStage>(Report.Stage), Report.Error};
}

}  // namespace launcher::backends::linux_system
