/*
 * Splits a condition into operands, operators and connectors in one walk from left to right. Each
 * round of the main loop gathers a left operand up to an unquoted comparison character, then the
 * operator, the right operand and the connector that leads to the next round. The first error ends
 * the walk and keeps what was collected before it; text left over at the end gives only a warning.
 */
#include "tools/kdm/condition_scan.h"

#include "interpreter/script_text.h"

namespace launcher::tools {

namespace {

bool IsComparisonChar(char Ch) { return Ch == '<' || Ch == '=' || Ch == '>'; }

}  // namespace

TConditionScan ScanCondition(std::string_view Condition) {
  // The same walk as the launcher's: the last character never starts a comparison, operands
  // end at the first unquoted space, and a connector is whatever stands up to the next space.
  TConditionScan Scan;
  const std::string Text = interpreter::TrimSpaces(Condition);
  const std::size_t Length = Text.size();
  std::string Left;
  bool InQuote = false;
  bool Compared = false;
  std::size_t I = 0;
  while (I + 1 < Length) {
    const char Ch = Text[I];
    if (Ch == '"') InQuote = !InQuote;
    // Quotes stay part of the operand, and comparison characters between them are plain text.
    if (Ch == '"' || InQuote || !IsComparisonChar(Ch)) {
      Left += Ch;
      ++I;
      continue;
    }
    std::string Operator(1, Ch);
    const std::string Pair = Text.substr(I, 2);
    // Other pairs are not joined: in "X=<1" the operator is "=" and the right operand "<1".
    if (Pair == "<>" || Pair == "<=" || Pair == ">=") Operator = Pair;
    I += Operator.size();
    std::string Right;
    // Unlike the left operand, this one may take in the last character and further comparison
    // characters: "X=1=2" gives the right operand "1=2".
    while (I < Length && (InQuote || Text[I] != ' ')) {
      if (Text[I] == '"') InQuote = !InQuote;
      Right += Text[I];
      ++I;
    }
    if (I < Length) ++I;
    Compared = true;

    // The launcher stops at the first operand it cannot evaluate: so does the report.
    if (Left.empty()) {
      Scan.Errors.push_back("comparison \"" + Operator + "\" has no operand before it");
      return Scan;
    }
    if (Left.back() == ' ') {
      Scan.Errors.push_back("space before comparison \"" + Operator +
                            "\": operands and operators are written together (X=1)");
      return Scan;
    }
    // The text was trimmed and one space is skipped after a connector, so a leading space here is
    // a surplus one, as in "X=1 AND  Y=2".
    if (Left.front() == ' ') {
      Scan.Errors.push_back("more than one space before \"" + interpreter::TrimSpaces(Left) +
                            "\": comparisons and connectors are separated by one space");
      return Scan;
    }
    if (Right.empty()) {
      Scan.Errors.push_back("space or nothing after comparison \"" + Operator +
                            "\": operands and operators are written together (X=1)");
      return Scan;
    }
    Scan.Operands.push_back(Left);
    Scan.Operands.push_back(Right);
    Scan.Operators.push_back(Operator);
    Left.clear();
    // The regular way out: the text ends with a complete comparison.
    if (I >= Length) return Scan;

    std::string Connector;
    while (I + 1 < Length && Text[I] != ' ') Connector += Text[I++];
    ++I;
    if (Connector.empty()) {
      Scan.Errors.push_back(
          "more than one space after a comparison: comparisons and connectors are separated by "
          "one space");
      return Scan;
    }
    if (Connector != "AND" && Connector != "OR" && Connector != "XOR") {
      if (I >= Length) {
        Scan.Errors.push_back("the condition ends with a connector and no comparison after it");
      } else {
        Scan.Errors.push_back("\"" + Connector + "\" is no connector (AND, OR, XOR)");
      }
      return Scan;
    }
    Scan.Connectors.push_back(Connector);
  }
  if (!Compared) {
    Scan.Warnings.push_back("the condition makes no comparison: it always holds");
  } else if (!interpreter::TrimSpaces(Left + (I < Length ? Text.substr(I) : "")).empty()) {
    // For "X=1 AND Y=" the walk stops at the final "=" with "Y" in Left, and the two together are
    // the part never compared.
    Scan.Warnings.push_back("the last comparison of the condition is incomplete: it is not made");
  }
  return Scan;
}

}  // namespace launcher::tools
