// The desktop suite run against the Windows build's Launcher.exe under wine on Xvfb.

#include <memory>

#include "desktop_launcher_test.h"
#include "wine_launcher.h"

namespace launcher::end_to_end {
namespace {

std::unique_ptr<TDesktopLauncher> MakeWineLauncher() {
  return std::make_unique<TWineLauncher>(LAUNCHER_PROGRAM, RECORDING_PROGRAM, WINE_PREFIX_TEMPLATE);
}

INSTANTIATE_TEST_SUITE_P(, DesktopLauncherTest,
                         ::testing::Values(TLauncherUnderTest{"Wine", MakeWineLauncher}),
                         LauncherName);

}  // namespace
}  // namespace launcher::end_to_end
