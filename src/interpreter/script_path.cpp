/*
 * Turns a file name from a script into a disk path or a compound-file entry, choosing by where the
 * first colon stands.
 */
#include "interpreter/script_path.h"

#include "support/shell_paths.h"

namespace launcher::interpreter {

TScriptPath ResolveScriptPath(const std::string& Text, const std::string& ScriptFileName,
                              const std::string& ExeName) {
  // A colon at index 1 has no branch below, so a drive path keeps this text unchanged.
  TScriptPath Result{true, Text, {}};
  const std::size_t Colon = Text.find(':');
  if (Colon == std::string::npos) {
    Result.Path = support::ExtractFilePath(ScriptFileName) + Text;
  } else if (Colon == 0) {
    Result.Path = support::ExtractFileDrive(ExeName) + Text.substr(1);
  } else if (Colon > 1) {
    Result.FromDisk = false;
    Result.CompoundFile = support::ExtractFilePath(ScriptFileName) + Text.substr(0, Colon);
    Result.Path = Text.substr(Colon + 1);
  }
  return Result;
}

}  // namespace launcher::interpreter
