/*
 * Generates an sh script that stands in for a real program, and turns the lines it leaves, the
 * physical working directory followed by the arguments, back into a folder and an argument list.
 */
#include "recording_script.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "text_files.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

// A path in single quotes for sh; the folders of a sandbox hold no single quote.
std::string Quoted(const fs::path& Path) { return "'" + Path.string() + "'"; }

}  // namespace

void WriteRecordingScript(const fs::path& Path, const fs::path& Record) {
  const fs::path Part = Record.string() + ".part";
  {
    // The inner block closes the file before anyone can start the script: Linux refuses to execute
    // a file that is still open for writing.
    std::ofstream Out(Path, std::ios::binary);
    Out << "#!/bin/sh\n{ pwd -P; for Argument in \"$@\"; do printf '%s\\n' \"$Argument\"; "
           "done; } > " +
               Quoted(Part) + " && mv " + Quoted(Part) + " " + Quoted(Record) + "\n";
    if (!Out) throw std::runtime_error("cannot write " + Path.string());
  }
  fs::permissions(Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

TProgramRecord ReadScriptRecord(const fs::path& Path) {
  const std::vector<std::string> Lines = ReadLines(Path);
  TProgramRecord Record;
  // Lines "/d", "from", "disc" give folder "/d" and two arguments; an empty record leaves both
  // fields at their defaults.
  if (!Lines.empty()) {
    Record.Folder = Lines.front();
    Record.Arguments.assign(Lines.begin() + 1, Lines.end());
  }
  return Record;
}

}  // namespace launcher::end_to_end
