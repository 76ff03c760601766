#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// A user of the system that a child runs as: its user and group; it keeps no supplementary
// group. Switching to it needs a harness run as root.
struct TUserIdentity {
  uid_t Uid;
  gid_t Gid;
};

// What a child process is started with. The program is run directly with this argument vector
// and this environment, never through a shell.
struct TChildSpec {
  std::filesystem::path Program;
  std::vector<std::string> Arguments;      // after the program's own name
  std::vector<std::string> Environment;    // NAME=VALUE, the whole environment
  std::filesystem::path WorkingDirectory;  // empty: the test's own
  std::filesystem::path LogFile;           // standard output and error; empty: /dev/null
  std::vector<int> KeepDescriptors;        // further descriptors the child inherits as they are
  std::optional<TUserIdentity> User;       // switched to before the program starts; none: ours
};

// A process started by a test, in a process group of its own. However the test ends, the
// process and its group are ended with the object: asked first, then killed after a grace time,
// so that a hung program never outlives its test.
class TChildProcess {
 public:
  explicit TChildProcess(const TChildSpec& Spec);
  ~TChildProcess();

  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  pid_t Pid() const { return FPid; }

  // The exit status once the process has ended by itself (a signal gives 128 + its number),
  // or nothing when it is still running when Timeout has passed.
  std::optional<int> WaitForExit(std::chrono::milliseconds Timeout);
  bool Running();

  // Ends the process group at once (SIGTERM, then SIGKILL after the grace time) and reaps it.
  void Stop();

  static constexpr std::chrono::milliseconds GraceTime{2000};

 private:
  bool Exited(bool Block);

  pid_t FPid = -1;
  std::optional<int> FStatus;
};

// The environment variable NAME of this test process, or empty.
std::string InheritedVariable(const char* Name);

}  // namespace launcher::end_to_end
