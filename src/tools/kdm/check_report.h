#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/kdm/script_checker.h"

namespace launcher::tools {

// The forms in which `kdm check` writes its findings: lines for a person or an editor
// (FILE:LINE: error: MESSAGE), JSON for scripts, SARIF 2.1.0 for code-scanning services.
enum class TReportFormat { Text, Json, Sarif };

// One checked script: the path as it was given, and what was found in it, in line order.
struct TCheckedScript {
  std::string Path;
  std::vector<TCheckFinding> Findings;
};

// Writes the findings of every script in Format.
void WriteCheckReport(std::ostream& Out, TReportFormat Format,
                      const std::vector<TCheckedScript>& Scripts);

}  // namespace launcher::tools
