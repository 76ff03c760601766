#include <stdexcept>

#include "tools/kdm/preview_launcher.h"

namespace launcher::tools {

// This build has no desktop launcher to run: the Windows kdm.exe is built over the headless
// platform alone.
int RunPreviewLauncher(const TPreviewRequest&) {
  throw std::runtime_error(
      "previews run on Linux only for now; copy the disc folder to Linux and run kdm preview "
      "there");
}

}  // namespace launcher::tools
