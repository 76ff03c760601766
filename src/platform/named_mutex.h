#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace launcher::platform {

// The system refused an operation; the message says what and why.
class ESystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a wait of no time on a mutex found.
enum class TMutexWait {
  Obtained,   // this caller owns it now
  Abandoned,  // its owner ended without releasing it; this caller owns it now
  TimedOut,   // another owner holds it
  Failed,
};

// A system-wide mutex shared by name between the processes of one user's logon. Closing it
// (destroying the object) gives up ownership; so does the end of the process, however it ends.
class TSystemMutex {
 public:
  virtual ~TSystemMutex() = default;

  // Tries to own the mutex without waiting.
  virtual TMutexWait TryWait() = 0;
  // Gives up the ownership that a successful wait took.
  virtual void ReleaseOwnership() = 0;
};

class TMutexFactory {
 public:
  virtual ~TMutexFactory() = default;

  // Opens the mutex called Name, creating it when no process has it; not owned. An empty name
  // makes a private mutex that no other process can see. Throws ESystemError when the system
  // refuses.
  virtual std::unique_ptr<TSystemMutex> Open(const std::string& Name) = 0;
};

}  // namespace launcher::platform
