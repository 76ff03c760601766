// The test prefix of each account: the kind of Windows it is, and that it reaches nothing of the
// host but the folders its sandbox maps, before its programs run and after (wine must not bring a
// drive of the host's root back at a later start).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scripts/disc_builder.h"
#include "test_prefix_templates.h"
#include "text_files.h"
#include "wine_sandbox.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

struct TAccountUnderTest {
  std::string Name;
  TPrefixTemplate (*Template)();
  // The architecture line of the prefix's registry.
  std::string Architecture;
};

void PrintTo(const TAccountUnderTest& Account, std::ostream* Out) { *Out << Account.Name; }

// The drive links of the prefix that lead out of the sandbox, and every link below drive C:
// (wineboot links the user's folders into the home folder).
std::vector<std::string> WaysOut(const TWineSandbox& Sandbox) {
  std::vector<std::string> Found;
  const fs::path Root = fs::canonical(Sandbox.Root());
  for (const fs::directory_entry& Entry :
       fs::directory_iterator(Sandbox.Prefix().Folder() / "dosdevices")) {
    const std::string Name = Entry.path().filename().string();
    // Only drives are folders; com1 and the like are devices.
    if (Name.size() != 2 || Name[1] != ':') continue;
    const fs::path Target = fs::weakly_canonical(Entry.path());
    const fs::path Inside = Target.lexically_relative(Root);
    if (Inside.empty() || *Inside.begin() == "..") Found.push_back(Name + " -> " + Target.string());
  }
  for (const fs::directory_entry& Entry :
       fs::recursive_directory_iterator(Sandbox.Prefix().DriveC())) {
    if (Entry.is_symlink()) Found.push_back(Entry.path().string());
  }
  return Found;
}

class WineTestPrefixTest : public ::testing::TestWithParam<TAccountUnderTest> {};

TEST_P(WineTestPrefixTest, IsItsAccountsWindowsAndReachesNothingOfTheHostBeforeOrAfterItsPrograms) {
  TWineSandbox Sandbox(LAUNCHER_PROGRAM, RECORDING_PROGRAM, GetParam().Template());
  const std::vector<std::string> Registry = ReadLines(Sandbox.Prefix().Folder() / "system.reg");
  EXPECT_NE(std::find(Registry.begin(), Registry.end(), GetParam().Architecture), Registry.end());
  EXPECT_EQ(WaysOut(Sandbox), std::vector<std::string>{}) << "before a program ran";

  const TXvfbServer Server(Sandbox.LogFolder() / "xvfb.log");
  testing::WriteFile(Sandbox.Disc() / "close.kdm", std::string("[Start]\nCLOSELAUNCHER\n"));
  const std::unique_ptr<TChildProcess> Launcher =
      Sandbox.StartLauncher(Server.DisplayName(), {"close.kdm"});
  EXPECT_EQ(Launcher->WaitForExit(std::chrono::seconds(60)), 0) << Sandbox.Logs();
  Sandbox.Prefix().EndAll();
  EXPECT_EQ(WaysOut(Sandbox), std::vector<std::string>{}) << "after a program ran";
}

INSTANTIATE_TEST_SUITE_P(
    , WineTestPrefixTest,
    ::testing::Values(
        // A 64-bit Windows with wine's 32-bit part.
        TAccountUnderTest{"Administrator", AdministratorPrefixTemplate, "#arch=win64"},
        TAccountUnderTest{"StandardUser", StandardUserPrefixTemplate, "#arch=win32"}),
    [](const ::testing::TestParamInfo<TAccountUnderTest>& Info) { return Info.param.Name; });

}  // namespace
}  // namespace launcher::end_to_end
