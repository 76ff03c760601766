#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::backends::posix {

// An absolute Windows path after resolution: a drive and the names below its root.
struct TWindowsPath {
  char Drive = 'C';  // upper-case
  // Never empty, "." or "..", and never holding a separator, ':' or a NUL byte.
  std::vector<std::string> Components;

  // "D:\" for the root, else "D:\a\b" without a trailing backslash.
  std::string ToString() const;
};

// True for '\' and '/', which Windows both accepts as separators.
bool IsSeparator(char C);

// Text resolved against the current directory, in Windows' own manner:
//   "D:\a\b"  absolute on drive D:
//   "D:a\b"   relative to Current when Current is on D:, else to the root of D:
//   "\a\b"    from the root of Current's drive
//   "a\b"     relative to Current
// Runs of separators count as one, "." segments vanish and ".." drops the previous name, never
// climbing above the root. Nothing when Text names no path on a drive: empty text, a UNC or
// device path ("\\server\share", "\\?\..."), a drive that is not a letter, a ':' anywhere else,
// or a NUL byte. Whether the drive exists is not checked here.
std::optional<TWindowsPath> ResolveWindowsPath(std::string_view Text, const TWindowsPath& Current);

}  // namespace launcher::backends::posix
