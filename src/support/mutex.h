#pragma once

#include <memory>
#include <string>

#include "platform/named_mutex.h"

namespace launcher::support {

// A named system mutex, shared by name between processes, held for as long as this object
// lives. Owning is tried once and never waits, so a launcher never hangs behind another.
class TMutex {
 public:
  // Opens the mutex called Name (creating it when nobody has it), not owned. Throws
  // platform::ESystemError when the system refuses it.
  TMutex(platform::TMutexFactory& Factory, std::string Name);
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;
  // Releases the mutex and closes it.
  ~TMutex();

  // True when this object owns the mutex now; a mutex whose owner ended without releasing it
  // counts as obtained.
  bool TryAcquire();
  // Gives up ownership; nothing when not owned.
  void Release();

  const std::string& Name() const { return FName; }
  bool Owned() const { return FOwned; }

 private:
  std::string FName;
  std::unique_ptr<platform::TSystemMutex> FHandle;
  bool FOwned = false;
};

}  // namespace launcher::support
