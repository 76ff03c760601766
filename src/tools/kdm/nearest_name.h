#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::tools {

// The candidate that Typed most likely misspells: the one fewest single-letter edits away
// (insert, delete, replace, swap two neighbours), ignoring case, when that is at most one edit
// for names of up to four letters and two for longer ones. Among equally near ones the first
// in the list. Nothing when Typed is a candidate itself or none is near enough.
std::optional<std::string> NearestName(std::string_view Typed,
                                       const std::vector<std::string>& Candidates);

}  // namespace launcher::tools
