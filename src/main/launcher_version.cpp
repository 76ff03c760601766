#include "main/launcher_version.h"

namespace launcher::main {

std::string LauncherVersionText() { return std::string("Launcher ") + PROJECT_VERSION; }

bool AsksForVersion(const std::vector<std::string>& Arguments) {
  return Arguments.size() == 1 && Arguments.front() == "--version";
}

}  // namespace launcher::main
