#include "support/profile_text.h"

#include <cstddef>
#include <vector>

namespace launcher::support {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view Text) {
  const std::size_t First = Text.find_first_not_of(kBlanks);
  if (First == std::string_view::npos) return {};
  const std::size_t Last = Text.find_last_not_of(kBlanks);
  return Text.substr(First, Last - First + 1);
}

// ASCII only: the names are bytes in the file's own code page, which we never interpret.
char LowerAscii(char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') ? static_cast<char>(Ch - 'A' + 'a') : Ch;
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  }
  return true;
}

// One physical line: its text and its own terminator ("\r\n", "\n" or none for the last line).
struct TLine {
  std::size_t FStart = 0;
  std::string_view FText;
  std::string_view FEnding;
};

std::vector<TLine> SplitLines(std::string_view Content) {
  std::vector<TLine> Lines;
  std::size_t Pos = 0;
  while (Pos < Content.size()) {
    const std::size_t Break = Content.find('\n', Pos);
    if (Break == std::string_view::npos) {
      // A CR at the very end ends the last line as CRLF would: it is no part of its value.
      std::string_view Text = Content.substr(Pos);
      std::string_view Ending;
      if (Text.ends_with('\r')) {
        Ending = Text.substr(Text.size() - 1);
        Text.remove_suffix(1);
      }
      Lines.push_back({Pos, Text, Ending});
      break;
    }
    std::size_t TextEnd = Break;
    if (TextEnd > Pos && Content[TextEnd - 1] == '\r') --TextEnd;
    Lines.push_back(
        {Pos, Content.substr(Pos, TextEnd - Pos), Content.substr(TextEnd, Break + 1 - TextEnd)});
    Pos = Break + 1;
  }
  return Lines;
}

// Lines added to a file follow the file's first line ending; a file without one gets CRLF.
std::string_view DetectNewline(std::string_view Content) {
  const std::size_t Break = Content.find('\n');
  if (Break != std::string_view::npos && (Break == 0 || Content[Break - 1] != '\r')) return "\n";
  return "\r\n";
}

enum class TLineKind { Blank, Other, Section, Key };

struct TParsedLine {
  TLineKind FKind = TLineKind::Other;
  std::string_view FName;
  std::string_view FValue;
  // Offsets in the line's text just after the '=', and where the value starts (after the
  // blanks behind the '=').
  std::size_t FAfterEquals = 0;
  std::size_t FValueStart = 0;
};

TParsedLine ParseLine(std::string_view Text) {
  TParsedLine Parsed;
  const std::string_view Trimmed = TrimBlanks(Text);
  if (Trimmed.empty()) {
    Parsed.FKind = TLineKind::Blank;
    return Parsed;
  }
  if (Trimmed.front() == ';') return Parsed;
  if (Trimmed.front() == '[') {
    // Anything after the closing bracket is ignored; a line without one is no section.
    const std::size_t Close = Trimmed.find(']');
    if (Close == std::string_view::npos) return Parsed;
    Parsed.FKind = TLineKind::Section;
    Parsed.FName = TrimBlanks(Trimmed.substr(1, Close - 1));
    return Parsed;
  }
  const std::size_t Equals = Text.find('=');
  if (Equals == std::string_view::npos) return Parsed;
  const std::string_view Name = TrimBlanks(Text.substr(0, Equals));
  if (Name.empty()) return Parsed;
  Parsed.FKind = TLineKind::Key;
  Parsed.FName = Name;
  Parsed.FAfterEquals = Equals + 1;
  const std::size_t ValueStart = Text.find_first_not_of(kBlanks, Equals + 1);
  Parsed.FValueStart = ValueStart == std::string_view::npos ? Text.size() : ValueStart;
  Parsed.FValue = TrimBlanks(Text.substr(Parsed.FValueStart));
  return Parsed;
}

// Where a section and a key sit in the file. Only the first block of the section counts, and
// within it the first line of the key.
struct TLookup {
  bool FHasSection = false;
  bool FHasKey = false;
  std::size_t FKeyLine = 0;
  std::size_t FLastFilledLine = 0;  // the section's last non-blank line, header included
  std::string_view FValue;
};

TLookup Find(const std::vector<TLine>& Lines, std::string_view Section, std::string_view Key) {
  TLookup Lookup;
  std::size_t Index = 0;
  for (; Index < Lines.size(); ++Index) {
    const TParsedLine Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section && EqualsNoCase(Parsed.FName, Section)) break;
  }
  if (Index == Lines.size()) return Lookup;
  Lookup.FHasSection = true;
  Lookup.FLastFilledLine = Index;
  for (++Index; Index < Lines.size(); ++Index) {
    const TParsedLine Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section) break;
    if (Parsed.FKind != TLineKind::Blank) Lookup.FLastFilledLine = Index;
    if (!Lookup.FHasKey && Parsed.FKind == TLineKind::Key && EqualsNoCase(Parsed.FName, Key)) {
      Lookup.FHasKey = true;
      Lookup.FKeyLine = Index;
      Lookup.FValue = Parsed.FValue;
    }
  }
  return Lookup;
}

std::string_view StripQuotes(std::string_view Value) {
  if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"') {
    return Value.substr(1, Value.size() - 2);
  }
  return Value;
}

// The whole new file content after setting Key in Section to Value.
std::string ApplyWrite(std::string_view Content, std::string_view Section, std::string_view Key,
                       std::string_view Value) {
  const std::vector<TLine> Lines = SplitLines(Content);
  const std::string_view Newline = DetectNewline(Content);
  const TLookup Lookup = Find(Lines, Section, Key);

  std::string Out;
  Out.reserve(Content.size() + Section.size() + Key.size() + Value.size() + 8);
  if (Lookup.FHasKey) {
    // Keep everything up to the old value (indent, the key's spelling, blanks around '='), and
    // the line's own ending. A value that brings blanks of its own replaces the old ones, or
    // each rewrite of it would add to them.
    const TLine& Line = Lines[Lookup.FKeyLine];
    const TParsedLine Parsed = ParseLine(Line.FText);
    const bool ValueHasBlanks =
        !Value.empty() && kBlanks.find(Value.front()) != std::string_view::npos;
    const std::size_t ValueStart =
        Line.FStart + (ValueHasBlanks ? Parsed.FAfterEquals : Parsed.FValueStart);
    Out.append(Content.substr(0, ValueStart));
    Out.append(Value);
    Out.append(Content.substr(Line.FStart + Line.FText.size()));
    return Out;
  }
  if (Lookup.FHasSection) {
    // After the section's last filled line, so blank separators stay before the next section.
    const TLine& Line = Lines[Lookup.FLastFilledLine];
    const std::size_t InsertAt = Line.FStart + Line.FText.size() + Line.FEnding.size();
    Out.append(Content.substr(0, InsertAt));
    // A last line without its whole ending gets one before the new line.
    if (Line.FEnding.empty()) Out.append(Newline);
    if (Line.FEnding == "\r") Out.append("\n");
    Out.append(Key).append("=").append(Value).append(Newline);
    Out.append(Content.substr(InsertAt));
    return Out;
  }
  Out.append(Content);
  if (Content.ends_with('\r')) {
    Out.append("\n");
  } else if (!Content.empty() && Content.back() != '\n') {
    Out.append(Newline);
  }
  Out.append("[").append(Section).append("]").append(Newline);
  Out.append(Key).append("=").append(Value).append(Newline);
  return Out;
}

}  // namespace

bool CanStoreInProfile(std::string_view Section, std::string_view Key, std::string_view Value) {
  constexpr std::string_view LineBreaking{"\r\n\0", 3};
  for (const std::string_view Text : {Section, Key, Value}) {
    if (Text.find_first_of(LineBreaking) != std::string_view::npos) return false;
  }
  if (Section.find(']') != std::string_view::npos) return false;
  if (Key.find('=') != std::string_view::npos) return false;
  const std::size_t First = Key.find_first_not_of(" \t");
  return First != std::string_view::npos && Key[First] != ';' && Key[First] != '[';
}

std::optional<std::string> ReadProfileValue(std::string_view Content, std::string_view Section,
                                            std::string_view Key) {
  const TLookup Lookup = Find(SplitLines(Content), TrimBlanks(Section), TrimBlanks(Key));
  if (!Lookup.FHasKey) return std::nullopt;
  return std::string(StripQuotes(Lookup.FValue));
}

std::string WriteProfileValue(std::string_view Content, std::string_view Section,
                              std::string_view Key, std::string_view Value) {
  return ApplyWrite(Content, TrimBlanks(Section), TrimBlanks(Key), Value);
}

}  // namespace launcher::support
