// The timer queue on a fake clock: order of firing, re-arming, restarts and destruction.

#include "backends/loop/timer_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launcher::backends::loop {
namespace {

// Ten clock units a millisecond, so that a queue that mixes up the two shows it.
constexpr std::int64_t UnitsPerMillisecond = 10;

// The tests move FClock by hand and nothing sleeps, so firing times are exact. Timers are locals
// of the test bodies and therefore go before the queue does.
class TimerQueue : public ::testing::Test {
 protected:
  std::int64_t FClock = 0;  // in clock units
  // The lambda reads FClock at each call, so a plain assignment moves the queue's time.
  TTimerQueue FQueue{[this] { return FClock; }, UnitsPerMillisecond};
  std::vector<std::string> FFired;

  std::int64_t NowMs() const { return FClock / UnitsPerMillisecond; }

  // The time is taken when the handler fires, not when the recorder is made, so an entry such as
  // fast@20 shows the clock at the firing.
  std::function<void()> Recorder(const std::string& Name) {
    return [this, Name] { FFired.push_back(Name + "@" + std::to_string(NowMs())); };
  }

  std::unique_ptr<platform::TTimer> Timer(const std::string& Name, std::uint32_t Interval) {
    auto Result = FQueue.CreateTimer();
    Result->SetInterval(Interval);
    Result->SetOnTimer(Recorder(Name));
    return Result;
  }

  // A loop: jumps to each due time up to UntilMs and runs the timers due there.
  void RunUntil(std::int64_t UntilMs) {
    // The loop ends when no timer waits or the next one lies past the limit. A due time equal to
    // the limit still fires.
    while (const std::optional<std::int64_t> Due = FQueue.NextDue()) {
      if (*Due > UntilMs * UnitsPerMillisecond) break;
      // After a busy spell the due time can lie in the past, and the clock must not run backwards.
      FClock = std::max(FClock, *Due);
      while (const std::optional<std::function<void()>> Handler = FQueue.TakeDue()) (*Handler)();
    }
    FClock = UntilMs * UnitsPerMillisecond;
  }
};

// Both timers are due at 60, as 2 times 30 and 3 times 20, and slow, which was made first, goes
// first.
TEST_F(TimerQueue, FiresByDueTimeAndTheOlderTimerFirstAtATie) {
  auto Slow = Timer("slow", 30);
  auto Fast = Timer("fast", 20);
  RunUntil(100);
  EXPECT_EQ(FFired, (std::vector<std::string>{"fast@20", "slow@30", "fast@40", "slow@60", "fast@60",
                                              "fast@80", "slow@90", "fast@100"}));
}

// A timer without a handler, a disabled one and one with interval 0 give no due time, so a loop
// would not wake for them. A new timer starts enabled at 1000 ms and lacks only its handler.
TEST_F(TimerQueue, OnlyArmedTimersWaitAndNothingIsTakenBeforeItsTime) {
  auto NoHandler = FQueue.CreateTimer();
  auto Disabled = Timer("disabled", 10);
  Disabled->SetEnabled(false);
  auto Zero = Timer("zero", 0);
  EXPECT_EQ(FQueue.NextDue(), std::nullopt);
  auto New = FQueue.CreateTimer();
  EXPECT_EQ(New->Interval(), 1000u);
  EXPECT_TRUE(New->Enabled());
  New->SetOnTimer(Recorder("new"));
  EXPECT_EQ(FQueue.NextDue(), 1000 * UnitsPerMillisecond);
  // This is 9999 units, one short of the due time of 10000. Rounding to milliseconds too early
  // could hide such a difference.
  FClock = 1000 * UnitsPerMillisecond - 1;
  EXPECT_EQ(FQueue.TakeDue(), std::nullopt);
  RunUntil(1000);
  EXPECT_EQ(FFired, std::vector<std::string>{"new@1000"});
}

// The timer was due at 10 but fires at 13, and its next time is 23, not 20. The nested loop then
// runs to 38, which takes in the firings at 23 and 33 and leaves 43 waiting.
TEST_F(TimerQueue, TheDueTimerIsArmedAgainBeforeItsHandlerRuns) {
  auto Tick = FQueue.CreateTimer();
  Tick->SetInterval(10);
  int Depth = 0;
  Tick->SetOnTimer([&] {
    // NextDue can be dereferenced here only because the timer was armed again before its handler
    // was called.
    FFired.push_back("tick@" + std::to_string(NowMs()) + " next " +
                     std::to_string(*FQueue.NextDue() / UnitsPerMillisecond));
    // A nested loop in the handler, waiting 25 ms: the timer fires inside it, late ticks are
    // not made up, and it counts afresh from each firing.
    if (++Depth == 1) RunUntil(NowMs() + 25);
    // The count tells the outer call from the nested ones, so only the first firing starts a loop.
    --Depth;
  });
  FClock = 13 * UnitsPerMillisecond;  // the loop was busy
  (*FQueue.TakeDue())();
  EXPECT_EQ(FFired,
            (std::vector<std::string>{"tick@13 next 23", "tick@23 next 33", "tick@33 next 43"}));
}

// A 100 ms timer is touched at 50 ms. If the count goes on, it fires at 100; a restart with 80 ms
// gives 50 + 80 = 130, and switching off and on gives 150. Setting a handler, even the first, does
// not restart the count.
TEST_F(TimerQueue, RestartsTheCountOnlyOnAChange) {
  struct TCase {
    const char* Name;
    bool HandlerAtStart;
    // The second argument is a recorder with the same name, so a replaced handler logs like the
    // one before it.
    std::function<void(platform::TTimer&, std::function<void()>)> AtFifty;
    std::vector<std::string> Fired;  // up to 300 ms, for a 100 ms timer made at 0
  };
  const std::vector<TCase> Cases = {
      {"nothing",
       true,
       [](platform::TTimer&, std::function<void()>) {},
       {"t@100", "t@200", "t@300"}},
      {"enabled again",
       true,
       [](platform::TTimer& T, std::function<void()>) { T.SetEnabled(true); },
       {"t@100", "t@200", "t@300"}},
      {"the same interval",
       true,
       [](platform::TTimer& T, std::function<void()>) { T.SetInterval(100); },
       {"t@100", "t@200", "t@300"}},
      {"a new handler",
       true,
       [](platform::TTimer& T, std::function<void()> H) { T.SetOnTimer(std::move(H)); },
       {"t@100", "t@200", "t@300"}},
      {"the first handler",
       false,
       [](platform::TTimer& T, std::function<void()> H) { T.SetOnTimer(std::move(H)); },
       {"t@100", "t@200", "t@300"}},
      {"another interval",
       true,
       [](platform::TTimer& T, std::function<void()>) { T.SetInterval(80); },
       {"t@130", "t@210", "t@290"}},
      {"disabled and enabled",
       true,
       [](platform::TTimer& T, std::function<void()>) {
         T.SetEnabled(false);
         T.SetEnabled(true);
       },
       {"t@150", "t@250"}},
      {"disabled",
       true,
       [](platform::TTimer& T, std::function<void()>) { T.SetEnabled(false); },
       {}},
      {"interval 0",
       true,
       [](platform::TTimer& T, std::function<void()>) { T.SetInterval(0); },
       {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The clock can go back to 0 because the timer of the previous case was destroyed with its
    // round, so the shared queue holds nothing from a later time.
    FClock = 0;
    FFired.clear();
    auto T = FQueue.CreateTimer();
    T->SetInterval(100);
    if (Case.HandlerAtStart) T->SetOnTimer(Recorder("t"));
    RunUntil(50);
    Case.AtFifty(*T, Recorder("t"));
    RunUntil(300);
    EXPECT_EQ(FFired, Case.Fired);
  }
}

// The handler at 10 destroys its own timer while it runs, and the victim before its time at 30.
// The queue must not touch either afterwards, and survivor keeps its rhythm of 25 ms.
TEST_F(TimerQueue, AHandlerMayDestroyItsOwnTimerOrAnother) {
  std::unique_ptr<platform::TTimer> Once = FQueue.CreateTimer();
  std::unique_ptr<platform::TTimer> Victim = Timer("victim", 30);
  Once->SetInterval(10);
  Once->SetOnTimer([this, &Once, &Victim, Name = std::string("once")] {
    Once.reset();
    Victim.reset();
    // The handler's own state outlives its timer: it runs as a copy.
    FFired.push_back(Name + "@" + std::to_string(NowMs()));
  });
  auto Survivor = Timer("survivor", 25);
  RunUntil(60);
  EXPECT_EQ(FFired, (std::vector<std::string>{"once@10", "survivor@25", "survivor@50"}));
}

// Timers leave from the middle and the front before firing, and again once they are armed for 20.
// The rest keep their creation order at the tie, and no due time of a destroyed timer stays
// behind.
TEST_F(TimerQueue, TimersMayGoInAnyOrder) {
  std::vector<std::unique_ptr<platform::TTimer>> Timers;
  for (int I = 0; I < 5; ++I) Timers.push_back(Timer("t" + std::to_string(I), 10));
  Timers[3].reset();
  Timers[0].reset();
  RunUntil(10);
  EXPECT_EQ(FFired, (std::vector<std::string>{"t1@10", "t2@10", "t4@10"}));
  Timers[2].reset();
  Timers[4].reset();
  Timers[1].reset();
  EXPECT_EQ(FQueue.NextDue(), std::nullopt);
}

}  // namespace
}  // namespace launcher::backends::loop
