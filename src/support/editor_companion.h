#pragma once

#include <string>

namespace launcher::support {

// Whether a file of this name is a file an editor keeps beside the one it edits rather than one
// of the disc's: a name beginning with '.' or '#', ending with '~', or a swap file (".swp",
// ".swx"). A watch of a disc folder leaves them out: a save must not count twice, nor an
// editor's look at a file.
bool IsEditorCompanion(const std::string& Name);

}  // namespace launcher::support
