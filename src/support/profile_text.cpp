#include "support/profile_text.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "support/cp1252.h"
#include "support/utf16_text.h"

namespace launcher::support {

namespace {

// The rules read a file's text as units: bytes for 8-bit and UTF-8 files, 16-bit units for
// UTF-16 ones. Every mark the rules look for is ASCII, the same in each.
template <class TChar>
using TText = std::basic_string_view<TChar>;

// Spaces, tabs, vertical tabs, form feeds and Ctrl-Z (which old editors put at the end of a
// file) around names and values are no part of them, as the system reads them.
template <class TChar>
bool IsBlank(TChar Ch) {
  return Ch == ' ' || Ch == '\t' || Ch == '\v' || Ch == '\f' || Ch == 0x1A;
}

template <class TChar>
TText<TChar> TrimBlanks(TText<TChar> Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

template <class TChar>
std::size_t SkipBlanks(TText<TChar> Text, std::size_t Pos) {
  while (Pos < Text.size() && IsBlank(Text[Pos])) ++Pos;
  return Pos;
}

// ASCII only: the names are in the file's own code page, which we never interpret.
template <class TChar>
TChar LowerAscii(TChar Ch) {
  return (Ch >= 'A' && Ch <= 'Z') ? static_cast<TChar>(Ch - 'A' + 'a') : Ch;
}

template <class TChar>
bool EqualsNoCase(TText<TChar> A, TText<TChar> B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  }
  return true;
}

// One physical line: its text and its own terminator ("\r\n", "\n", "\r", or none for the
// last line). A lone CR ends a line, as in files of old Macintosh editors.
template <class TChar>
struct TLine {
  std::size_t FStart = 0;
  TText<TChar> FText;
  TText<TChar> FEnding;
};

template <class TChar>
std::vector<TLine<TChar>> SplitLines(TText<TChar> Content) {
  std::vector<TLine<TChar>> Lines;
  std::size_t Pos = 0;
  while (Pos < Content.size()) {
    std::size_t Break = Pos;
    while (Break < Content.size() && Content[Break] != '\r' && Content[Break] != '\n') ++Break;
    std::size_t Next = Break;
    if (Next < Content.size()) {
      const bool Crlf =
          Content[Next] == '\r' && Next + 1 < Content.size() && Content[Next + 1] == '\n';
      Next += Crlf ? 2 : 1;
    }
    Lines.push_back({Pos, Content.substr(Pos, Break - Pos), Content.substr(Break, Next - Break)});
    Pos = Next;
  }
  return Lines;
}

// Lines added to a file follow the file's first line ending; a file without one gets CRLF.
// A CR that is the file's last byte is taken as a CRLF cut short, not as the file's ending.
template <class TChar>
TText<TChar> DetectNewline(const std::vector<TLine<TChar>>& Lines, std::size_t ContentSize) {
  static constexpr TChar Crlf[] = {'\r', '\n'};
  for (const TLine<TChar>& Line : Lines) {
    if (Line.FEnding.empty()) break;
    const bool CutShort = Line.FEnding.size() == 1 && Line.FEnding[0] == '\r' &&
                          Line.FStart + Line.FText.size() + 1 == ContentSize;
    if (CutShort) break;
    return Line.FEnding;
  }
  return TText<TChar>(Crlf, 2);
}

enum class TLineKind { Blank, Other, Section, Key, BareKey };

template <class TChar>
struct TParsedLine {
  TLineKind FKind = TLineKind::Other;
  TText<TChar> FName;
  TText<TChar> FValue;
  // Offsets in the line's text: the end of the name, just after the '=', and where the value
  // starts (after the blanks behind the '=').
  std::size_t FNameEnd = 0;
  std::size_t FAfterEquals = 0;
  std::size_t FValueStart = 0;
};

template <class TChar>
TParsedLine<TChar> ParseLine(TText<TChar> Text) {
  TParsedLine<TChar> Parsed;
  const TText<TChar> Trimmed = TrimBlanks(Text);
  if (Trimmed.empty()) {
    Parsed.FKind = TLineKind::Blank;
    return Parsed;
  }
  if (Trimmed.front() == ';') return Parsed;
  if (Trimmed.front() == '[') {
    // The name runs to the line's last closing bracket; a line without one is no section.
    const std::size_t Close = Trimmed.rfind(static_cast<TChar>(']'));
    if (Close == TText<TChar>::npos) return Parsed;
    Parsed.FKind = TLineKind::Section;
    Parsed.FName = TrimBlanks(Trimmed.substr(1, Close - 1));
    return Parsed;
  }
  const std::size_t Equals = Text.find(static_cast<TChar>('='));
  if (Equals == TText<TChar>::npos) {
    // A name without '=' is the key with no value: it reads as missing, and shadows later
    // lines of the same key.
    Parsed.FKind = TLineKind::BareKey;
    Parsed.FName = Trimmed;
    Parsed.FNameEnd = static_cast<std::size_t>(Trimmed.data() - Text.data()) + Trimmed.size();
    return Parsed;
  }
  const TText<TChar> Name = TrimBlanks(Text.substr(0, Equals));
  if (Name.empty()) return Parsed;
  Parsed.FKind = TLineKind::Key;
  Parsed.FName = Name;
  Parsed.FAfterEquals = Equals + 1;
  Parsed.FValueStart = SkipBlanks(Text, Equals + 1);
  Parsed.FValue = TrimBlanks(Text.substr(Parsed.FValueStart));
  return Parsed;
}

// Where a section and a key sit in the file. Only the first block of the section counts, and
// within it the first line of the key.
struct TLookup {
  bool FHasSection = false;
  bool FHasKey = false;
  bool FKeyIsBare = false;
  std::size_t FKeyLine = 0;
  std::size_t FLastFilledLine = 0;  // the section's last non-blank line, header included
};

template <class TChar>
TLookup Find(const std::vector<TLine<TChar>>& Lines, TText<TChar> Section, TText<TChar> Key) {
  TLookup Lookup;
  std::size_t Index = 0;
  for (; Index < Lines.size(); ++Index) {
    const TParsedLine<TChar> Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section && EqualsNoCase(Parsed.FName, Section)) break;
  }
  if (Index == Lines.size()) return Lookup;
  Lookup.FHasSection = true;
  Lookup.FLastFilledLine = Index;
  for (++Index; Index < Lines.size(); ++Index) {
    const TParsedLine<TChar> Parsed = ParseLine(Lines[Index].FText);
    if (Parsed.FKind == TLineKind::Section) break;
    if (Parsed.FKind != TLineKind::Blank) Lookup.FLastFilledLine = Index;
    const bool IsKey = Parsed.FKind == TLineKind::Key || Parsed.FKind == TLineKind::BareKey;
    if (!Lookup.FHasKey && IsKey && EqualsNoCase(Parsed.FName, Key)) {
      Lookup.FHasKey = true;
      Lookup.FKeyIsBare = Parsed.FKind == TLineKind::BareKey;
      Lookup.FKeyLine = Index;
    }
  }
  return Lookup;
}

// One pair of matching single or double quotes around a value is no part of it.
template <class TChar>
TText<TChar> StripQuotes(TText<TChar> Value) {
  const bool Quoted = Value.size() >= 2 && Value.front() == Value.back() &&
                      (Value.front() == '"' || Value.front() == '\'');
  return Quoted ? Value.substr(1, Value.size() - 2) : Value;
}

template <class TChar>
std::optional<std::basic_string<TChar>> ReadText(TText<TChar> Content, TText<TChar> Section,
                                                 TText<TChar> Key) {
  const std::vector<TLine<TChar>> Lines = SplitLines(Content);
  const TLookup Lookup = Find(Lines, Section, Key);
  if (!Lookup.FHasKey || Lookup.FKeyIsBare) return std::nullopt;
  return std::basic_string<TChar>(StripQuotes(ParseLine(Lines[Lookup.FKeyLine].FText).FValue));
}

// A write changes one stretch of the text: Removed units at At give way to Inserted.
template <class TChar>
struct TEdit {
  std::size_t FAt = 0;
  std::size_t FRemoved = 0;
  std::basic_string<TChar> FInserted;
};

template <class TChar>
TEdit<TChar> PlanWrite(TText<TChar> Content, TText<TChar> Section, TText<TChar> Key,
                       TText<TChar> Value) {
  static constexpr TChar Open[] = {'['};
  static constexpr TChar CloseLine[] = {']'};
  static constexpr TChar Equals[] = {'='};
  static constexpr TChar Lf[] = {'\n'};
  const std::vector<TLine<TChar>> Lines = SplitLines(Content);
  const TText<TChar> Newline = DetectNewline(Lines, Content.size());
  const TLookup Lookup = Find(Lines, Section, Key);
  // A CR that ends the file gets its LF before anything follows it, unless the file's lines
  // end in lone CRs.
  const bool LoneCrLines = Newline.size() == 1 && Newline[0] == '\r';
  const bool CompleteLastCr = !Content.empty() && Content.back() == '\r' && !LoneCrLines;

  TEdit<TChar> Edit;
  if (Lookup.FHasKey) {
    const TLine<TChar>& Line = Lines[Lookup.FKeyLine];
    const TParsedLine<TChar> Parsed = ParseLine(Line.FText);
    if (Lookup.FKeyIsBare) {
      // The key's line keeps its indent and spelling and gains its '=' and value.
      Edit.FAt = Line.FStart + Parsed.FNameEnd;
      Edit.FInserted.append(Equals, 1);
    } else {
      // Keep everything up to the old value (indent, the key's spelling, blanks around '='),
      // and the line's own ending. A value that brings blanks of its own replaces the old
      // ones, or each rewrite of it would add to them.
      const bool ValueHasBlanks = !Value.empty() && IsBlank(Value.front());
      Edit.FAt = Line.FStart + (ValueHasBlanks ? Parsed.FAfterEquals : Parsed.FValueStart);
    }
    Edit.FRemoved = Line.FStart + Line.FText.size() - Edit.FAt;
    Edit.FInserted.append(Value);
    return Edit;
  }
  if (Lookup.FHasSection) {
    // After the section's last filled line, so blank separators stay before the next section.
    const TLine<TChar>& Line = Lines[Lookup.FLastFilledLine];
    Edit.FAt = Line.FStart + Line.FText.size() + Line.FEnding.size();
    // A last line without its whole ending gets one before the new line.
    if (Line.FEnding.empty()) Edit.FInserted.append(Newline);
    if (Edit.FAt == Content.size() && CompleteLastCr) Edit.FInserted.append(Lf, 1);
    Edit.FInserted.append(Key).append(Equals, 1).append(Value).append(Newline);
    return Edit;
  }
  Edit.FAt = Content.size();
  if (CompleteLastCr) {
    Edit.FInserted.append(Lf, 1);
  } else if (!Content.empty() && Content.back() != '\n' && Content.back() != '\r') {
    Edit.FInserted.append(Newline);
  }
  Edit.FInserted.append(Open, 1).append(Section).append(CloseLine, 1).append(Newline);
  Edit.FInserted.append(Key).append(Equals, 1).append(Value).append(Newline);
  return Edit;
}

// How the file's text is encoded, told by its byte-order mark. A file without one is 8-bit
// text in the code page of script text, taken as bytes.
enum class TEncoding { Bytes, Utf8, Utf16Le, Utf16Be };

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

TEncoding EncodingOf(std::string_view Content) {
  if (Content.starts_with(Utf8Mark)) return TEncoding::Utf8;
  if (Content.starts_with(Utf16LeMark)) return TEncoding::Utf16Le;
  if (Content.starts_with(Utf16BeMark)) return TEncoding::Utf16Be;
  return TEncoding::Bytes;
}

// The UTF-16 file after the edit: the bytes outside the edited units stay exactly as they were.
std::string ApplyUtf16Edit(std::string_view Content, const TEdit<char16_t>& Edit,
                           TByteOrder Order) {
  constexpr std::size_t MarkSize = Utf16LeMark.size();
  const std::string_view Body = Content.substr(MarkSize);
  const std::size_t WholeUnits = Body.size() / 2;
  std::string Out(Content.substr(0, MarkSize + 2 * std::min(Edit.FAt, WholeUnits)));
  // Text added after a lone last byte makes that half unit a whole one: what it read as.
  if (Edit.FAt > WholeUnits)
    AppendUtf16Bytes(Out, std::u16string_view(&HalfUnitCharacter, 1), Order);
  AppendUtf16Bytes(Out, Edit.FInserted, Order);
  const std::size_t ResumeAt = MarkSize + 2 * (Edit.FAt + Edit.FRemoved);
  if (ResumeAt < Content.size()) Out.append(Content.substr(ResumeAt));
  return Out;
}

std::string ApplyByteEdit(std::string_view Content, std::size_t MarkSize, const TEdit<char>& Edit) {
  std::string Out;
  Out.reserve(Content.size() + Edit.FInserted.size());
  Out.append(Content.substr(0, MarkSize + Edit.FAt));
  Out.append(Edit.FInserted);
  Out.append(Content.substr(MarkSize + Edit.FAt + Edit.FRemoved));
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
  const std::string_view Name = TrimBlanks(Key);
  return !Name.empty() && Name.front() != ';' && Name.front() != '[';
}

std::optional<std::string> ReadProfileValue(std::string_view Content, std::string_view Section,
                                            std::string_view Key) {
  Section = TrimBlanks(Section);
  Key = TrimBlanks(Key);
  const TEncoding Encoding = EncodingOf(Content);
  switch (Encoding) {
    case TEncoding::Bytes:
      return ReadText(Content, Section, Key);
    case TEncoding::Utf8: {
      const std::optional<std::string> Value =
          ReadText<char>(Content.substr(Utf8Mark.size()), Cp1252ToUtf8(Section), Cp1252ToUtf8(Key));
      if (!Value) return std::nullopt;
      return Utf8ToCp1252(*Value);
    }
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be: {
      const TByteOrder Order =
          Encoding == TEncoding::Utf16Be ? TByteOrder::BigEndian : TByteOrder::LittleEndian;
      const std::u16string Units = Utf16UnitsOf(Content.substr(Utf16LeMark.size()), Order);
      const std::optional<std::u16string> Value =
          ReadText<char16_t>(Units, Cp1252ToUtf16(Section), Cp1252ToUtf16(Key));
      if (!Value) return std::nullopt;
      return Utf16ToCp1252(*Value);
    }
  }
  return std::nullopt;
}

std::string WriteProfileValue(std::string_view Content, std::string_view Section,
                              std::string_view Key, std::string_view Value) {
  Section = TrimBlanks(Section);
  Key = TrimBlanks(Key);
  const TEncoding Encoding = EncodingOf(Content);
  switch (Encoding) {
    case TEncoding::Bytes:
      return ApplyByteEdit(Content, 0, PlanWrite(Content, Section, Key, Value));
    case TEncoding::Utf8: {
      const std::string_view Text = Content.substr(Utf8Mark.size());
      return ApplyByteEdit(
          Content, Utf8Mark.size(),
          PlanWrite<char>(Text, Cp1252ToUtf8(Section), Cp1252ToUtf8(Key), Cp1252ToUtf8(Value)));
    }
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be: {
      const TByteOrder Order =
          Encoding == TEncoding::Utf16Be ? TByteOrder::BigEndian : TByteOrder::LittleEndian;
      const std::u16string Units = Utf16UnitsOf(Content.substr(Utf16LeMark.size()), Order);
      return ApplyUtf16Edit(Content,
                            PlanWrite<char16_t>(Units, Cp1252ToUtf16(Section), Cp1252ToUtf16(Key),
                                                Cp1252ToUtf16(Value)),
                            Order);
    }
  }
  return std::string(Content);
}

}  // namespace launcher::support
