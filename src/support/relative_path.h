#pragma once

#include <string>
#include <string_view>

namespace launcher::support {

// Base joined with a relative path, both in Windows form.
//
// One trailing backslash of Base is dropped. Each backslash-terminated segment of Relative is
// then applied in turn: "." changes nothing, ".." removes the last backslash of the result and
// everything after it (nothing when the result has no backslash), and any other segment, the
// empty one included, is appended after a backslash. Last, a backslash and the final segment
// are appended as they are, even when that segment is "." or "..". Only the backslash
// separates, and segments compare exactly.
std::string ResolveRelativePath(std::string_view Base, std::string_view Relative);

}  // namespace launcher::support
