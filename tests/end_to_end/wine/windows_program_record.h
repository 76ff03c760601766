#pragma once

#include <filesystem>

#include "program_record.h"

namespace launcher::end_to_end {

// The record that the Windows recording program wrote at Path: its folder, its command line,
// then its arguments, one a line. The command line is always given, empty when the record
// lacks it; every field is empty when the record is missing.
TProgramRecord ReadWindowsProgramRecord(const std::filesystem::path& Path);

}  // namespace launcher::end_to_end
