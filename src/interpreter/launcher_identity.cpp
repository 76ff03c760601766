// The launcher identity: one launcher of an identity at a time, held by a system mutex.

#include "interpreter/interpreter.h"
#include "interpreter/scoped_flag.h"
#include "support/mutex.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

std::string LauncherMutexName(std::string_view Id) {
  // Names of system objects are limited; the identity is cut to fit, so identities that
  // differ only further on are the same launcher.
  constexpr std::size_t MaxNameLength = 114;
  std::string Name = "QuorvantelixID" + support::TrimSpacesAndControls(Id);
  std::erase(Name, '\\');
  if (Name.size() > MaxNameLength) Name.resize(MaxNameLength);
  return support::UpperCaseAscii(Name);
}

void TInterpreter::ApplyLauncherId(const std::string& Id) {
  const std::string Name = LauncherMutexName(Id);
  if (FMutex && FMutex->Name() == Name) return;
  FMutex.reset();
  if (Name == LauncherMutexName("")) return;  // no identity at all
  try {
    auto Mutex = std::make_unique<support::TMutex>(FPlatform.Mutexes(), Name);
    if (Mutex->TryAcquire()) {
      FMutex = std::move(Mutex);
      return;
    }
    Mutex.reset();
    // Another launcher has this identity: this one gives way, after Launcher_Close, which runs
    // even when it runs already (it cannot come back here: its LAUNCHERID is made now). A close
    // it asks for itself does not run it again.
    if (TScriptProcedure* Close = FindProcedure("Launcher_Close")) {
      const TScopedFlag Running(FRunningLauncherClose);
      RunProcedure(Close, false);
    }
    FCloseRequested = true;
  } catch (const std::exception&) {
    // A mutex the system refuses, or a failure inside Launcher_Close, leaves the launcher
    // running without an identity.
  }
}

}  // namespace launcher::interpreter
