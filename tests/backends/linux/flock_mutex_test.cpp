// The identity mutex as a lock file: ownership between processes and within one, the end of
// an owner however it ends, names that cannot reach another path, and the folder's checks.

#include "backends/linux/flock_mutex.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "linux_test_folder.h"

namespace launcher::backends::linux_system::testing {
namespace {

namespace fs = std::filesystem;

// What a wait in a new process (a factory of its own on the same folder) finds, as its exit
// status: 0 obtained, 1 timed out, 2 anything else.
int WaitInAnotherProcess(const fs::path& Folder, const std::string& Name) {
  const pid_t Child = ::fork();
  if (Child == 0) {
    // Starts as 2, so an exception, which skips the assignment, reports "anything else".
    int Status = 2;
    // No exception may leave the child, or the copied process would carry on inside the test
    // framework.
    try {
      TFlockMutexFactory Factory(Folder);
      // The mutex is a temporary that closes at the end of this statement, so a name obtained here
      // is free again before the child exits.
      const platform::TMutexWait Wait = Factory.Open(Name)->TryWait();
      Status = Wait == platform::TMutexWait::Obtained   ? 0
               : Wait == platform::TMutexWait::TimedOut ? 1
                                                        : 2;
    } catch (...) {
    }
    ::_exit(Status);
  }
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  // A child ended by a signal gives -1, which matches none of the three results.
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST(FlockMutexTest, OneProcessOwnsANameAtATime) {
  TTestFolder Folder;
  TFlockMutexFactory Factory(Folder / "locks");
  auto Mutex = Factory.Open("QUORVANTELIXIDMYDISC");
  // Opening a name does not own it: the other process obtains it although Mutex exists.
  EXPECT_EQ(WaitInAnotherProcess(Folder / "locks", "QUORVANTELIXIDMYDISC"), 0);

  ASSERT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
  EXPECT_EQ(WaitInAnotherProcess(Folder / "locks", "QUORVANTELIXIDMYDISC"), 1);
  // A different name in the same folder is not affected by the lock.
  EXPECT_EQ(WaitInAnotherProcess(Folder / "locks", "QUORVANTELIXIDOTHER"), 0);

  Mutex->ReleaseOwnership();
  EXPECT_EQ(WaitInAnotherProcess(Folder / "locks", "QUORVANTELIXIDMYDISC"), 0);
  ASSERT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
  Mutex.reset();  // closing gives ownership up
  EXPECT_EQ(WaitInAnotherProcess(Folder / "locks", "QUORVANTELIXIDMYDISC"), 0);
  // The folder did not exist before the test; it was created for its owner alone, mode 0700.
  EXPECT_EQ(fs::status(Folder / "locks").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(FlockMutexTest, WithinAProcessOwnershipIsSharedAndCounted) {
  TTestFolder Folder;
  TFlockMutexFactory Factory(Folder.Path());
  // Ownership belongs to the factory, so two factories in one process compete just as two
  // processes do.
  TFlockMutexFactory OtherOwner(Folder.Path());  // as another process would be
  auto First = Factory.Open("QUORVANTELIXIDX");
  auto Second = Factory.Open("QUORVANTELIXIDX");
  auto Foreign = OtherOwner.Open("QUORVANTELIXIDX");

  ASSERT_EQ(First->TryWait(), platform::TMutexWait::Obtained);
  EXPECT_EQ(First->TryWait(), platform::TMutexWait::Obtained);   // again, recursively
  EXPECT_EQ(Second->TryWait(), platform::TMutexWait::Obtained);  // the same owner
  EXPECT_EQ(Foreign->TryWait(), platform::TMutexWait::TimedOut);

  // First obtained the name twice, so two releases use up its share. The third must not take away
  // the one held through Second.
  First->ReleaseOwnership();
  First->ReleaseOwnership();
  First->ReleaseOwnership();                                      // not owned any more: nothing
  EXPECT_EQ(Foreign->TryWait(), platform::TMutexWait::TimedOut);  // Second still owns it
  // Closing the last handle that owns the name drops the count to zero and frees it.
  Second.reset();
  EXPECT_EQ(Foreign->TryWait(), platform::TMutexWait::Obtained);
  // The roles are now reversed: First is still open but has to wait like any outsider.
  EXPECT_EQ(First->TryWait(), platform::TMutexWait::TimedOut);
}

TEST(FlockMutexTest, AnOwnerKilledOutrightFreesTheName) {
  TTestFolder Folder;
  // The pipe tells the parent when the child owns the name, so the test needs no delay.
  int Ready[2];
  ASSERT_EQ(::pipe(Ready), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    TFlockMutexFactory Factory(Folder.Path());
    auto Mutex = Factory.Open("QUORVANTELIXIDKILLED");
    const char Owned = Mutex->TryWait() == platform::TMutexWait::Obtained ? 'y' : 'n';
    [[maybe_unused]] const ssize_t Written = ::write(Ready[1], &Owned, 1);
    // The child never returns or runs a destructor, so nothing but its death can free the name.
    for (;;) ::pause();
  }
  ::close(Ready[1]);
  char Owned = 0;
  // Blocks until the child has tried the lock. The parent has closed its own writing end, so if
  // the child dies early the read returns 0 and does not hang.
  ASSERT_EQ(::read(Ready[0], &Owned, 1), 1);
  ::close(Ready[0]);
  ASSERT_EQ(Owned, 'y');

  TFlockMutexFactory Factory(Folder.Path());
  auto Mutex = Factory.Open("QUORVANTELIXIDKILLED");
  EXPECT_EQ(Mutex->TryWait(), platform::TMutexWait::TimedOut);
  ::kill(Child, SIGKILL);
  ::waitpid(Child, nullptr, 0);
  // waitpid has returned, so the child is gone and the kernel has closed its files and dropped
  // their locks. The handle that timed out before can simply try again.
  EXPECT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
}

TEST(FlockMutexTest, AnEmptyNameIsPrivate) {
  TTestFolder Folder;
  TFlockMutexFactory Factory(Folder / "locks");
  TFlockMutexFactory Other(Folder / "locks");
  auto Mutex = Factory.Open("");
  EXPECT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
  // Another factory obtains the empty name while Mutex still owns it, whereas a real name would
  // time out here.
  EXPECT_EQ(Other.Open("")->TryWait(), platform::TMutexWait::Obtained);
  Mutex->ReleaseOwnership();
  EXPECT_FALSE(fs::exists(Folder / "locks"));  // no file stands for it
}

TEST(FlockMutexTest, EveryNameIsOneFileOfTheFolder) {
  EXPECT_EQ(TFlockMutexFactory::LockFileName("QUORVANTELIXIDMY_DISC-2"),
            "mutex-QUORVANTELIXIDMY_DISC-2.lock");
  // Bytes other than letters, digits, underscore and hyphen turn into a percent sign and two hex
  // digits, so "../" becomes "%2E%2E%2F". Since the percent sign is escaped too, an escaped name
  // cannot be confused with one that contained such text.
  EXPECT_EQ(TFlockMutexFactory::LockFileName("QUORVANTELIXID../../x y%\xE9"),
            "mutex-QUORVANTELIXID%2E%2E%2F%2E%2E%2Fx%20y%25%E9.lock");

  // Long names stay short and apart; the longest the launcher makes is 128 bytes.
  std::set<std::string> Names;
  for (const char Last : {'a', 'b'}) {
    for (const char Filler : {'A', '/'}) {
      // 14 + 113 + 1 makes 128 bytes. With slashes as filler, escaping alone would give 365
      // characters with the prefix and suffix, above the 255 that Linux file systems commonly
      // allow. The names differ in the last byte, so simply cutting the end off would make them
      // equal.
      const std::string Name = "QUORVANTELIXID" + std::string(113, Filler) + Last;
      const std::string File = TFlockMutexFactory::LockFileName(Name);
      EXPECT_LE(File.size(), 255u);
      EXPECT_EQ(File.find('/'), std::string::npos);
      Names.insert(File);
    }
  }
  EXPECT_EQ(Names.size(), 4u);

  TTestFolder Folder;
  TFlockMutexFactory Factory(Folder.Path());
  auto Mutex = Factory.Open("QUORVANTELIXID/../../escape");
  EXPECT_EQ(Mutex->TryWait(), platform::TMutexWait::Obtained);
  std::size_t Files = 0;
  for (const auto& Entry : fs::directory_iterator(Folder.Path())) {
    EXPECT_EQ(Entry.path().parent_path(), Folder.Path());
    ++Files;
  }
  // Exactly one file lies directly in the folder, so the slashes became part of its name and led
  // nowhere else.
  EXPECT_EQ(Files, 1u);
}

TEST(FlockMutexTest, RefusesAFolderThatIsNotTheUsersOwn) {
  TTestFolder Folder;
  fs::create_directories(Folder / "real");
  fs::create_symlink(Folder / "real", Folder / "link");
  fs::create_directories(Folder / "open");
  ::chmod((Folder / "open").c_str(), 0777);
  Folder.Write("file", "");
  // A link is refused even though it leads to a proper folder, and for "missing/below" the missing
  // parent is not created.
  for (const char* Name : {"link", "open", "file", "missing/below"}) {
    SCOPED_TRACE(Name);
    // Constructing the factory succeeds on a bad folder; the check comes with Open, which is why
    // only that call is expected to throw.
    TFlockMutexFactory Factory(Folder / Name);
    EXPECT_THROW(Factory.Open("QUORVANTELIXIDX"), platform::ESystemError);
  }
  // A lock file that cannot be opened says why.
  fs::create_directories(Folder / "good" / TFlockMutexFactory::LockFileName("QUORVANTELIXIDX"));
  try {
    // A folder stands where the lock file belongs, so the containing folder passes its checks and
    // the opening of the file fails.
    TFlockMutexFactory(Folder / "good").Open("QUORVANTELIXIDX");
    ADD_FAILURE() << "no error";
  } catch (const platform::ESystemError& Error) {
    EXPECT_NE(std::string(Error.what()).find("Is a directory"), std::string::npos) << Error.what();
  }
  // Only root can give a folder away.
  if (::geteuid() == 0) {
    fs::create_directories(Folder / "foreign");
    ASSERT_EQ(::chown((Folder / "foreign").c_str(), 65534, 65534), 0);
    TFlockMutexFactory Factory(Folder / "foreign");
    EXPECT_THROW(Factory.Open("QUORVANTELIXIDX"), platform::ESystemError);
  }
}

TEST(FlockMutexTest, TheDefaultFolderIsTheUsersRuntimeFolder) {
  EXPECT_EQ(DefaultLockFolder({{{"XDG_RUNTIME_DIR", "/run/user/1000"}}}),
            "/run/user/1000/disc-launcher");
  // A relative runtime folder is ignored and TMPDIR takes its place. That folder may be shared
  // between users, so the user id is added to the name.
  const fs::path Private = DefaultLockFolder({{{"XDG_RUNTIME_DIR", "relative"}, {"TMPDIR", "/t"}}});
  EXPECT_EQ(Private, "/t/disc-launcher-" + std::to_string(::getuid()));
  // With neither variable set the folder lies in /tmp.
  EXPECT_EQ(DefaultLockFolder({}).parent_path(), "/tmp");
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
