#pragma once

#include <memory>
#include <string>

#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

// The system's named mutexes, in the session's namespace: one for every process of the user's
// logon. A thread owns a mutex recursively, each wait needing its own release; a mutex whose
// owning thread ends unreleased is abandoned, and the next wait obtains it as Abandoned.
class TWin32MutexFactory final : public platform::TMutexFactory {
 public:
  // Throws ESystemError, with the system's reason, when the name cannot be a mutex (another
  // kind of object has it, or it is too long).
  std::unique_ptr<platform::TSystemMutex> Open(const std::string& Name) override;
};

}  // namespace launcher::backends::win32
