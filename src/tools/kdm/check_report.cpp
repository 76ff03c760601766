/*
 * Sends the findings to the writer of the chosen format; the text form is written here, the JSON
 * and SARIF forms by their own writers.
 */
#include "tools/kdm/check_report.h"

#include "tools/kdm/json_check_report.h"
#include "tools/kdm/sarif_check_report.h"

namespace launcher::tools {

namespace {

// A script without findings prints nothing, and the column and the rule's name are left out of the
// line.
void WriteText(std::ostream& Out, const std::vector<TCheckedScript>& Scripts) {
  for (const TCheckedScript& Script : Scripts) {
    for (const TCheckFinding& Finding : Script.Findings) {
      const bool IsError = Finding.Severity == TCheckFinding::TSeverity::Error;
      Out << Script.Path << ':' << Finding.Line << (IsError ? ": error: " : ": warning: ")
          << Finding.Message << '\n';
    }
  }
}

}  // namespace

void WriteCheckReport(std::ostream& Out, TReportFormat Format,
                      const std::vector<TCheckedScript>& Scripts) {
  // There is no default case, so a compiler can warn when a new format is not handled here.
  switch (Format) {
    case TReportFormat::Text:
      WriteText(Out, Scripts);
      return;
    case TReportFormat::Json:
      WriteJsonCheckReport(Out, Scripts);
      return;
    case TReportFormat::Sarif:
      WriteSarifCheckReport(Out, Scripts);
      return;
  }
}

}  // namespace launcher::tools
