#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::interpreter {

// How the launcher reads a script line before acting on it, in one place so that the
// interpreter and the authoring tools read the same text.

// Upper-cases the ASCII letters that stand outside double-quoted stretches.
void UpperCaseOutsideQuotes(std::string& Line);

// The statement as run: the comment cut at the first "//" outside quotes, spaces trimmed at
// both ends, upper case outside quotes.
std::string NormaliseStatement(std::string_view Line);

// The name of the section that Line heads, or nothing: the line trimmed of spaces, then cut at
// the first "//" (quotes not considered), must begin with "[" and end with "]".
std::optional<std::string> SectionHeaderName(std::string_view Line);

// Whether a line, as written, counts as an IF or an ENDIF for the matching of conditional
// blocks: only in the first column, in any letter case (ENDIFS counts as an ENDIF).
bool CountsAsBlockIf(std::string_view Line);
bool CountsAsBlockEndIf(std::string_view Line);

// For each of the lines as written, where a conditional block that starts there ends: the index
// of the first later ENDIF that no later IF takes (only first-column IFs and ENDIFs count), or
// -1 when there is none. An IF at any line, indented or not, ends there. One pass over the
// lines, so that deeply nested blocks cost no more than flat ones.
std::vector<int> BlockEnds(std::span<const std::string> Lines);

}  // namespace launcher::interpreter
