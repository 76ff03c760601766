#include "interpreter/statement_split.h"

#include <algorithm>

#include "interpreter/script_text.h"

namespace launcher::interpreter {

TStatementParts SplitStatement(std::string_view Statement) {
  TStatementParts Parts;
  Parts.Dot = CharPosOutsideQuotes('.', Statement);
  Parts.Equals = CharPosOutsideQuotes('=', Statement);
  std::size_t NameLength = Statement.size();
  if (Parts.Dot > 0 || Parts.Equals > 0) {
    const int Cut = (Parts.Dot > 0 && Parts.Equals > 0) ? std::min(Parts.Dot, Parts.Equals)
                                                        : std::max(Parts.Dot, Parts.Equals);
    NameLength = static_cast<std::size_t>(Cut - 1);
  }
  Parts.Name = Statement.substr(0, NameLength);
  Parts.PropertyForm = Parts.Dot > 0 && Parts.Equals > 0 && Parts.Dot < Parts.Equals;
  const auto Dot = static_cast<std::size_t>(Parts.Dot);
  const auto Equals = static_cast<std::size_t>(Parts.Equals);
  if (Parts.Dot > 0) Parts.AfterDot = Statement.substr(Dot);
  if (Parts.Equals > 0) Parts.Value = Statement.substr(Equals);
  if (Parts.PropertyForm) Parts.Property = Statement.substr(Dot, Equals - Dot - 1);
  return Parts;
}

TFirstSpaceSplit SplitAtFirstSpace(std::string_view Text) {
  const std::size_t Space = Text.find(' ');
  if (Space == std::string_view::npos) return {Text, {}};
  return {Text.substr(0, Space), Text.substr(Space + 1)};
}

}  // namespace launcher::interpreter
