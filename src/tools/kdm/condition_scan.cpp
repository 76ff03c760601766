/*
 * Walks an IF condition comparison by comparison and records its parts without computing a value.
 * TConditionWalk splits the text, and the scan judges each piece before it asks for the next. An
 * error ends the scan at once, so there is at most one, and the parts collected up to then are
 * kept.
 */
#include "tools/kdm/condition_scan.h"

#include "interpreter/script_text.h"

namespace launcher::tools {

using interpreter::TConnector;

// "A=1 AND B=2" gives the operands A, 1, B, 2, the operators = and =, and the connector AND.
TConditionScan ScanCondition(std::string_view Condition) {
  TConditionScan Scan;
  interpreter::TConditionWalk Walk(Condition);
  bool Compared = false;
  while (std::optional<interpreter::TConditionComparison> Comparison = Walk.Next()) {
    Compared = true;
    const std::string_view Left = Comparison->Left;
    const std::string Operator(Comparison->Operator);
    // The launcher stops at the first operand it cannot evaluate: so does the report.
    if (Left.empty()) {
      Scan.Errors.push_back("comparison \"" + Operator + "\" has no operand before it");
      return Scan;
    }
    // "X =1" ends up here: the space before the operator is still part of the left operand.
    if (Left.back() == ' ') {
      Scan.Errors.push_back("space before comparison \"" + Operator +
                            "\": operands and operators are written together (X=1)");
      return Scan;
    }
    if (Left.front() == ' ') {
      Scan.Errors.push_back("more than one space before \"" + interpreter::TrimSpaces(Left) +
                            "\": comparisons and connectors are separated by one space");
      return Scan;
    }
    if (Comparison->Right.empty()) {
      Scan.Errors.push_back("space or nothing after comparison \"" + Operator +
                            "\": operands and operators are written together (X=1)");
      return Scan;
    }
    // Both operands and their operator are added together, and only after the checks above, so
    // operands 2N and 2N+1 belong to operator N.
    Scan.Operands.emplace_back(Left);
    Scan.Operands.emplace_back(Comparison->Right);
    Scan.Operators.push_back(Operator);

    if (Comparison->Then == TConnector::EndOfText) return Scan;
    if (Comparison->Then == TConnector::Unknown) {
      const std::string Connector(Comparison->ConnectorText);
      if (Connector.empty()) {
        Scan.Errors.push_back(
            "more than one space after a comparison: comparisons and connectors are separated "
            "by one space");
      } else if (Comparison->ConnectorEndsText) {
        Scan.Errors.push_back("the condition ends with a connector and no comparison after it");
      } else {
        Scan.Errors.push_back("\"" + Connector + "\" is no connector (AND, OR, XOR)");
      }
      return Scan;
    }
    Scan.Connectors.push_back(Comparison->Then);
  }
  // Reached only when the walk finds no further comparison: either there was none at all, or the
  // text after the last connector did not make one.
  if (!Compared) {
    Scan.Warnings.push_back("the condition makes no comparison: it always holds");
  } else if (!interpreter::TrimSpaces(Walk.Uncompared()).empty()) {
    Scan.Warnings.push_back("the last comparison of the condition is incomplete: it is not made");
  }
  return Scan;
}

}  // namespace launcher::tools
