// The Linux desktop's Launcher: the portable program entry on the GTK 3 backend.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "backends/gtk/gtk_platform.h"
#include "main/launcher_main.h"
#include "main/launcher_version.h"
#include "support/large_stack.h"

namespace {

// The deepest nesting a script can reach (a thousand procedure runs, each perhaps a window's
// show inside another's, with the toolkit's own frames between them) needs more than the main
// thread's usual 8 MiB. The memory is reserved, not used, until the nesting reaches it.
constexpr std::size_t LauncherStackBytes = std::size_t{64} * 1024 * 1024;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  if (launcher::main::AsksForVersion(Arguments)) {
    std::printf("%s\n", launcher::main::LauncherVersionText().c_str());
    return 0;
  }
  int ExitCode = 0;
  try {
    launcher::support::RunWithStack(LauncherStackBytes, [&] {
      launcher::backends::gtk::TGtkPlatform Platform(Arguments);
      ExitCode = launcher::main::RunLauncher(Platform, {.DecodePicturesAhead = true});
    });
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "Launcher: %s\n", Failure.what());
    return 1;
  }
  return ExitCode;
}
