#include "tools/kdm/json_check_report.h"

#include <nlohmann/json.hpp>

#include "support/cp1252.h"

namespace launcher::tools {

void WriteJsonCheckReport(std::ostream& Out, const std::vector<TCheckedScript>& Scripts) {
  // Ordered, so that the keys stand in the order a reader expects and the output is stable.
  nlohmann::ordered_json Findings = nlohmann::ordered_json::array();
  for (const TCheckedScript& Script : Scripts) {
    for (const TCheckFinding& Finding : Script.Findings) {
      const bool IsError = Finding.Severity == TCheckFinding::TSeverity::Error;
      Findings.push_back({{"file", Script.Path},
                          {"line", Finding.Line},
                          {"column", Finding.Column},
                          {"severity", IsError ? "error" : "warning"},
                          {"rule", Finding.Rule},
                          {"message", support::Cp1252ToUtf8(Finding.Message)}});
    }
  }
  const nlohmann::ordered_json Report = {{"findings", std::move(Findings)}};
  // A path of the host that is not UTF-8 keeps its other characters; its stray bytes become
  // U+FFFD.
  Out << Report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace launcher::tools
