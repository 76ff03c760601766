#pragma once

#include <ostream>
#include <vector>

#include "tools/kdm/check_report.h"

namespace launcher::tools {

// The findings as a SARIF 2.1.0 log, the form that code-scanning services read: one run of
// the tool "kdm", whose rules are those the findings name (sorted by name), and one result a
// finding, in the order of the scripts and of their lines, located at the file (relative to
// SRCROOT when its path is relative), its line and, when the finding has one, its column.
void WriteSarifCheckReport(std::ostream& Out, const std::vector<TCheckedScript>& Scripts);

}  // namespace launcher::tools
