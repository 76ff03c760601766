/*
 * Reads a record by line position, so a short one leaves its later fields empty.
 */
#include "windows_program_record.h"

#include <string>
#include <vector>

#include "text_files.h"

namespace launcher::end_to_end {

TProgramRecord ReadWindowsProgramRecord(const std::filesystem::path& Path) {
  const std::vector<std::string> Lines = ReadLines(Path);
  TProgramRecord Record;
  Record.CommandLine.emplace();
  if (!Lines.empty()) Record.Folder = Lines[0];
  if (Lines.size() > 1) Record.CommandLine = Lines[1];
  // Five lines give three arguments; two lines give none.
  if (Lines.size() > 2) Record.Arguments.assign(Lines.begin() + 2, Lines.end());
  return Record;
}

}  // namespace launcher::end_to_end
