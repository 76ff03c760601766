// The virtual loop: timers in order of due time, nested waits, reports, the end of a run.

#include "backends/headless/headless_application.h"

#include <gtest/gtest.h>

#include <new>

#include <sstream>

namespace launcher::backends::headless {
namespace {

class HeadlessLoop : public ::testing::Test {
 protected:
  std::ostringstream FOut;
  // The clock is read through FLoop, which is constructed after this member, so no line may be
  // written before then.
  TTranscript FTranscript{FOut, [this] { return FLoop.Now(); }};
  THeadlessApplication FLoop{FTranscript, "D:\\Launcher.exe", {}, 1000};
  std::vector<std::string> FFired;

  std::unique_ptr<platform::TTimer> Timer(const std::string& Name, std::uint32_t Interval) {
    auto Result = FLoop.CreateTimer();
    Result->SetInterval(Interval);
    // Name is captured by value because the handler outlives this call.
    Result->SetOnTimer(
        [this, Name] { FFired.push_back(Name + "@" + std::to_string(FLoop.Now())); });
    return Result;
  }
};

TEST_F(HeadlessLoop, FiresTimersByDueTimeOlderFirstUntilTheLimit) {
  auto Slow = Timer("slow", 300);
  auto Fast = Timer("fast", 200);
  FLoop.Run();
  // At 600 both timers are due and slow, created first, goes first. The limit itself still counts:
  // fast fires at 1000, while slow's next turn at 1200 is past it.
  EXPECT_EQ(FFired, (std::vector<std::string>{"fast@200", "slow@300", "fast@400", "slow@600",
                                              "fast@600", "fast@800", "slow@900", "fast@1000"}));
  EXPECT_EQ(FLoop.EndReason(), "until");
  EXPECT_EQ(FLoop.Now(), 1000);
}

TEST_F(HeadlessLoop, EnablingRestartsTheCountAndDisabledTimersDoNotFire) {
  auto Once = FLoop.CreateTimer();
  Once->SetEnabled(false);
  Once->SetInterval(100);
  // Enabled at 250 with an interval of 100, it fires at 350, not at a multiple of 100. Disabling
  // itself there prevents a second firing at 450.
  Once->SetOnTimer([&] {
    FFired.push_back("once@" + std::to_string(FLoop.Now()));
    Once->SetEnabled(false);
  });
  auto Arm = Timer("arm", 250);
  // Replaces the logging handler that Timer installed, so no "arm@250" is expected.
  Arm->SetOnTimer([&] {
    Once->SetEnabled(true);
    Arm.reset();  // a timer may go away in its own handler
  });
  FLoop.Run();
  EXPECT_EQ(FFired, (std::vector<std::string>{"once@350"}));
}

TEST_F(HeadlessLoop, WaitingLetsTimersRunAndProcessMessagesAlwaysMovesOn) {
  auto Tick = Timer("tick", 100);
  FLoop.WaitUntil(250);
  EXPECT_EQ(FFired, (std::vector<std::string>{"tick@100", "tick@200"}));
  EXPECT_EQ(FLoop.Now(), 250);
  // With no timer due, each call moves the clock on by 1 ms: 250 + 49 = 299.
  for (int I = 0; I < 49; ++I) FLoop.ProcessMessages();
  EXPECT_EQ(FLoop.Now(), 299);
  FLoop.ProcessMessages();
  FLoop.ProcessMessages();
  EXPECT_EQ(FFired.back(), "tick@300");
}

TEST_F(HeadlessLoop, AFailureInAHandlerIsReportedAndTheLoopGoesOn) {
  auto Failing = FLoop.CreateTimer();
  Failing->SetInterval(400);
  // Throwing doesn't stop the timer: it reports at 400 and again at 800. The other two would next
  // be due at 1200 and 1400, past the limit of 1000, so they report once.
  Failing->SetOnTimer([] { throw std::runtime_error("Cannot open file \"D:\\x.jpg\""); });
  // Memory running out is named in words, and anything else is still a failure.
  auto OutOfMemory = FLoop.CreateTimer();
  OutOfMemory->SetInterval(600);
  OutOfMemory->SetOnTimer([] { throw std::bad_alloc(); });
  auto Odd = FLoop.CreateTimer();
  Odd->SetInterval(700);
  Odd->SetOnTimer([] { throw 42; });
  FLoop.Run();
  EXPECT_EQ(FOut.str(),
            "{\"t\":400,\"ev\":\"report\",\"text\":\"Cannot open file \\\"D:\\\\x.jpg\\\"\"}\n"
            "{\"t\":600,\"ev\":\"report\",\"text\":\"Out of memory\"}\n"
            "{\"t\":700,\"ev\":\"report\",\"text\":\"Unknown failure\"}\n"
            "{\"t\":800,\"ev\":\"report\",\"text\":\"Cannot open file \\\"D:\\\\x.jpg\\\"\"}\n");
}

TEST_F(HeadlessLoop, TheFirstEndingWins) {
  auto Closer = FLoop.CreateTimer();
  Closer->SetInterval(10);
  // Terminate comes second and must not replace the reason "closed". The clock staying at 10 shows
  // that Run ended without waiting for the limit.
  Closer->SetOnTimer([this] {
    FLoop.MainFormClosed();
    FLoop.Terminate();
  });
  FLoop.Run();
  EXPECT_EQ(FLoop.EndReason(), "closed");
  EXPECT_TRUE(FLoop.Terminated());
  EXPECT_EQ(FLoop.Now(), 10);
}

}  // namespace
}  // namespace launcher::backends::headless
