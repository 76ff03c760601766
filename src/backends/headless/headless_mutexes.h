#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "backends/headless/transcript.h"
#include "platform/named_mutex.h"

namespace launcher::backends::headless {

// The system mutexes of the virtual machine. Names given as taken are owned by another
// process for the whole run. The launcher's one thread owns the others as a Windows thread
// does: recursively, so a second wait of the same thread succeeds and needs its own release.
// Each wait writes a `mutex` line with the name and whether this process owns it now, and each
// release a line with `owned` false.
class THeadlessMutexFactory final : public platform::TMutexFactory {
 public:
  THeadlessMutexFactory(TTranscript& Transcript, std::set<std::string> Taken)
      : FTranscript(Transcript), FTaken(std::move(Taken)) {}

  std::unique_ptr<platform::TSystemMutex> Open(const std::string& Name) override;

  // How often this process owns the mutex of that name now.
  int OwnedCount(const std::string& Name) const;

 private:
  class TMutex;

  TTranscript& FTranscript;
  std::set<std::string> FTaken;
  std::map<std::string, int> FOwned;
};

}  // namespace launcher::backends::headless
