#pragma once

#include <string>
#include <string_view>

namespace launcher::tools {

// A short sentence that says what the findings of a rule of `kdm check` (such as
// "unknown-command") are about, for tools that list the rules beside the findings. A rule
// without a description of its own is described by its name ("Unknown command").
std::string CheckRuleDescription(std::string_view Rule);

}  // namespace launcher::tools
