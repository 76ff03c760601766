// The Windows build's indexopener.exe under wine, started from D: (the disc) on an X display of
// its own: the shell's handler of .html files, a recording program, receives the index.HTML of
// the current folder, and the program ends with 0 whether or not there is a page to open or a
// program to open it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripts/disc_builder.h"
#include "test_prefix_templates.h"
#include "wait_until.h"
#include "windows_program_record.h"
#include "wine_sandbox.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* IndexOpenerWindowsPath = "D:\\indexopener.exe";
constexpr const char* PageName = "index.HTML";
constexpr const char* PageText = "<html><body>start page</body></html>\r\n";

// The first program of a prefix starts wine's services, which may take some seconds on a loaded
// machine. A program still running after that waits on something, such as a message box.
constexpr std::chrono::seconds ExitTimeout{60};

// wine's shell starts the handler before the open request returns, and the handler has mostly
// written its record by then: one that has left no record a second after the program ended did
// not run.
constexpr std::chrono::seconds QuietTime{1};

std::string Joined(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) Text += "[" + Line + "] ";
  return Text;
}

class WineIndexOpenerTest : public ::testing::Test {
 protected:
  WineIndexOpenerTest() : Server(Sandbox.LogFolder() / "xvfb.log") {}

  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(INDEX_OPENER_PROGRAM))
        << INDEX_OPENER_PROGRAM << " is missing: build the windows preset first";
    fs::copy_file(INDEX_OPENER_PROGRAM, Sandbox.Disc() / "indexopener.exe");
    testing::WriteFile(Sandbox.Disc() / PageName, PageText);
  }

  void TearDown() override {
    Sandbox.Prefix().EndAll();
    if (HasFailure()) std::cerr << Sandbox.Logs();
  }

  // Runs D:\indexopener.exe with Arguments in the host folder Folder (one that a drive of the
  // prefix shows) and checks that it ends by itself with 0.
  ::testing::AssertionResult RunsToZero(const fs::path& Folder,
                                        const std::vector<std::string>& Arguments = {}) {
    const std::unique_ptr<TChildProcess> Program = Sandbox.Prefix().Start(
        IndexOpenerWindowsPath, Arguments, Server.DisplayName(), Folder,
        Sandbox.LogFolder() / ("indexopener-" + std::to_string(++FRuns) + ".log"));
    const std::optional<int> Status = Program->WaitForExit(ExitTimeout);
    if (!Status) return ::testing::AssertionFailure() << "indexopener.exe did not end";
    if (*Status != 0)
      return ::testing::AssertionFailure() << "indexopener.exe ended with status " << *Status;
    return ::testing::AssertionSuccess();
  }

  // Waits until the page handler has written its record, reads it and removes it, so that a
  // later run's record is a new one.
  ::testing::AssertionResult PageOpened(TProgramRecord& Record) {
    const fs::path Path = Sandbox.OpenedPages();
    if (!WaitUntil([&] { return fs::exists(Path); }))
      return ::testing::AssertionFailure() << "the handler of .html files did not run";
    Record = ReadWindowsProgramRecord(Path);
    fs::remove(Path);
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult NoPageOpened() {
    const fs::path Path = Sandbox.OpenedPages();
    if (!WaitUntil([&] { return fs::exists(Path); }, QuietTime))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the handler of .html files ran: "
                                         << Joined(ReadWindowsProgramRecord(Path).Arguments);
  }

  TWineSandbox Sandbox{LAUNCHER_PROGRAM, RECORDING_PROGRAM, AdministratorPrefixTemplate()};
  TXvfbServer Server;

 private:
  int FRuns = 0;
};

TEST_F(WineIndexOpenerTest, TheHtmlHandlerGetsTheIndexPageOfTheDiscRootWhateverTheArguments) {
  // Pages the arguments might name instead.
  testing::WriteFile(Sandbox.Disc() / "other.html", PageText);
  const fs::path Elsewhere = Sandbox.Prefix().DriveC() / "Elsewhere";
  fs::create_directory(Elsewhere);
  testing::WriteFile(Elsewhere / PageName, PageText);
  const std::vector<std::string> ArgumentLists[] = {
      {},
      {"other.html"},
      {"C:\\Elsewhere\\index.HTML", "/open", "two words"},
  };
  for (const std::vector<std::string>& Arguments : ArgumentLists) {
    SCOPED_TRACE("arguments " + Joined(Arguments));
    ASSERT_TRUE(RunsToZero(Sandbox.Disc(), Arguments));
    TProgramRecord Record;
    ASSERT_TRUE(PageOpened(Record));
    EXPECT_EQ(Record.Arguments, std::vector<std::string>{"D:\\index.HTML"})
        << Joined(Record.Arguments);
    // No working folder is given: the handler shares the program's current one.
    EXPECT_EQ(Record.Folder, "D:\\");
  }
}

TEST_F(WineIndexOpenerTest, LooksInTheCurrentFolderAndNeverBesideTheProgram) {
  const fs::path Pages = Sandbox.Prefix().DriveC() / "Pages";
  fs::create_directory(Pages);
  testing::WriteFile(Pages / PageName, PageText);
  ASSERT_TRUE(RunsToZero(Pages));
  TProgramRecord Record;
  ASSERT_TRUE(PageOpened(Record));
  EXPECT_EQ(Record.Arguments, std::vector<std::string>{"C:\\Pages\\index.HTML"})
      << Joined(Record.Arguments);
  EXPECT_EQ(Record.Folder, "C:\\Pages");

  // A current folder without a page, while the program's own folder has one: nothing opens.
  const fs::path Bare = Sandbox.Prefix().DriveC() / "Bare";
  fs::create_directory(Bare);
  ASSERT_TRUE(RunsToZero(Bare));
  EXPECT_TRUE(NoPageOpened());
}

TEST_F(WineIndexOpenerTest, EndsWithZeroWhenNoProgramOpensHtmlFiles) {
  Sandbox.Prefix().DeleteRegistryKey("HKCR\\.html");
  ASSERT_TRUE(RunsToZero(Sandbox.Disc()));
  EXPECT_TRUE(NoPageOpened());
}

}  // namespace
}  // namespace launcher::end_to_end
