/*
 * Compares the current directory before and after the base class call, so a failed call or one
 * that stays put writes nothing.
 */
#include "backends/headless/headless_file_system.h"

namespace launcher::backends::headless {

bool THeadlessFileSystem::SetCurrentDirectory(const std::string& Path) {
  const std::string Before = CurrentDirectory();
  if (!TPosixFileSystem::SetCurrentDirectory(Path)) return false;
  if (CurrentDirectory() != Before) {
    FTranscript.Write("cwd", {{"dir", TTranscript::Text(CurrentDirectory())}});
  }
  return true;
}

}  // namespace launcher::backends::headless
