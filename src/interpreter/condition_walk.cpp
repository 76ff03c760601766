/*
 * Cuts the text of an IF condition into comparisons, one per call of Next, without evaluating
 * them. IfCondition strips the keywords, a walk is built on what is left, and the caller repeats
 * Next until it gives nothing. Position and quote state carry over between the calls, and the
 * results are views into the caller's text.
 */
#include "interpreter/condition_walk.h"

#include "interpreter/script_text.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

bool IsComparisonChar(char Ch) { return Ch == '<' || Ch == '=' || Ch == '>'; }

TConnector ConnectorNamed(std::string_view Word) {
  if (support::SameTextAscii(Word, "AND")) return TConnector::And;
  if (support::SameTextAscii(Word, "OR")) return TConnector::Or;
  if (support::SameTextAscii(Word, "XOR")) return TConnector::Xor;
  return TConnector::Unknown;
}

}  // namespace

std::string_view IfCondition(std::string_view Statement) {
  std::string_view Condition = Statement.substr(3);
  // The match is on capitals, and the space before THEN stays: "IF A=1 THEN" gives "A=1 ", which
  // the walk's constructor trims.
  if (Condition.ends_with("THEN")) Condition.remove_suffix(4);
  return Condition;
}

TConditionWalk::TConditionWalk(std::string_view Condition) : FText(TrimmedOfSpaces(Condition)) {}

std::optional<TConditionComparison> TConditionWalk::Next() {
  if (FEnded) return std::nullopt;
  const std::size_t Length = FText.size();
  const std::size_t LeftFrom = FPosition;
  std::size_t I = FPosition;
  while (I + 1 < Length) {
    const char Ch = FText[I];
    if (Ch == '"') FInQuote = !FInQuote;
    if (Ch == '"' || FInQuote || !IsComparisonChar(Ch)) {
      ++I;
      continue;
    }
    TConditionComparison Comparison;
    Comparison.Left = FText.substr(LeftFrom, I - LeftFrom);
    const std::string_view Pair = FText.substr(I, 2);
    const std::size_t OperatorLength = (Pair == "<>" || Pair == "<=" || Pair == ">=") ? 2 : 1;
    Comparison.Operator = FText.substr(I, OperatorLength);
    I += OperatorLength;

    // Spaces around the operator are not skipped: "X = 1" gives the Left "X ", an empty Right and
    // then an Unknown connector.
    const std::size_t RightFrom = I;
    while (I < Length && (FInQuote || FText[I] != ' ')) {
      if (FText[I] == '"') FInQuote = !FInQuote;
      ++I;
    }
    Comparison.Right = FText.substr(RightFrom, I - RightFrom);
    if (I < Length) ++I;  // the space after the operand

    if (I < Length) {
      const std::size_t ConnectorFrom = I;
      while (I + 1 < Length && FText[I] != ' ') ++I;
      Comparison.ConnectorText = FText.substr(ConnectorFrom, I - ConnectorFrom);
      // This reaches Length at most, so the substr calls of the following Next stay in range.
      ++I;  // the space after the connector, or the last character
      Comparison.ConnectorEndsText = I >= Length;
      Comparison.Then = ConnectorNamed(Comparison.ConnectorText);
    }
    FEnded = Comparison.Then == TConnector::EndOfText || Comparison.Then == TConnector::Unknown;
    FPosition = I;
    return Comparison;
  }
  FEnded = true;
  FUncompared = FText.substr(LeftFrom);
  return std::nullopt;
}

}  // namespace launcher::interpreter
