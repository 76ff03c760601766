#include "backends/win32/win32_mutexes.h"

#include <utility>

#include "backends/win32/owned_handle.h"
#include "backends/win32/system_error_text.h"
#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

namespace {

class TWin32Mutex final : public platform::TSystemMutex {
 public:
  explicit TWin32Mutex(TOwnedHandle Handle) : FHandle(std::move(Handle)) {}
  TWin32Mutex(const TWin32Mutex&) = delete;
  TWin32Mutex& operator=(const TWin32Mutex&) = delete;
  // Closing a handle would leave what this object owns owned until the thread ends.
  ~TWin32Mutex() override {
    while (FOwnedHere > 0) ReleaseOwnership();
  }

  platform::TMutexWait TryWait() override {
    switch (WaitForSingleObject(FHandle.Get(), 0)) {
      case WAIT_OBJECT_0:
        ++FOwnedHere;
        return platform::TMutexWait::Obtained;
      case WAIT_ABANDONED:
        ++FOwnedHere;
        return platform::TMutexWait::Abandoned;
      case WAIT_TIMEOUT:
        return platform::TMutexWait::TimedOut;
      default:
        return platform::TMutexWait::Failed;
    }
  }

  // Only what this object's waits took: another object of the name in the same thread keeps
  // its own ownership.
  void ReleaseOwnership() override {
    if (FOwnedHere == 0) return;
    --FOwnedHere;
    ReleaseMutex(FHandle.Get());
  }

 private:
  TOwnedHandle FHandle;
  int FOwnedHere = 0;
};

}  // namespace

std::unique_ptr<platform::TSystemMutex> TWin32MutexFactory::Open(const std::string& Name) {
  // A name cut at a NUL would be another mutex.
  if (Name.find('\0') != std::string::npos) {
    throw platform::ESystemError("Cannot create a mutex whose name holds a NUL");
  }
  TOwnedHandle Handle(CreateMutexA(nullptr, FALSE, Name.empty() ? nullptr : Name.c_str()));
  if (!Handle.Valid()) {
    throw platform::ESystemError("Cannot create the mutex \"" + Name +
                                 "\": " + SystemErrorText(GetLastError()));
  }
  return std::make_unique<TWin32Mutex>(std::move(Handle));
}

}  // namespace launcher::backends::win32
