#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher::tools {

// The condition of an IF line read the way the launcher scans it, without evaluating it: the
// operands it would evaluate, and what in the text makes the scan fail or go astray.
struct TConditionScan {
  std::vector<std::string> Operands;
  std::vector<std::string> Operators;   // one a pair of operands
  std::vector<std::string> Connectors;  // AND, OR, XOR between the comparisons
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
};

// Condition is the text after "IF " with a final "THEN" removed, upper case outside quotes.
TConditionScan ScanCondition(std::string_view Condition);

}  // namespace launcher::tools
