#pragma once

#include <string>
#include <vector>

namespace launcher::main {

// What `Launcher --version` prints: "Launcher " and the project's version.
std::string LauncherVersionText();

// Whether the command line asks for the version rather than a script: exactly the one argument
// "--version". The launcher's only argument is otherwise the script, so nothing else is read as
// an option.
bool AsksForVersion(const std::vector<std::string>& Arguments);

}  // namespace launcher::main
