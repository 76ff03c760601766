#pragma once

#include <string_view>

namespace launcher::backends::posix {

// True when Text holds a '*' or '?'.
bool HasWildcard(std::string_view Text);

// Whether a file name matches a Windows wildcard pattern, both in Windows-1252. '*' matches any
// run of characters (none included), '?' exactly one, and every other character itself without
// regard to ASCII case. As on Windows, a pattern ending in ".*" also matches the name without
// that part, so "*.*" matches every name, dotless ones too, and "readme.*" matches "README".
bool MatchesWildcard(std::string_view Pattern, std::string_view Name);

}  // namespace launcher::backends::posix
