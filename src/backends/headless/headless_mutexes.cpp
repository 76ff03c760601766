#include "backends/headless/headless_mutexes.h"

namespace launcher::backends::headless {

class THeadlessMutexFactory::TMutex final : public platform::TSystemMutex {
 public:
  TMutex(THeadlessMutexFactory& Factory, std::string Name)
      : FFactory(Factory), FName(std::move(Name)) {}
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;
  // Closing the last handle of an owner that never released abandons the mutex; the next
  // wait obtains it, which is what a free mutex gives too.
  ~TMutex() override {
    while (FOwnedHere > 0) ReleaseOwnership();
  }

  platform::TMutexWait TryWait() override {
    // An unnamed mutex is private: nobody else can hold it.
    const bool Free = FName.empty() || FFactory.FTaken.count(FName) == 0;
    if (Free) {
      ++FOwnedHere;
      if (!FName.empty()) ++FFactory.FOwned[FName];
    }
    Write(Free, "wait");
    return Free ? platform::TMutexWait::Obtained : platform::TMutexWait::TimedOut;
  }

  void ReleaseOwnership() override {
    if (FOwnedHere == 0) return;
    --FOwnedHere;
    if (!FName.empty() && --FFactory.FOwned[FName] == 0) FFactory.FOwned.erase(FName);
    Write(FOwnedHere > 0, "release");
  }

 private:
  void Write(bool Owned, const char* Op) {
    FFactory.FTranscript.Write("mutex",
                               {{"op", Op}, {"name", TTranscript::Text(FName)}, {"owned", Owned}});
  }

  THeadlessMutexFactory& FFactory;
  std::string FName;
  int FOwnedHere = 0;
};

std::unique_ptr<platform::TSystemMutex> THeadlessMutexFactory::Open(const std::string& Name) {
  return std::make_unique<TMutex>(*this, Name);
}

int THeadlessMutexFactory::OwnedCount(const std::string& Name) const {
  const auto It = FOwned.find(Name);
  return It == FOwned.end() ? 0 : It->second;
}

}  // namespace launcher::backends::headless
