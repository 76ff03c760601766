#include "backends/posix/wildcard.h"

#include <cstddef>

namespace launcher::backends::posix {

namespace {

char FoldAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

// '*' and '?' alone, without the ".*" rule. Greedy with one backtrack point: on a mismatch the
// last '*' takes one more character, which is enough because a later '*' supersedes it.
bool MatchesPlain(std::string_view Pattern, std::string_view Name) {
  std::size_t P = 0;
  std::size_t N = 0;
  std::size_t StarP = std::string_view::npos;
  std::size_t StarN = 0;
  while (N < Name.size()) {
    if (P < Pattern.size() && Pattern[P] == '*') {
      StarP = P++;
      StarN = N;
    } else if (P < Pattern.size() &&
               (Pattern[P] == '?' || FoldAscii(Pattern[P]) == FoldAscii(Name[N]))) {
      ++P;
      ++N;
    } else if (StarP != std::string_view::npos) {
      P = StarP + 1;
      N = ++StarN;
    } else {
      return false;
    }
  }
  while (P < Pattern.size() && Pattern[P] == '*') {
    ++P;
  }
  return P == Pattern.size();
}

}  // namespace

bool HasWildcard(std::string_view Text) { return Text.find_first_of("*?") != Text.npos; }

bool MatchesWildcard(std::string_view Pattern, std::string_view Name) {
  if (MatchesPlain(Pattern, Name)) {
    return true;
  }
  constexpr std::string_view AnyExtension = ".*";
  if (Pattern.ends_with(AnyExtension)) {
    return MatchesPlain(Pattern.substr(0, Pattern.size() - AnyExtension.size()), Name);
  }
  return false;
}

}  // namespace launcher::backends::posix
