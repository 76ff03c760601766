// The desktop suite run against the Linux desktop's Launcher under Xvfb.

#include <memory>

#include "desktop_launcher_test.h"
#include "gtk_launcher.h"

namespace launcher::end_to_end {
namespace {

std::unique_ptr<TDesktopLauncher> MakeGtkLauncher() {
  return std::make_unique<TGtkLauncher>(LAUNCHER_PROGRAM);
}

INSTANTIATE_TEST_SUITE_P(, DesktopLauncherTest,
                         ::testing::Values(TLauncherUnderTest{"Gtk", MakeGtkLauncher}),
                         LauncherName);

}  // namespace
}  // namespace launcher::end_to_end
