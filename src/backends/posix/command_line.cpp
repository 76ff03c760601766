#include "backends/posix/command_line.h"

#include <cstddef>
#include <utility>

namespace launcher::backends::posix {

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

}  // namespace

// The rules of the Microsoft C runtime:
// - arguments are separated by runs of spaces and tabs outside double quotes;
// - a double quote starts or ends a quoted part, which may sit inside a word (a"b c"d is "ab cd")
//   and keeps its spaces and tabs; an empty quoted part still makes an argument ("" is one empty
//   argument);
// - inside a quoted part, two double quotes in a row give one literal quote and the part goes on;
// - 2n backslashes before a double quote give n backslashes and the quote keeps its meaning;
//   2n+1 backslashes before a double quote give n backslashes and a literal quote;
// - backslashes not followed by a double quote are literal;
// - a quoted part that is never closed runs to the end of the text.
std::vector<std::string> SplitWindowsCommandLine(std::string_view Parameters) {
  Parameters = Parameters.substr(0, Parameters.find('\0'));
  std::vector<std::string> Arguments;
  std::size_t I = 0;
  const std::size_t End = Parameters.size();
  while (true) {
    while (I < End && IsBlank(Parameters[I])) {
      ++I;
    }
    if (I == End) {
      break;
    }
    // One argument: it ends at a blank outside quotes or at the end of the text.
    std::string Argument;
    bool InQuotes = false;
    while (I < End && (InQuotes || !IsBlank(Parameters[I]))) {
      const char C = Parameters[I];
      if (C == '\\') {
        std::size_t Backslashes = 0;
        while (I < End && Parameters[I] == '\\') {
          ++Backslashes;
          ++I;
        }
        if (I < End && Parameters[I] == '"') {
          Argument.append(Backslashes / 2, '\\');
          if (Backslashes % 2 == 1) {
            Argument += '"';
            ++I;
          }
          // An even run leaves the quote to the next turn, where it opens or closes.
        } else {
          Argument.append(Backslashes, '\\');
        }
      } else if (C == '"') {
        if (InQuotes && I + 1 < End && Parameters[I + 1] == '"') {
          Argument += '"';
          I += 2;
        } else {
          InQuotes = !InQuotes;
          ++I;
        }
      } else {
        Argument += C;
        ++I;
      }
    }
    Arguments.push_back(std::move(Argument));
  }
  return Arguments;
}

}  // namespace launcher::backends::posix
