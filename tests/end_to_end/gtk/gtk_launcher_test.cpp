// The desktop suite run against the Linux desktop's Launcher under Xvfb.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "child_process.h"
#include "desktop_launcher_test.h"
#include "gtk_launcher.h"
#include "text_files.h"

namespace launcher::end_to_end {
namespace {

std::unique_ptr<TDesktopLauncher> MakeGtkLauncher() {
  return std::make_unique<TGtkLauncher>(LAUNCHER_PROGRAM);
}

INSTANTIATE_TEST_SUITE_P(, DesktopLauncherTest,
                         ::testing::Values(TLauncherUnderTest{"Gtk", MakeGtkLauncher}),
                         LauncherName);

// The one argument --version is answered before anything of the desktop is needed.
TEST(GtkLauncherVersion, IsPrintedWithoutADisplay) {
  std::string Pattern =
      (std::filesystem::temp_directory_path() / "launcher-version-XXXXXX").string();
  ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
  const std::filesystem::path Folder = Pattern;
  TChildSpec Spec;
  Spec.Program = LAUNCHER_PROGRAM;
  Spec.Arguments = {"--version"};
  Spec.WorkingDirectory = Folder;
  Spec.LogFile = Folder / "out.txt";
  TChildProcess Launcher(Spec);
  EXPECT_EQ(Launcher.WaitForExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(ReadLines(Folder / "out.txt"),
            std::vector<std::string>{std::string("Launcher ") + PROJECT_VERSION});
  std::filesystem::remove_all(Folder);
}

}  // namespace
}  // namespace launcher::end_to_end
