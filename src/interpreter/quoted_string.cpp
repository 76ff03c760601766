/*
 * Recognises and strips the double quotes of script strings by looking at the characters alone.
 */
#include "interpreter/quoted_string.h"

#include <algorithm>

namespace launcher::interpreter {

bool HasUnpairedQuote(std::string_view Statement) {
  return std::count(Statement.begin(), Statement.end(), '"') % 2 != 0;
}

bool IsQuoted(std::string_view Text) {
  return !Text.empty() && Text.front() == '"' && Text.back() == '"';
}

std::string Unquote(std::string_view Quoted) {
  std::string Result;
  if (Quoted.size() < 2) return Result;
  const std::string_view Inner = Quoted.substr(1, Quoted.size() - 2);
  for (std::size_t I = 0; I < Inner.size(); ++I) {
    Result += Inner[I];
    // Skips the second quote of a pair: a""b gives a"b, and three quotes in a row give two.
    if (Inner[I] == '"' && I + 1 < Inner.size() && Inner[I + 1] == '"') ++I;
  }
  return Result;
}

}  // namespace launcher::interpreter
