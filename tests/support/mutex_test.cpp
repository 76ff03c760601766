// The identity mutex over the headless machine's mutexes: owning once without waiting,
// another process's ownership, release and the end of the object.

#include "support/mutex.h"

#include <gtest/gtest.h>

#include <sstream>

#include "backends/headless/headless_mutexes.h"

namespace launcher::support {
namespace {

using backends::headless::THeadlessMutexFactory;
using backends::headless::TTranscript;

class MutexTest : public ::testing::Test {
 protected:
  std::ostringstream FOut;
  TTranscript FTranscript{FOut, [] { return 0; }};
  THeadlessMutexFactory FMutexes{FTranscript, {"TAKEN"}};
};

TEST_F(MutexTest, IsOwnedByTheFirstTryAndHeldUntilTheObjectGoes) {
  {
    TMutex Mutex(FMutexes, "ID");
    EXPECT_FALSE(Mutex.Owned());
    EXPECT_TRUE(Mutex.TryAcquire());
    EXPECT_TRUE(Mutex.TryAcquire());  // no second wait
    EXPECT_EQ(FMutexes.OwnedCount("ID"), 1);
    Mutex.Release();
    Mutex.Release();  // not owned: nothing
    EXPECT_EQ(FMutexes.OwnedCount("ID"), 0);
    EXPECT_TRUE(Mutex.TryAcquire());
  }
  EXPECT_EQ(FMutexes.OwnedCount("ID"), 0);
  EXPECT_EQ(FOut.str(),
            "{\"t\":0,\"ev\":\"mutex\",\"op\":\"wait\",\"name\":\"ID\",\"owned\":true}\n"
            "{\"t\":0,\"ev\":\"mutex\",\"op\":\"release\",\"name\":\"ID\",\"owned\":false}\n"
            "{\"t\":0,\"ev\":\"mutex\",\"op\":\"wait\",\"name\":\"ID\",\"owned\":true}\n"
            "{\"t\":0,\"ev\":\"mutex\",\"op\":\"release\",\"name\":\"ID\",\"owned\":false}\n");
}

TEST_F(MutexTest, AMutexAnotherProcessOwnsIsNotObtainedAndAnUnnamedOneIsPrivate) {
  TMutex Taken(FMutexes, "TAKEN");
  EXPECT_FALSE(Taken.TryAcquire());
  EXPECT_FALSE(Taken.Owned());
  TMutex Unnamed(FMutexes, "");
  EXPECT_TRUE(Unnamed.TryAcquire());
  // Names are the system's: they compare exactly.
  TMutex OtherCase(FMutexes, "taken");
  EXPECT_TRUE(OtherCase.TryAcquire());
}

}  // namespace
}  // namespace launcher::support
