/*
 * Keeps an ownership flag beside a system mutex handle, so that repeated acquiring or releasing
 * does not reach the handle.
 */
#include "support/mutex.h"

namespace launcher::support {

// FName is declared before FHandle, so it is already filled when Open reads it.
TMutex::TMutex(platform::TMutexFactory& Factory, std::string Name)
    : FName(std::move(Name)), FHandle(Factory.Open(FName)) {}

TMutex::~TMutex() { Release(); }

bool TMutex::TryAcquire() {
  if (FOwned) return true;
  const platform::TMutexWait Result = FHandle->TryWait();
  FOwned = Result == platform::TMutexWait::Obtained || Result == platform::TMutexWait::Abandoned;
  return FOwned;
}

void TMutex::Release() {
  if (!FOwned) return;
  FHandle->ReleaseOwnership();
  FOwned = false;
}

}  // namespace launcher::support
