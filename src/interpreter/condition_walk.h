#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace launcher::interpreter {

// The condition of an IF statement (one that begins with "IF "): the text after "IF ", a final
// "THEN" removed.
std::string_view IfCondition(std::string_view Statement);

// What follows a comparison of a condition: the word up to the next space.
enum class TConnector {
  EndOfText,  // nothing: the comparison ends the condition
  And,
  Or,
  Xor,
  Unknown,  // a word that is none of them, in any letter case; also none at a second space
};

// One comparison of a condition and what follows it. The views point into the condition.
struct TConditionComparison {
  std::string_view Left;      // from after the connector before it up to the operator
  std::string_view Operator;  // =, <>, <, >, <= or >=
  std::string_view Right;     // from the operator up to the next space outside quotes
  TConnector Then = TConnector::EndOfText;
  std::string_view ConnectorText;  // the connector as written, unless Then is EndOfText
  bool ConnectorEndsText = false;  // the connector ran up to the end of the condition
};

// Reads a condition comparison by comparison as the launcher reads it, evaluating nothing.
// The condition is trimmed of spaces first. Quotes toggle a quoted stretch in operands; a
// connector ends at the next space whatever it holds. The last character never starts an
// operator nor belongs to a connector, so "X=1 AND" ends in the connector "AN" and "X=" makes
// no comparison. The walk ends after a comparison that nothing follows or no connector follows,
// or when the text runs out before an operator.
class TConditionWalk {
 public:
  // Condition must outlive the walk and the comparisons it gives.
  explicit TConditionWalk(std::string_view Condition);

  // The next comparison, or nothing once the walk has ended.
  std::optional<TConditionComparison> Next();

  // Once the text ran out before an operator: what the walk read since the last connector
  // (everything when it found no comparison), which is never compared. Empty otherwise.
  std::string_view Uncompared() const { return FUncompared; }

 private:
  std::string_view FText;
  std::size_t FPosition = 0;
  bool FInQuote = false;
  bool FEnded = false;
  std::string_view FUncompared;
};

}  // namespace launcher::interpreter
