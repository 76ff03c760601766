#pragma once

#include <string>
#include <vector>

namespace launcher::end_to_end {

// Runs xdotool (directly, with its argument vector) on the X display DisplayName and waits for
// it to end, so that the server has the events it sent. Throws when it fails.
void RunXdotool(const std::string& DisplayName, const std::vector<std::string>& Arguments);

}  // namespace launcher::end_to_end
