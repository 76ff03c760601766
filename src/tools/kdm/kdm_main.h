#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace launcher::tools {

// The whole `kdm` command line, for the program and for tests: the exit status of the chosen
// command, 0 for help, 2 for a command line that cannot be used.
int KdmMain(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err);

}  // namespace launcher::tools
