#pragma once

#include <string>

namespace launcher::interpreter {

// Where a file name written in a script points.
struct TScriptPath {
  bool FromDisk = true;
  std::string Path;          // the file on disk, or the entry's name inside the compound file
  std::string CompoundFile;  // the container, when not FromDisk
};

// By the position of the first colon: none, a name beside the script; at 2, a drive path
// (D:\x.jpg) as it stands; at 1, a path on the launcher's own drive (:\pics\a.jpg); further on,
// an entry of a compound file beside the script (pics.dat:logo.jpg).
TScriptPath ResolveScriptPath(const std::string& Text, const std::string& ScriptFileName,
                              const std::string& ExeName);

}  // namespace launcher::interpreter
