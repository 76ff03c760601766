#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace launcher::end_to_end {
namespace {

constexpr std::chrono::milliseconds PollInterval{10};

std::vector<char*> Pointers(std::vector<std::string>& Texts) {
  std::vector<char*> Result;
  for (std::string& Text : Texts) Result.push_back(Text.data());
  Result.push_back(nullptr);
  return Result;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeChild(const char* Program, char* const* Argv, char* const* Envp,
                              const char* Directory, int LogDescriptor,
                              const std::vector<int>& Keep,
                              const std::optional<TUserIdentity>& User) {
  ::setpgid(0, 0);
  // The groups first: once the user is changed, they can no longer be.
  if (User &&
      (::setgroups(0, nullptr) != 0 || ::setgid(User->Gid) != 0 || ::setuid(User->Uid) != 0))
    ::_exit(125);
  // A test program killed by the runner's time-out takes its servers and launchers with it.
  // After the change of user, which clears this setting.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Ignored signals stay ignored across exec: the child gets the defaults whatever the runner set.
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  const int Null = ::open("/dev/null", O_RDONLY);
  if (Null >= 0) ::dup2(Null, STDIN_FILENO);
  if (LogDescriptor >= 0) {
    ::dup2(LogDescriptor, STDOUT_FILENO);
    ::dup2(LogDescriptor, STDERR_FILENO);
  }
  for (const int Descriptor : Keep) {
    const int Flags = ::fcntl(Descriptor, F_GETFD);
    if (Flags >= 0) ::fcntl(Descriptor, F_SETFD, Flags & ~FD_CLOEXEC);
  }
  // As the new user: a folder that user cannot reach fails here, not in the program.
  if (Directory[0] != '\0' && ::chdir(Directory) != 0) ::_exit(126);
  ::execve(Program, Argv, Envp);
  ::_exit(127);
}

}  // namespace

TChildProcess::TChildProcess(const TChildSpec& Spec) {
  std::vector<std::string> ArgumentTexts{Spec.Program.string()};
  ArgumentTexts.insert(ArgumentTexts.end(), Spec.Arguments.begin(), Spec.Arguments.end());
  std::vector<std::string> EnvironmentTexts = Spec.Environment;
  const std::vector<char*> Argv = Pointers(ArgumentTexts);
  const std::vector<char*> Envp = Pointers(EnvironmentTexts);
  const std::string Program = Spec.Program.string();
  const std::string Directory = Spec.WorkingDirectory.string();
  const std::string Log = Spec.LogFile.empty() ? std::string("/dev/null") : Spec.LogFile.string();

  const int LogDescriptor = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (LogDescriptor < 0) throw std::system_error(errno, std::generic_category(), Log);
  FPid = ::fork();
  if (FPid == 0) {
    BecomeChild(Program.c_str(), Argv.data(), Envp.data(), Directory.c_str(), LogDescriptor,
                Spec.KeepDescriptors, Spec.User);
  }
  const int ForkError = errno;
  ::close(LogDescriptor);
  if (FPid < 0) throw std::system_error(ForkError, std::generic_category(), "fork");
  // Set here too, so that the group exists before Stop can name it, whichever side runs first.
  ::setpgid(FPid, FPid);
}

TChildProcess::~TChildProcess() { Stop(); }

bool TChildProcess::Exited(bool Block) {
  if (FStatus) return true;
  // WNOWAIT leaves the process a zombie: its id, and so its group's, cannot be taken by another
  // process until Stop has ended the rest of the group and reaped it.
  siginfo_t Info{};
  int Result;
  do {
    Result =
        ::waitid(P_PID, static_cast<id_t>(FPid), &Info, WEXITED | WNOWAIT | (Block ? 0 : WNOHANG));
  } while (Result < 0 && errno == EINTR);
  if (Result != 0 || Info.si_pid != FPid) return false;
  FStatus = Info.si_code == CLD_EXITED ? Info.si_status : 128 + Info.si_status;
  return true;
}

bool TChildProcess::Running() { return !Exited(false); }

std::optional<int> TChildProcess::WaitForExit(std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  while (!Exited(false)) {
    if (std::chrono::steady_clock::now() >= Deadline) return std::nullopt;
    std::this_thread::sleep_for(PollInterval);
  }
  return FStatus;
}

void TChildProcess::Stop() {
  if (FPid <= 0) return;
  if (!Exited(false)) {
    ::kill(-FPid, SIGTERM);
    WaitForExit(GraceTime);
  }
  // The whole group, whatever the program left running in it; then the zombie is reaped.
  ::kill(-FPid, SIGKILL);
  Exited(true);
  int Status = 0;
  while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
  }
  FPid = -1;
}

std::string InheritedVariable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value == nullptr ? std::string() : std::string(Value);
}

}  // namespace launcher::end_to_end
