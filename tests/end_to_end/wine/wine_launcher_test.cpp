// The desktop suite run against the Windows build's Launcher.exe under wine on Xvfb: as an
// administrator on a 64-bit Windows with wine's 32-bit part, and as a standard user, who cannot
// write the Windows folder, on a 32-bit Windows.

#include <memory>

#include "desktop_launcher_test.h"
#include "test_prefix_templates.h"
#include "wine_launcher.h"

namespace launcher::end_to_end {
namespace {

std::unique_ptr<TDesktopLauncher> MakeWineLauncher() {
  return std::make_unique<TWineLauncher>(LAUNCHER_PROGRAM, RECORDING_PROGRAM,
                                         AdministratorPrefixTemplate());
}

std::unique_ptr<TDesktopLauncher> MakeStandardUserWineLauncher() {
  return std::make_unique<TWineLauncher>(LAUNCHER_PROGRAM, RECORDING_PROGRAM,
                                         StandardUserPrefixTemplate());
}

INSTANTIATE_TEST_SUITE_P(, DesktopLauncherTest,
                         ::testing::Values(TLauncherUnderTest{"Wine", MakeWineLauncher},
                                           TLauncherUnderTest{"WineStandardUser",
                                                              MakeStandardUserWineLauncher}),
                         LauncherName);

}  // namespace
}  // namespace launcher::end_to_end
