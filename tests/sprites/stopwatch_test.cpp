/*
 * Measures elapsed milliseconds with stopwatches that read a wrapping 32-bit tick count, and
 * checks the hourly timer that keeps unread ones right. Time moves only when a test sets or
 * advances the fake tick source, and the fake timer never fires by itself: a test calls Fire where
 * the message loop would. The nudger is found through a global pointer that a scope object sets
 * and clears, so a stopwatch has to be created while the scope exists to be registered.
 */
#include "sprites/stopwatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace launcher::sprites {
namespace {

constexpr std::int64_t Hour = 3600000;
constexpr std::int64_t Day = 24 * Hour;

class TFakeTicks : public platform::TTickSource {
 public:
  std::uint32_t TickCount() override { return FNow; }
  void Set(std::uint32_t Now) { FNow = Now; }
  // Moves on by Milliseconds, wrapping as the real count does.
  void Advance(std::int64_t Milliseconds) {
    // Adds in 64 bits and keeps the low 32, so the count wraps without signed overflow: 0xFFFFFF00
    // advanced by 5100 becomes 4844.
    FNow = static_cast<std::uint32_t>(FNow + static_cast<std::uint64_t>(Milliseconds));
  }

 private:
  std::uint32_t FNow = 0;
};

class TFakeTimer : public platform::TTimer {
 public:
  void SetInterval(std::uint32_t Milliseconds) override { FInterval = Milliseconds; }
  std::uint32_t Interval() const override { return FInterval; }
  void SetEnabled(bool Value) override { FEnabled = Value; }
  bool Enabled() const override { return FEnabled; }
  void SetOnTimer(std::function<void()> Handler) override { FHandler = std::move(Handler); }

  // What the message loop does when the interval has passed.
  void Fire() {
    // A disabled timer, a zero interval or a missing handler makes firing do nothing, as with a
    // timer that is switched off.
    if (FEnabled && FInterval != 0 && FHandler) {
      FHandler();
    }
  }

 private:
  std::uint32_t FInterval = 0;
  bool FEnabled = true;  // a fresh timer of the desktop library is enabled
  std::function<void()> FHandler;
};

class TFakeApplication : public platform::TApplication {
 public:
  std::string Title() const override { return "Test"; }
  void SetTitle(const std::string&) override {}
  std::string ExeName() const override { return "C:\\Test\\Launcher.exe"; }
  std::vector<std::string> Arguments() const override { return {}; }
  std::unique_ptr<platform::TTimer> CreateTimer() override {
    auto Timer = std::make_unique<TFakeTimer>();
    // The caller owns the timer. This pointer only lets a test reach it, and it dangles once that
    // owner destroys the timer.
    FLastTimer = Timer.get();
    return Timer;
  }
  void Run() override {}
  void ProcessMessages() override {}
  void RunKeepingWindowsPainted(const std::function<void()>& Job) override { Job(); }
  void Terminate() override { FTerminated = true; }
  bool Terminated() const override { return FTerminated; }
  void MainFormClosed() override {}
  void DeferRelease(std::function<void()> Release) override { Release(); }

  TFakeTimer* FLastTimer = nullptr;

 private:
  bool FTerminated = false;
};

TEST(StopwatchTest, NewStopwatchIsStoppedAtZero) {
  TFakeTicks Ticks;
  Ticks.Set(123456);
  TStopwatch Watch(Ticks);
  Ticks.Advance(1000);
  EXPECT_FALSE(Watch.Running());
  EXPECT_EQ(Watch.Elapsed(), 0);
}

TEST(StopwatchTest, FrequentReadsAcrossTheWrapKeepRising) {
  TFakeTicks Ticks;
  // The count wraps to 0 after 10001 ms, so the reads at 3000, 6000 and 9000 come before the wrap
  // and the one at 12000 after it.
  Ticks.Set(0xFFFFFFFFu - 10000);
  TStopwatch Watch(Ticks);
  Watch.Start();
  for (std::int64_t Read = 1; Read <= 10; ++Read) {
    Ticks.Advance(3000);
    EXPECT_EQ(Watch.Elapsed(), Read * 3000) << "read " << Read;
  }
}

TEST(StopwatchTest, StartWhileRunningAndStopWhileStoppedChangeNothing) {
  TFakeTicks Ticks;
  Ticks.Set(1000);
  TStopwatch Watch(Ticks);
  Watch.Start();
  Ticks.Advance(500);
  // A start that began anew would lose the first 500 ms, and the read below would give 500.
  Watch.Start();
  Ticks.Advance(500);
  EXPECT_EQ(Watch.Elapsed(), 1000);
  Watch.Stop();
  Ticks.Advance(700);
  Watch.Stop();
  EXPECT_FALSE(Watch.Running());
  EXPECT_EQ(Watch.Elapsed(), 1000);
}

TEST(StopwatchTest, StartAfterStopResumesEvenAcrossAWrapWhileStopped) {
  TFakeTicks Ticks;
  // The wrap is 256 ms away: the run of 100 ms ends before it and the pause of 5000 ms crosses it.
  Ticks.Set(0xFFFFFF00u);
  TStopwatch Watch(Ticks);
  Watch.Start();
  Ticks.Advance(100);
  Watch.Stop();
  Ticks.Advance(5000);  // the count wraps while the stopwatch is stopped
  EXPECT_EQ(Watch.Elapsed(), 100);
  Watch.Start();
  Ticks.Advance(50);
  EXPECT_EQ(Watch.Elapsed(), 150);
  Watch.Stop();
  EXPECT_EQ(Watch.Elapsed(), 150);
}

TEST(StopwatchTest, ResetStopsAndClears) {
  TFakeTicks Ticks;
  TStopwatch Watch(Ticks);
  Watch.Start();
  Ticks.Advance(400);
  Watch.Reset();
  Ticks.Advance(400);
  EXPECT_FALSE(Watch.Running());
  EXPECT_EQ(Watch.Elapsed(), 0);
  Watch.Start();
  Ticks.Advance(25);
  EXPECT_EQ(Watch.Elapsed(), 25);
}

class StopwatchNudgerTest : public ::testing::Test {
 protected:
  TFakeTimer& Timer() { return *FApplication.FLastTimer; }

  // FScope takes the application in its initialiser, so FApplication must be declared before it;
  // it is then also destroyed after it.
  TFakeApplication FApplication;
  TStopWatchNudgerScope FScope{FApplication};
  TFakeTicks FTicks;
};

TEST_F(StopwatchNudgerTest, ScopeInstallsANudgerWithAnIdleHourlyTimer) {
  EXPECT_EQ(TheStopWatchNudger(), &FScope.Nudger());
  ASSERT_NE(FApplication.FLastTimer, nullptr);
  EXPECT_EQ(Timer().Interval(), 3600000u);
  EXPECT_FALSE(Timer().Enabled());
}

TEST_F(StopwatchNudgerTest, TimerRunsExactlyWhileStopwatchesExist) {
  std::optional<TStopwatch> First(std::in_place, FTicks);
  EXPECT_TRUE(Timer().Enabled());
  std::optional<TStopwatch> Second(std::in_place, FTicks);
  First.reset();
  EXPECT_TRUE(Timer().Enabled());
  Second.reset();
  EXPECT_FALSE(Timer().Enabled());
  TStopwatch Third(FTicks);
  EXPECT_TRUE(Timer().Enabled());
}

TEST_F(StopwatchNudgerTest, HourlyNudgesKeepAnUnreadStopwatchRightForWeeks) {
  // The first hour already crosses the wrap. The 60 days are 5184000000 ms, more than the
  // 4294967296 ms of a full turn, so a single difference taken at the end would give only
  // 889032704.
  FTicks.Set(0xFFFF0000u);
  TStopwatch Watch(FTicks);
  TStopwatch Idle(FTicks);  // stopped: the nudges leave it alone
  Watch.Start();
  const std::int64_t Hours = 60 * 24;  // 60 days: more than one wrap of 49.7 days
  for (std::int64_t HourCount = 0; HourCount < Hours; ++HourCount) {
    FTicks.Advance(Hour);
    Timer().Fire();
  }
  EXPECT_EQ(Watch.Elapsed(), 60 * Day);
  EXPECT_EQ(Idle.Elapsed(), 0);
}

TEST_F(StopwatchNudgerTest, OnlyOneScopeAtATime) {
  TFakeApplication Other;
  // The constructor throws, so Second never comes to exist and no destructor of it can clear the
  // pointer to the first nudger.
  EXPECT_THROW(TStopWatchNudgerScope Second(Other), std::logic_error);
  EXPECT_EQ(TheStopWatchNudger(), &FScope.Nudger());
}

TEST(StopwatchNudgerScopeTest, StopwatchesOutsideAScopeAreNotNudged) {
  EXPECT_EQ(TheStopWatchNudger(), nullptr);
  TFakeTicks Ticks;
  // Created before the scope and destroyed after it, so its constructor and its destructor both
  // run with no nudger installed.
  TStopwatch Before(Ticks);
  TFakeApplication Application;
  {
    TStopWatchNudgerScope Scope(Application);
    // The earlier stopwatch was never registered, so the timer stays idle.
    EXPECT_FALSE(Application.FLastTimer->Enabled());
  }
  EXPECT_EQ(TheStopWatchNudger(), nullptr);
  TStopwatch After(Ticks);
  After.Start();
  Ticks.Advance(10);
  EXPECT_EQ(After.Elapsed(), 10);
}

}  // namespace
}  // namespace launcher::sprites
