#pragma once

#include <ostream>
#include <vector>

#include "tools/kdm/check_report.h"

namespace launcher::tools {

// The findings as one JSON document, for scripts:
//   {"findings": [{"file": PATH, "line": N, "column": N, "severity": "error" | "warning",
//                  "rule": RULE, "message": TEXT}, ...]}
// in the order of the scripts and, in each, of their lines. "column" is 0 when the finding is
// about the whole line. The messages, which quote the script's Windows-1252 text, are UTF-8.
void WriteJsonCheckReport(std::ostream& Out, const std::vector<TCheckedScript>& Scripts);

}  // namespace launcher::tools
