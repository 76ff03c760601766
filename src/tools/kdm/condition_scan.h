#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interpreter/condition_walk.h"

namespace launcher::tools {

// The condition of an IF line as the launcher walks it, without evaluating it: the operands it
// would evaluate, and what in the text makes the walk fail or go astray.
struct TConditionScan {
  std::vector<std::string> Operands;
  std::vector<std::string> Operators;               // one a pair of operands
  std::vector<interpreter::TConnector> Connectors;  // AND, OR, XOR after the comparisons
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
};

// Condition is the text after "IF " with a final "THEN" removed, upper case outside quotes.
TConditionScan ScanCondition(std::string_view Condition);

}  // namespace launcher::tools
