#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/application.h"
#include "platform/tick_source.h"
#include "platform/timer.h"

namespace launcher::sprites {

// A millisecond stopwatch over the platform's 32-bit tick count. It counts the wraps of the
// tick count it sees, so its time stays right past 49.7 days as long as it is read, or nudged,
// at least once in each wrap period. Stop and Start again resume the count; Reset clears it.
//
// Every operation holds the stopwatch's lock for its whole run, so one stopwatch may be used
// from several threads. A stopwatch registers with the process's nudger (when one is installed)
// for as long as it lives.
class TStopwatch {
 public:
  explicit TStopwatch(platform::TTickSource& Ticks);
  ~TStopwatch();

  TStopwatch(const TStopwatch&) = delete;
  TStopwatch& operator=(const TStopwatch&) = delete;

  // Starts counting; nothing when running already.
  void Start();
  // Stops counting and keeps the time so far; nothing when stopped already.
  void Stop();
  // Stops and clears the time.
  void Reset();
  // Milliseconds counted so far, the running stretch included.
  std::int64_t Elapsed();
  bool Running();

  // Lets a running stopwatch see the current tick count, so that no wrap goes unnoticed.
  void Nudge();

 private:
  // The tick count extended by the wraps seen since Start.
  std::int64_t ExtendedTicks();
  void NoteTick(std::uint32_t Tick);

  platform::TTickSource& FTicks;
  bool FRunning = false;
  std::int64_t FStartTicks = 0;
  std::int64_t FAccumulated = 0;
  std::uint32_t FWrapCount = 0;
  std::uint32_t FLastTick = 0;
  std::recursive_mutex FLock;
};

// Nudges every registered stopwatch once an hour, far more often than the tick count wraps,
// so that a running stopwatch left unread for weeks still shows the right time. Its timer runs
// only while some stopwatch is registered.
//
// Lock order: the nudger's lock is taken before a stopwatch's, never the other way round.
class TStopWatchNudger {
 public:
  static constexpr std::uint32_t NudgeInterval = 3600000;  // one hour, in milliseconds

  // Takes over Timer: sets its interval and handler and leaves it disabled.
  explicit TStopWatchNudger(std::unique_ptr<platform::TTimer> Timer);
  ~TStopWatchNudger();

  TStopWatchNudger(const TStopWatchNudger&) = delete;
  TStopWatchNudger& operator=(const TStopWatchNudger&) = delete;

  // Registers a stopwatch (at most once; it is not owned) and enables the timer.
  void AddStopwatch(TStopwatch* Stopwatch);
  // Unregisters a stopwatch, if registered; the timer stays enabled only while some remain.
  void RemoveStopwatch(TStopwatch* Stopwatch);
  // Nudges every registered stopwatch, in the order they were registered.
  void NudgeAll();

 private:
  std::recursive_mutex FLock;
  std::unique_ptr<platform::TTimer> FTimer;
  std::vector<TStopwatch*> FStopwatches;
};

// The process's nudger, or null when none is installed.
TStopWatchNudger* TheStopWatchNudger();

// Creates the process's nudger on the application's message loop and installs it for the
// scope's lifetime. The program entry holds one around everything that uses stopwatches; all
// windows and stopwatches are destroyed before the scope ends. Only one scope may exist at a
// time: a second throws std::logic_error. Stopwatches created while no scope exists are
// simply not nudged.
class TStopWatchNudgerScope {
 public:
  explicit TStopWatchNudgerScope(platform::TApplication& Application);
  ~TStopWatchNudgerScope();

  TStopWatchNudgerScope(const TStopWatchNudgerScope&) = delete;
  TStopWatchNudgerScope& operator=(const TStopWatchNudgerScope&) = delete;

  TStopWatchNudger& Nudger() { return *FNudger; }

 private:
  std::unique_ptr<TStopWatchNudger> FNudger;
};

}  // namespace launcher::sprites
