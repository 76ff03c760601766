/*
 * Prepares raw script lines for use: it normalises statements, recognises section headers and
 * pairs IFs with ENDIFs. Block matching looks at lines as written, not normalised, so an indented
 * IF or ENDIF plays no part in the pairing.
 */
#include "interpreter/script_reading.h"

#include "interpreter/script_text.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

// Only Line is upper-cased, so Prefix must be given in capitals.
bool StartsWithIgnoreCase(std::string_view Line, std::string_view Prefix) {
  return Line.size() >= Prefix.size() &&
         support::UpperCaseAscii(Line.substr(0, Prefix.size())) == Prefix;
}

}  // namespace

void UpperCaseOutsideQuotes(std::string& Line) {
  bool InQuote = false;
  for (char& Ch : Line) {
    if (Ch == '"') {
      InQuote = !InQuote;
    } else if (!InQuote && Ch >= 'a' && Ch <= 'z') {
      Ch = static_cast<char>(Ch - 'a' + 'A');
    }
  }
}

std::string NormaliseStatement(std::string_view Line) {
  std::string L(Line);
  // The position counts from 1, so a comment at the very start gives 1 and leaves an empty
  // statement.
  if (int Comment = support::PosOutsideQuotes("//", L, '"'); Comment >= 1) {
    L.resize(static_cast<std::size_t>(Comment - 1));
  }
  L = TrimSpaces(L);
  UpperCaseOutsideQuotes(L);
  return L;
}

std::optional<std::string> SectionHeaderName(std::string_view Line) {
  std::string Copy = TrimSpaces(Line);
  if (std::size_t Comment = Copy.find("//"); Comment != std::string::npos) Copy.resize(Comment);
  // The size test comes first because front() and back() need a non-empty string; "[]" yields an
  // empty name.
  if (Copy.size() >= 2 && Copy.front() == '[' && Copy.back() == ']') {
    return Copy.substr(1, Copy.size() - 2);
  }
  return std::nullopt;
}

bool CountsAsBlockIf(std::string_view Line) { return StartsWithIgnoreCase(Line, "IF "); }

bool CountsAsBlockEndIf(std::string_view Line) { return StartsWithIgnoreCase(Line, "ENDIF"); }

std::vector<int> BlockEnds(std::span<const std::string> Lines) {
  std::vector<int> Ends(Lines.size(), -1);
  // From the end: the ENDIFs seen that no IF seen has taken yet, the nearest on top.
  std::vector<int> Open;
  for (std::size_t I = Lines.size(); I-- > 0;) {
    // Recorded before the line itself is examined, so an ENDIF never names itself. For IF, IF,
    // ENDIF, ENDIF the result is 3, 2, 3, -1.
    if (!Open.empty()) Ends[I] = Open.back();
    if (CountsAsBlockEndIf(Lines[I])) {
      Open.push_back(static_cast<int>(I));
    } else if (CountsAsBlockIf(Lines[I]) && !Open.empty()) {
      Open.pop_back();
    }
  }
  return Ends;
}

}  // namespace launcher::interpreter
