#pragma once

#include <string>

namespace launcher::tools {

// Where a checked file is, as SARIF's artifact location holds it: a relative reference for a
// relative path (read against the root of the sources, which the reader of the log knows), a
// file URI for an absolute one.
struct TArtifactUri {
  std::string Uri;
  bool Relative = false;
};

// The path as it was given, with forward slashes and with every byte other than letters,
// digits, "-._~" and "/" percent-encoded (and ":" kept only after the drive of an absolute
// path), so that any file name gives a valid URI.
TArtifactUri ArtifactUri(const std::string& Path);

}  // namespace launcher::tools
