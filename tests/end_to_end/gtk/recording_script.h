#pragma once

#include <filesystem>

#include "program_record.h"

namespace launcher::end_to_end {

// Writes an executable shell script at Path that records its working directory and then its
// arguments, one a line, in Record; the record appears whole (written aside, then renamed).
void WriteRecordingScript(const std::filesystem::path& Path, const std::filesystem::path& Record);

// The record such a script wrote at Path: a folder and arguments, no command line.
TProgramRecord ReadScriptRecord(const std::filesystem::path& Path);

}  // namespace launcher::end_to_end
