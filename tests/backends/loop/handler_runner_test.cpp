// Running event handlers: reports, nesting and the releases that wait for the outermost one.

#include "backends/loop/handler_runner.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::backends::loop {
namespace {

// Tests compare the whole log, so the order of reports, markers and releases is checked along with
// their presence. FLog stands before FRunner and so outlives it on destruction, which matters
// because the report callback writes to it.
class HandlerRunner : public ::testing::Test {
 protected:
  // Every report and every marker of the tests, in order.
  std::vector<std::string> FLog;
  bool FReportFails = false;
  // The callback logs before it throws, so a failing report still leaves its trace. It reads the
  // depth of the runner it belongs to, which is fully built by the time a handler can fail.
  THandlerRunner FRunner{[this](const std::string& Text) {
    FLog.push_back("report " + Text + " at depth " + std::to_string(FRunner.Depth()));
    if (FReportFails) throw std::runtime_error("the report failed");
  }};

  void Mark(const std::string& What) { FLog.push_back(What); }
  // The text is captured by value because the release may run long after the caller's string is
  // gone.
  void DeferMark(const std::string& What) {
    FRunner.DeferRelease([this, What] { Mark(What); });
  }
};

// A standard exception is reported with its own text, while bad_alloc and a thrown int get fixed
// ones. Depth 1 in the log shows that the report is made before the handler counts as left.
TEST_F(HandlerRunner, AFailureIsReportedInsideTheHandlerAndTheLoopGoesOn) {
  const std::vector<std::pair<std::function<void()>, std::string>> Failures = {
      {[] { throw std::runtime_error("Cannot open file"); }, "Cannot open file"},
      {[] { throw std::bad_alloc(); }, "Out of memory"},
      {[] { throw 42; }, "Unknown failure"},
  };
  for (const auto& [Handler, Text] : Failures) {
    FLog.clear();
    FRunner.Run(Handler);
    EXPECT_EQ(FLog, std::vector<std::string>{"report " + Text + " at depth 1"});
    EXPECT_FALSE(FRunner.Running());
  }
  FLog.clear();
  FRunner.Run([this] { Mark("next handler"); });
  EXPECT_EQ(FLog, std::vector<std::string>{"next handler"});
}

TEST_F(HandlerRunner, AFailingReportGoesNoFurther) {
  FReportFails = true;
  FRunner.Run([] { throw std::runtime_error("first"); });
  // No handler is running here, so this release stays queued until the next outermost Run ends. It
  // runs although both that handler and its report threw, and the depth must still return to 0.
  DeferMark("released");
  FRunner.Run([] { throw std::runtime_error("second"); });
  EXPECT_EQ(FLog, (std::vector<std::string>{"report first at depth 1", "report second at depth 1",
                                            "released"}));
  EXPECT_EQ(FRunner.Depth(), 0);
}

// The inner handler ends at depth 2 and the explicit request comes at depth 1, so neither runs a
// release. Both wait until the outer failure has been reported, then run in the order they were
// queued.
TEST_F(HandlerRunner, ReleasesWaitForTheOutermostHandlerAndItsReport) {
  FRunner.Run([this] {
    DeferMark("outer's release");
    FRunner.Run([this] {
      DeferMark("inner's release");
      Mark("inner returns at depth " + std::to_string(FRunner.Depth()));
    });
    // A nested loop in the handler lets others run, or asks for the releases itself.
    FRunner.RunDeferredReleases();
    Mark("outer fails");
    throw std::runtime_error("outer");
  });
  EXPECT_EQ(FLog, (std::vector<std::string>{"inner returns at depth 2", "outer fails",
                                            "report outer at depth 1", "outer's release",
                                            "inner's release"}));
}

// Releases run with the depth at 1, as the report of the failing one shows, and the exception ends
// only that release and not the pass.
TEST_F(HandlerRunner, AFailingReleaseIsReportedAndTheOthersStillRun) {
  FRunner.Run([this] {
    FRunner.DeferRelease([] { throw std::runtime_error("release failed"); });
    DeferMark("next release");
  });
  EXPECT_EQ(FLog, (std::vector<std::string>{"report release failed at depth 1", "next release"}));
}

// The first release runs at depth 1 and its handler at depth 2, so that handler's end starts no
// pass of its own. The two new entries join the queue and run after the first release has
// returned.
TEST_F(HandlerRunner, ReleasesAskedForByReleasesRunInTheSamePass) {
  FRunner.Run([this] {
    FRunner.DeferRelease([this] {
      DeferMark("deferred by a release");
      // A handler a release runs (a window going away) leaves the releases to the outer pass.
      FRunner.Run([this] {
        DeferMark("deferred by its handler");
        Mark("handler at depth " + std::to_string(FRunner.Depth()));
      });
      Mark("first release");
    });
  });
  EXPECT_EQ(FLog, (std::vector<std::string>{"handler at depth 2", "first release",
                                            "deferred by a release", "deferred by its handler"}));
  EXPECT_EQ(FRunner.Depth(), 0);
}

TEST_F(HandlerRunner, ReleasesAskedForOutsideAnyHandlerRunWhenAsked) {
  DeferMark("first");
  DeferMark("second");
  EXPECT_TRUE(FLog.empty());
  FRunner.RunDeferredReleases();
  EXPECT_EQ(FLog, (std::vector<std::string>{"first", "second"}));
  // As an outermost handler would: a handler that a release runs counts as nested.
  FLog.clear();
  // RunDeferredReleases must raise the depth while it works. Otherwise the inner Run would be
  // outermost and log "later" before "release returns".
  FRunner.DeferRelease([this] {
    FRunner.Run([this] { DeferMark("later"); });
    Mark("release returns");
  });
  FRunner.RunDeferredReleases();
  EXPECT_EQ(FLog, (std::vector<std::string>{"release returns", "later"}));
}

}  // namespace
}  // namespace launcher::backends::loop
