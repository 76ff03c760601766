/*
 * Checks the text of a launcher script without running it and returns findings sorted by line.
 * TScriptChecker works in passes over the same split lines: it finds the sections, collects the
 * names the script makes and their possible kinds, and only then judges each statement and
 * condition against those names. What the text leaves open is kept apart from what is certain, and
 * a wrong kind is reported only when it is certain. Picture loads and window sizes are handed to
 * FPictures during the last pass, and its findings are merged in at the end. The order of the
 * passes in Run matters, as each reads what the earlier ones stored.
 */
#include "tools/kdm/script_checker.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "interpreter/command_call.h"
#include "interpreter/condition_walk.h"
#include "interpreter/quoted_string.h"
#include "interpreter/script_reading.h"
#include "interpreter/script_text.h"
#include "interpreter/statement_split.h"
#include "support/text_helpers.h"
#include "tools/kdm/condition_scan.h"
#include "tools/kdm/disc_picture_check.h"
#include "tools/kdm/nearest_name.h"
#include "tools/kdm/script_encoding.h"
#include "tools/kdm/script_file_probe.h"
#include "tools/kdm/script_vocabulary.h"

namespace launcher::tools {

namespace {

using TSeverity = TCheckFinding::TSeverity;
using interpreter::IsQuoted;
using interpreter::SplitAtFirstSpace;
using interpreter::SplitStatement;
using interpreter::TFirstSpaceSplit;
using interpreter::TrimSpaces;
using interpreter::TStatementParts;
using interpreter::Unquote;
using support::UpperCaseAscii;

// What the script makes of a name anywhere in its text. An object variable holds the kinds of
// the objects assigned to it.
struct TNameInfo {
  // A set, because one name may be created by different commands or be assigned values of several
  // types. Where it holds several kinds, a property or method is accepted when any one of them has
  // it.
  std::set<TObjectKind> Kinds;
  bool ObjectVariable = false;
};

// The class of a value, as the type of a variable fixes it.
enum class TValueClass { Number, String, Object };

// A value's kind when the text leaves no doubt of it; Object without a kind when the object is
// reached through an object variable.
struct TCertainKind {
  // Object below has a meaning only when this is Object; for numbers and strings it stays empty.
  TValueClass Class = TValueClass::Number;
  std::optional<TObjectKind> Object;
};

std::string DescribeValue(const TCertainKind& Kind) {
  switch (Kind.Class) {
    case TValueClass::Number:
      return "a number";
    case TValueClass::String:
      return "a string";
    case TValueClass::Object:
      break;
  }
  return Kind.Object ? KindName(*Kind.Object) : "an object";
}

// True unless the value is certainly none of the kinds.
bool MayBe(const TValueKinds& Wanted, const TCertainKind& Kind) {
  switch (Kind.Class) {
    case TValueClass::Number:
      return Wanted.Number;
    case TValueClass::String:
      return Wanted.String;
    case TValueClass::Object:
      break;
  }
  // An object of unknown kind could be any of the wanted ones, so it is ruled out only when no
  // object is wanted at all.
  if (!Kind.Object) return !Wanted.Objects.empty();
  return std::find(Wanted.Objects.begin(), Wanted.Objects.end(), *Kind.Object) !=
         Wanted.Objects.end();
}

// Expects the text without its quotes and ignores ASCII case.
bool IsAnimationMode(std::string_view Mode) {
  const std::string Upper = UpperCaseAscii(Mode);
  return Upper == "NONE" || Upper == "FORWARD" || Upper == "BACKWARD" || Upper == "PINGPONG";
}

struct TSection {
  std::string Name;
  int HeaderLine = 0;  // 0-based index in the file
  int FirstLine = 0;
  int LineCount = 0;
};

// True for an optional minus and digits only (also none): the launcher's number form.
bool HasNumberForm(std::string_view Text) {
  if (!Text.empty() && Text.front() == '-') Text.remove_prefix(1);
  return std::all_of(Text.begin(), Text.end(), [](char Ch) { return Ch >= '0' && Ch <= '9'; });
}

// Stricter than HasNumberForm: the text must hold a digit, be used up to its end and fit 32 bits.
// An empty text, "-" and "2147483648" have the number form but are no numbers here, and callers
// use the difference to report them.
bool IsNumber(std::string_view Text) {
  std::int32_t Value = 0;
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return !Text.empty() && Error == std::errc() && End == Text.data() + Text.size();
}

std::string Quote(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

// "graphic" of "a graphic".
std::string KindNoun(TObjectKind Kind) {
  std::string Name = KindName(Kind);
  // If the name had no space, find would give npos, and npos + 1 wraps to 0, so the whole name
  // would be returned.
  return Name.substr(Name.find(' ') + 1);
}

std::string JoinedNames(const std::vector<std::string>& Names) {
  std::string Text;
  for (std::size_t I = 0; I < Names.size(); ++I) Text += (I > 0 ? ", " : "") + Names[I];
  return Text;
}

// One check of one script. The passes share the fields at the end of the class, and Run moves the
// findings out, so each object serves for a single Run.
class TScriptChecker {
 public:
  // The fields are initialised in the order of their declaration, not of this list. FLines reads
  // FByteOrderMark and FPictures is built from FFiles, so both must stay declared before their
  // users. The mark is three bytes long, hence the substr(3).
  TScriptChecker(std::string_view Text, const std::filesystem::path& DiscFolder)
      : FByteOrderMark(StartsWithByteOrderMark(Text)),
        FLines(interpreter::SplitScriptLines(FByteOrderMark ? Text.substr(3) : Text)),
        FFiles(DiscFolder),
        FPictures(FFiles) {}

  // ReadSections must come first, as the later passes walk FSections. CollectUnsure,
  // CheckEventProcedures and CheckSection read the names, so they need both runs of CollectNames
  // to be over.
  std::vector<TCheckFinding> Run() {
    CheckEncoding();
    // The rest is checked as the author meant it, without the mark, so that the one mistake
    // gives one finding.
    ReadSections();
    // Twice, so that a variable assigned from a name made further down still gets its kind.
    CollectNames();
    // With B=A on one line and A=1 further down, the first run finds no A and records nothing for
    // B; the second run finds A as a number and gives B the same kind.
    CollectNames();
    CollectUnsure();
    CheckEventProcedures();
    for (const TSection& Section : FSections) CheckSection(Section);
    // Asked for only after all sections are checked, because CheckSection is what feeds the loads
    // and sizes to FPictures.
    std::vector<TCheckFinding> FromFiles = FPictures.Findings();
    FFindings.insert(FFindings.end(), FromFiles.begin(), FromFiles.end());
    // The passes report in their own order, not by line. A stable sort puts the lines in order
    // while findings of one line keep the order in which they were made.
    std::stable_sort(
        FFindings.begin(), FFindings.end(),
        [](const TCheckFinding& A, const TCheckFinding& B) { return A.Line < B.Line; });
    return std::move(FFindings);
  }

 private:
  // Index is 0-based like FLines, while the stored line is 1-based. Column is 1-based as well, and
  // 0 stands for no known column.
  void Report(int Index, TSeverity Severity, const char* Rule, std::string Message,
              int Column = 0) {
    // One report of a kind a line: several files of one missing container say it once.
    for (const TCheckFinding& Found : FFindings) {
      // The rule and the column are not compared: the same message on the same line is a repeat
      // whatever they are.
      if (Found.Line == Index + 1 && Found.Message == Message) return;
    }
    FFindings.push_back({Index + 1, Severity, std::move(Message), Column, Rule});
  }
  // An error in the statement's first word: its column is known exactly.
  void ErrorAtStart(int Index, const char* Rule, std::string Message) {
    // The column is measured in the raw line, because the statement being checked has been
    // normalised and may have lost its indent. Two leading spaces put the first word at index 2,
    // so column 3 is reported.
    const std::string& Raw = FLines[static_cast<std::size_t>(Index)];
    const std::size_t Start = Raw.find_first_not_of(' ');
    Report(Index, TSeverity::Error, Rule, std::move(Message),
           Start == std::string::npos ? 0 : static_cast<int>(Start) + 1);
  }
  void Error(int Index, const char* Rule, std::string Message) {
    Report(Index, TSeverity::Error, Rule, std::move(Message));
  }
  void Warning(int Index, const char* Rule, std::string Message) {
    Report(Index, TSeverity::Warning, Rule, std::move(Message));
  }

  // The launcher reads neither a byte-order mark nor UTF-8: both say how to save the file.
  void CheckEncoding() {
    if (FByteOrderMark) {
      // FLines is already without the mark, so a header found here is one that the mark hides from
      // the launcher. That costs a whole section and is an error; before any other text the mark
      // is only a warning.
      const bool HidesHeader =
          !FLines.empty() && interpreter::SectionHeaderName(FLines.front()).has_value();
      if (HidesHeader) {
        Error(0, "byte-order-mark",
              "a UTF-8 byte-order mark stands before the section header " +
                  TrimSpaces(FLines.front()) +
                  ", so the launcher does not read it as a header and never runs the section: "
                  "save without the byte-order mark");
      } else {
        Warning(0, "byte-order-mark",
                "the file begins with a UTF-8 byte-order mark, which the launcher reads as text: "
                "save without the byte-order mark");
      }
    }
    for (std::size_t I = 0; I < FLines.size(); ++I) {
      // A sequence at byte 4 is reported in column 5. On a first line that had the mark it is
      // column 8, since the mark's three bytes were cut from FLines but still stand in the file.
      const std::size_t At = FirstUtf8Sequence(FLines[I]);
      if (At == std::string::npos) continue;
      // Once a file: the fix is the same for every line.
      FFindings.push_back({static_cast<int>(I) + 1, TSeverity::Warning,
                           "saved as UTF-8: save as Windows-1252 (the launcher reads one byte "
                           "a character, so each accented letter shows as two)",
                           static_cast<int>(At) + 1 + (I == 0 && FByteOrderMark ? 3 : 0),
                           "utf8-text"});
      return;
    }
  }

  // A name of an object whose kind the text does not show: made by a misspelt command.
  static bool OfUnknownKind(const TNameInfo& Info) {
    return Info.Kinds.empty() && !Info.ObjectVariable;
  }

  // The names of the script's objects (not its variables or procedures), as it spells them.
  std::vector<std::string> ObjectNames() const {
    std::vector<std::string> Names;
    for (const auto& [Name, Info] : FNames) {
      if (Info.ObjectVariable || Info.Kinds.empty()) continue;
      // A name of several kinds is judged by the first in the order of the set, so it may be
      // listed or left out by that one kind alone.
      const TObjectKind Kind = *Info.Kinds.begin();
      if (Kind != TObjectKind::Procedure && Kind != TObjectKind::Number &&
          Kind != TObjectKind::String)
        Names.push_back(Name);
    }
    return Names;
  }

  // Gives an empty string when no name is near, so callers can append the result without a test.
  // CheckStatement uses the emptiness to choose another ending for its message.
  static std::string DidYouMean(std::string_view Typed, const std::vector<std::string>& Names) {
    std::optional<std::string> Near = NearestName(Typed, Names);
    return Near ? ": did you mean " + *Near + "?" : "";
  }

  // The properties of every kind a name may hold.
  static std::vector<std::string> PropertyNamesOf(const TNameInfo& Info) {
    // Kinds that share a property list it twice, which does no harm, as the list only serves to
    // find a near name.
    std::vector<std::string> Names;
    for (TObjectKind Kind : Info.Kinds) {
      for (std::string& Each : PropertyNames(Kind)) Names.push_back(std::move(Each));
    }
    return Names;
  }

  // What a value may name: objects and variables.
  std::vector<std::string> ValueNames() const {
    std::vector<std::string> Names;
    for (const auto& [Name, Info] : FNames) {
      // Names of unknown kind pass as well, because their empty set holds no Procedure.
      if (!Info.Kinds.contains(TObjectKind::Procedure)) Names.push_back(Name);
    }
    return Names;
  }

  // What a statement of one word with parameters may call: the commands, then the sections.
  std::vector<std::string> CallableNames() const {
    std::vector<std::string> Names = CommandNames();
    for (const TSection& Section : FSections) Names.push_back(TrimSpaces(Section.Name));
    return Names;
  }

  // Frames, masks, maps and shapes loaded by name are opened to compare what they hold.
  void NoteLoad(int Index, const TStatementParts& Parts, const TNameInfo& Object,
                const std::string& Method, std::string_view Parameters) {
    using TCell = TDiscPictureCheck::TCell;
    // Pictures are tracked by object name, so a load through an object variable, or on a name of
    // several kinds, cannot be tied to one object and is left out.
    if (Object.ObjectVariable || Object.Kinds.size() != 1) return;
    const std::vector<std::string> List = interpreter::SplitParameters(Parameters);
    const std::string Name(Parts.Name);
    if (Is(Object, TObjectKind::Graphic)) {
      if (Method == "LOADFRAME") FPictures.LoadPictures(Index, Name, TCell::Frame, List);
      if (Method == "LOADMASK") FPictures.LoadPictures(Index, Name, TCell::Mask, List);
      if (Method == "LOADHOTSPOT") FPictures.LoadPictures(Index, Name, TCell::HotSpotMap, List);
    }
    // Only a quoted name shows in the text which file is loaded; a name held in a variable is not
    // followed.
    if (Is(Object, TObjectKind::Window) && Method == "LOADSHAPE" && List.size() == 1 &&
        IsQuoted(List[0])) {
      FPictures.LoadShape(Index, Name, Unquote(List[0]));
    }
  }

  // Writes that set a window's size or discard a graphic's pictures.
  void NoteSizeWrite(const TStatementParts& Parts, const TNameInfo& Object,
                     const std::string& Property, const std::string& Value) {
    // As in NoteLoad, the write must belong to one object of one kind, or the size would be booked
    // under a wrong name.
    if (Object.ObjectVariable || Object.Kinds.size() != 1) return;
    const std::string Name(Parts.Name);
    if (Is(Object, TObjectKind::Graphic) &&
        (Property == "FRAMEWIDTH" || Property == "FRAMEHEIGHT")) {
      FPictures.FrameSizeWritten(Name);
    }
    if (Is(Object, TObjectKind::Window)) {
      // A size given as a share of the screen is not known here.
      if (Property == "WIDTH" || Property.starts_with("WIDTHAS"))
        FPictures.WindowSize(Name, true, Property == "WIDTH" ? Value : "");
      if (Property == "HEIGHT" || Property.starts_with("HEIGHTAS"))
        FPictures.WindowSize(Name, false, Property == "HEIGHT" ? Value : "");
    }
  }

  // Null when the script makes no such name. The pointer leads into FNames, a map whose entries
  // stay in place when others are added, so it outlives later insertions.
  const TNameInfo* Find(std::string_view Name) const {
    auto It = FNames.find(UpperCaseAscii(Name));
    return It == FNames.end() ? nullptr : &It->second;
  }
  // False for an object variable even when it holds that kind. Code that means the kinds behind a
  // variable looks at Kinds directly instead.
  bool Is(const TNameInfo& Info, TObjectKind Kind) const {
    return !Info.ObjectVariable && Info.Kinds.contains(Kind);
  }
  std::string Describe(const TNameInfo& Info) const {
    // An object variable has no kinds when it is set only from names of unknown kind: ValueInfo
    // marks it as a variable but has no kinds to pass on.
    if (Info.Kinds.empty()) return "an object variable";
    // One kind stands for all here; a name of several kinds is described by the first in the order
    // of the set.
    std::string Text = KindName(*Info.Kinds.begin());
    return Info.ObjectVariable ? "an object variable (" + Text + ")" : Text;
  }

  // Splits the lines into sections and enters each section's name as a procedure. Lines before the
  // first header belong to no section, so the passes that walk FSections never see them.
  void ReadSections() {
    std::map<std::string, int> Seen;
    const int Count = static_cast<int>(FLines.size());
    for (int I = 0; I < Count; ++I) {
      const std::string& Line = FLines[static_cast<std::size_t>(I)];
      std::optional<std::string> Name = interpreter::SectionHeaderName(Line);
      if (!Name) {
        CheckFalseHeader(I, Line);
        continue;
      }
      // A section's length is known only when the next header turns up, so the previous one is
      // closed here and the last one after the loop.
      if (!FSections.empty()) FSections.back().LineCount = I - FSections.back().FirstLine;
      FSections.push_back({*Name, I, I + 1, 0});
      FHeaders.insert(I);
      if (!Name->empty() && (Name->front() == ' ' || Name->back() == ' ')) {
        Warning(I, "section-name-space",
                "section name " + Quote(*Name) + " begins or ends with a space: a call of " +
                    Quote(TrimSpaces(*Name)) + " does not find it");
      }
      // The key keeps any spaces at the ends of the name. A call is looked up without them, which
      // is why such a section is warned about above.
      const std::string Key = UpperCaseAscii(*Name);
      if (auto Earlier = Seen.find(Key); Earlier != Seen.end()) {
        Warning(I, "duplicate-section",
                "section " + Quote(*Name) + " repeats the section of line " +
                    std::to_string(Earlier->second + 1) + ": that one can no longer be called");
      }
      // Overwritten on each repeat, so a third section of the same name is reported against the
      // second, not the first.
      Seen[Key] = I;
      // Entered before CollectNames runs, so that a line calling a section is recognised there and
      // not taken for a misspelt command.
      FNames[Key] = {{TObjectKind::Procedure}, false};
    }
    // A header on the very last line gives Count - FirstLine = 0, an empty section.
    if (!FSections.empty()) FSections.back().LineCount = Count - FSections.back().FirstLine;
  }

  // "[Start] // begin": once the comment is cut, the text ends in a space, not a bracket.
  void CheckFalseHeader(int Index, const std::string& Line) {
    std::string Copy = TrimSpaces(Line);
    std::size_t Comment = Copy.find("//");
    if (Copy.empty() || Copy.front() != '[' || Comment == std::string::npos) return;
    std::string Before = TrimSpaces(Copy.substr(0, Comment));
    if (Before.size() >= 2 && Before.back() == ']') {
      Error(Index, "false-section-header",
            "not a section header: a space stands between \"]\" and the comment, so " +
                Quote(Before) + " is a statement, not a section");
      // The line still lies inside the section above it. Listing it here makes CheckSection skip
      // it, or the same mistake would be reported again as an unknown command.
      FHeaders.insert(Index);
    }
  }

  // The kind a value text gives, when the text shows it.
  std::optional<TNameInfo> ValueInfo(const std::string& Value) const {
    // The order of the tests matters. A quoted text may contain a dot and must be settled before
    // the search for a property, and the number form also takes in an empty value.
    if (IsQuoted(Value)) return TNameInfo{{TObjectKind::String}, false};
    if (HasNumberForm(Value)) return TNameInfo{{TObjectKind::Number}, false};
    if (std::size_t Dot = Value.find('.'); Dot != std::string::npos) {
      const TNameInfo* Object = Find(Value.substr(0, Dot));
      // A property read does not follow an object variable, so nothing can be said of its value,
      // even if the kinds of the objects in the variable are known.
      if (Object == nullptr || Object->ObjectVariable) return std::nullopt;
      for (TObjectKind Kind : Object->Kinds) {
        if (auto Read = ReadablePropertyKind(Kind, Value.substr(Dot + 1))) {
          // A property that yields an object makes the receiving variable an object variable; one
          // that yields a number or a string makes a plain one.
          const bool Reference = *Read != TObjectKind::Number && *Read != TObjectKind::String;
          return TNameInfo{{*Read}, Reference};
        }
      }
      return std::nullopt;
    }
    const TNameInfo* Named = Find(Value);
    if (Named == nullptr) return std::nullopt;
    if (Is(*Named, TObjectKind::Number) || Is(*Named, TObjectKind::String) ||
        Named->ObjectVariable) {
      // A copy of the other variable's entry: its kinds and its flag pass on together.
      return *Named;
    }
    // Assigning an object makes a reference to it. If G is a graphic, X=G gives X the kind Graphic
    // with ObjectVariable true, while G itself keeps the flag false.
    return TNameInfo{Named->Kinds, true};
  }

  // The flag is asked first, because an object variable may also have Number or String among its
  // kinds when the script assigns it both.
  static TValueClass ClassOf(const TNameInfo& Info) {
    if (Info.ObjectVariable) return TValueClass::Object;
    if (Info.Kinds.contains(TObjectKind::Number)) return TValueClass::Number;
    if (Info.Kinds.contains(TObjectKind::String)) return TValueClass::String;
    return TValueClass::Object;
  }

  // The plain assignments of the script: (line, variable, value).
  std::vector<std::pair<std::string, std::string>> Assignments() const {
    std::vector<std::pair<std::string, std::string>> Found;
    for (const TSection& Section : FSections) {
      for (int J = 0; J < Section.LineCount; ++J) {
        const std::string L = interpreter::NormaliseStatement(
            FLines[static_cast<std::size_t>(Section.FirstLine + J)]);
        // The condition of an IF line may hold an equals sign and must not pass for an assignment.
        // A line with an unpaired quote cannot be split reliably, and CheckSection reports it.
        if (L.empty() || L.starts_with("IF ") || interpreter::HasUnpairedQuote(L)) continue;
        const TStatementParts Parts = SplitStatement(L);
        if (Parts.Equals == 0 || Parts.PropertyForm) continue;
        Found.emplace_back(UpperCaseAscii(Parts.Name), TrimSpaces(Parts.Value));
      }
    }
    return Found;
  }

  // The variables with an assignment whose kind the text does not show, also through other
  // such variables: their kind is never taken as certain.
  void CollectUnsure() {
    const auto List = Assignments();
    std::size_t Before = 0;
    // Repeated until a round adds nothing. If B=A stands before an assignment of unknown kind to
    // A, the first round marks A after B was looked at, the second marks B and the third ends the
    // loop. It must end, since names are only added and the list is finite.
    do {
      Before = FUnsure.size();
      for (const auto& [Name, Value] : List) {
        if (!ValueInfo(Value) || FUnsure.contains(UpperCaseAscii(Value))) FUnsure.insert(Name);
      }
    } while (FUnsure.size() != Before);
  }

  // Like ValueInfo but made for reporting: it answers only when no run of the script could give
  // another kind. An empty result means that the checks built on it stay silent.
  std::optional<TCertainKind> CertainKind(const std::string& Value) const {
    if (Value.empty()) return std::nullopt;
    if (IsQuoted(Value)) return TCertainKind{TValueClass::String, std::nullopt};
    if (HasNumberForm(Value)) {
      // A number too large for 32 bits, or a lone minus, is reported by CheckOperand, so no kind
      // is claimed for it here.
      if (!IsNumber(Value)) return std::nullopt;
      return TCertainKind{TValueClass::Number, std::nullopt};
    }
    if (std::size_t Dot = Value.find('.'); Dot != std::string::npos) {
      const TNameInfo* Object = Find(Value.substr(0, Dot));
      // With several kinds the same property might yield different types, so only an object of
      // exactly one kind counts.
      if (Object == nullptr || Object->ObjectVariable || Object->Kinds.size() != 1)
        return std::nullopt;
      std::optional<TObjectKind> Read =
          ReadablePropertyKind(*Object->Kinds.begin(), Value.substr(Dot + 1));
      if (!Read) return std::nullopt;
      if (*Read == TObjectKind::Number) return TCertainKind{TValueClass::Number, std::nullopt};
      if (*Read == TObjectKind::String) return TCertainKind{TValueClass::String, std::nullopt};
      return TCertainKind{TValueClass::Object, *Read};
    }
    const TNameInfo* Named = Find(Value);
    // A variable with even one assignment of unknown kind is left out, although its other
    // assignments may show a kind.
    if (Named == nullptr || FUnsure.contains(UpperCaseAscii(Value))) return std::nullopt;
    const bool Simple =
        Named->Kinds.contains(TObjectKind::Number) || Named->Kinds.contains(TObjectKind::String);
    if (Named->ObjectVariable) {
      // The variable gets objects on some lines and numbers or strings on others, and the text
      // does not show which has run last.
      if (Simple) return std::nullopt;
      return TCertainKind{TValueClass::Object, std::nullopt};
    }
    // Turns away both names of unknown kind, whose set is empty, and variables assigned numbers as
    // well as strings.
    if (Named->Kinds.size() != 1) return std::nullopt;
    const TObjectKind Kind = *Named->Kinds.begin();
    if (Kind == TObjectKind::Number) return TCertainKind{TValueClass::Number, std::nullopt};
    if (Kind == TObjectKind::String) return TCertainKind{TValueClass::String, std::nullopt};
    return TCertainKind{TValueClass::Object, Kind};
  }

  // Reports a value that is certainly of none of the wanted kinds: "What takes <kinds>Where,
  // not <kind>".
  void CheckKind(int Index, const std::string& What, const TValueKinds& Wanted,
                 const std::string& Value, const std::string& Where = {}) {
    std::optional<TCertainKind> Kind = CertainKind(Value);
    if (Kind && !MayBe(Wanted, *Kind)) {
      Error(Index, "wrong-kind",
            What + " takes " + DescribeKinds(Wanted) + Where + ", not " + DescribeValue(*Kind));
    }
  }

  // Walks each section once and learns names from two sorts of line: commands that create an
  // object and plain assignments. It reports nothing. It runs twice, so each store must give the
  // same result when repeated, hence the sets and try_emplace.
  void CollectNames() {
    for (std::size_t S = 0; S < FSections.size(); ++S) {
      const TSection& Section = FSections[S];
      int Depth = 0;
      for (int J = 0; J < Section.LineCount; ++J) {
        const int Index = Section.FirstLine + J;
        const std::string& Raw = FLines[static_cast<std::size_t>(Index)];
        if (interpreter::CountsAsBlockIf(Raw)) ++Depth;
        // The test of Depth keeps a stray ENDIF from driving the count below zero, which would
        // make later lines inside a block look unconditional.
        if (interpreter::CountsAsBlockEndIf(Raw) && Depth > 0) --Depth;
        // Stored before any line is skipped, so every line of a section has its place.
        // CheckAssignment depends on that to tell whether one assignment is sure to run before
        // another.
        FPlaces[Index] = {S, Depth > 0};
        const std::string L = interpreter::NormaliseStatement(Raw);
        if (L.empty() || L.starts_with("IF ") || interpreter::HasUnpairedQuote(L)) continue;
        const TStatementParts Parts = SplitStatement(L);
        if (Parts.Equals == 0) {
          const auto [Command, Parameters] = SplitAtFirstSpace(L);
          std::optional<TCallRule> Rule = CommandRule(Command);
          // A line that starts with a known name calls a section or a method and creates nothing.
          // CheckStatement looks the name up before the commands too.
          if (Find(Parts.Name) != nullptr) continue;
          const std::vector<std::string> List = interpreter::SplitParameters(Parameters);
          if (!Rule) {
            // A misspelt command is reported once: the name it would have made is taken as
            // made, of a kind not known, so that no later line is reported for it.
            std::optional<std::string> Meant = NearestName(Command, CommandNames());
            if (Meant) Rule = CommandRule(*Meant);
            // try_emplace leaves an entry that already exists alone. Only a new name starts with
            // no kinds, and that emptiness is what OfUnknownKind looks for.
            if (Rule && Rule->Creates && !List.empty()) FNames.try_emplace(UpperCaseAscii(List[0]));
            continue;
          }
          if (Rule->Creates && !List.empty()) {
            FNames[UpperCaseAscii(List[0])].Kinds.insert(*Rule->Creates);
            // Only the first line that creates the name is kept, also over the second run.
            // CheckNameFree compares later creations with it.
            FCreatedAt.try_emplace(UpperCaseAscii(List[0]), Index);
          } else if (Command.starts_with("REQUESTDIS")) {
            // The script reads this variable without ever assigning it, so it is made known here
            // as a number; otherwise each use would be reported as an unknown name.
            const char* Variable = Command.starts_with("REQUESTDISC") ? "REQUESTEDDISCAVAILABLE"
                                                                      : "REQUESTEDDISKAVAILABLE";
            FNames[Variable].Kinds.insert(TObjectKind::Number);
          }
          continue;
        }
        if (Parts.PropertyForm) continue;
        // Assigning to a section, to an object or to a name of unknown kind does not turn it into
        // a variable. Its kinds are left as they are, so that CheckAssignment can still tell an
        // object by them.
        const TNameInfo* Existing = Find(Parts.Name);
        if (Existing != nullptr && !Existing->ObjectVariable &&
            !Is(*Existing, TObjectKind::Number) && !Is(*Existing, TObjectKind::String))
          continue;
        std::optional<TNameInfo> Value = ValueInfo(TrimSpaces(Parts.Value));
        if (!Value) continue;
        TNameInfo& Info = FNames[UpperCaseAscii(Parts.Name)];
        // Kinds add up over all assignments and the flag is never cleared. X=1 and X=G with G a
        // graphic leave Number and Graphic with ObjectVariable true, from which CertainKind draws
        // no conclusion.
        Info.Kinds.insert(Value->Kinds.begin(), Value->Kinds.end());
        Info.ObjectVariable = Info.ObjectVariable || Value->ObjectVariable;
        // try_emplace keeps the earliest record, so later assignments and the second run do not
        // replace it.
        FFirstClass.try_emplace(UpperCaseAscii(Parts.Name),
                                TFirstAssignment{ClassOf(*Value), Index, S, Depth > 0});
      }
    }
  }

  // The names that lines of the script call as procedures, upper case.
  std::set<std::string> CalledNames() const {
    std::set<std::string> Called;
    for (const TSection& Section : FSections) {
      for (int J = 0; J < Section.LineCount; ++J) {
        // Whole lines go in unsifted. A line counts as a call only when all of it equals a
        // section's name, so other statements in the set do no harm.
        Called.insert(interpreter::NormaliseStatement(
            FLines[static_cast<std::size_t>(Section.FirstLine + J)]));
      }
    }
    return Called;
  }

  // A section named SUBJECT_EVENT runs only when the launcher calls it for that event of that
  // object, or when a line calls it by name.
  void CheckEventProcedures() {
    const std::set<std::string> Called = CalledNames();
    // Tells whether the end of a section's name looks like an event at all. Without it, an
    // ordinary section with an underscore in its name would be reported for lacking an object.
    std::set<std::string> AllEvents;
    for (TObjectKind Kind : {TObjectKind::Window, TObjectKind::ScrollList}) {
      for (const std::string& Event : EventNames(Kind)) AllEvents.insert(UpperCaseAscii(Event));
    }
    for (const TSection& Section : FSections) {
      const std::string Name = UpperCaseAscii(Section.Name);
      // The last underscore divides the name, so MAIN_MENU_CLOSE is the event CLOSE of MAIN_MENU.
      // Names with nothing before or after it cannot be event procedures.
      const std::size_t Underscore = Section.Name.rfind('_');
      if (Underscore == std::string::npos || Underscore == 0 ||
          Underscore + 1 == Section.Name.size() || Called.contains(Name) ||
          Name == "LAUNCHER_CLOSE")
        continue;
      const std::string Subject = Section.Name.substr(0, Underscore);
      const std::string Event = Section.Name.substr(Underscore + 1);
      const bool AnEvent = AllEvents.contains(UpperCaseAscii(Event));
      const TNameInfo* Info = Find(Subject);
      // A subject known only as a section is as good as none, since a section has no events.
      if (Info == nullptr || Info->ObjectVariable ||
          Info->Kinds == std::set<TObjectKind>{TObjectKind::Procedure}) {
        if (AnEvent) {
          Warning(Section.HeaderLine, "event-without-object",
                  "event procedure " + Quote(Section.Name) + ": the script creates no object " +
                      Quote(UpperCaseAscii(Subject)) + DidYouMean(Subject, ObjectNames()));
        }
        continue;
      }
      // The command that makes this name is misspelt and reported on its own line; a second
      // finding here would only repeat that mistake.
      if (OfUnknownKind(*Info)) continue;
      std::vector<std::string> Events;
      for (TObjectKind Kind : Info->Kinds) {
        for (const std::string& Each : EventNames(Kind)) {
          // Kinds may share events. Each is listed once, in the order given, because the list is
          // shown in the message.
          if (std::find(Events.begin(), Events.end(), Each) == Events.end()) Events.push_back(Each);
        }
      }
      if (std::any_of(Events.begin(), Events.end(), [&](const std::string& Each) {
            return UpperCaseAscii(Each) == UpperCaseAscii(Event);
          }))
        continue;
      const std::string Noun = KindNoun(*Info->Kinds.begin());
      // An object whose kind has events makes any other ending suspect. For kinds without events,
      // the name is reported only when its end is an event of some other kind, as it may otherwise
      // be a plain section that happens to share the object's name.
      if (!Events.empty()) {
        Warning(Section.HeaderLine, "unknown-event",
                "no " + Noun + " " + Subject + " has an event " + Event + "; events are " +
                    JoinedNames(Events));
      } else if (AnEvent) {
        Warning(Section.HeaderLine, "unknown-event",
                "no " + Noun + " " + Subject + " has an event " + Event +
                    "; only windows, graphics, hotspots and scroll lists have events");
      }
    }
  }

  // Checks the lines of one section in order. Each line gets either the check of a condition or
  // that of a statement, and the depth of open IF blocks is kept only to find an ENDIF that closes
  // nothing.
  void CheckSection(const TSection& Section) {
    // One entry for each line of the section, indexed by J and not by the line in the file. A
    // negative entry means that no end was found.
    const std::vector<int> BlockEnds = interpreter::BlockEnds(std::span(FLines).subspan(
        static_cast<std::size_t>(Section.FirstLine), static_cast<std::size_t>(Section.LineCount)));
    int Depth = 0;
    for (int J = 0; J < Section.LineCount; ++J) {
      const int Index = Section.FirstLine + J;
      if (FHeaders.contains(Index)) continue;
      const std::string& Raw = FLines[static_cast<std::size_t>(Index)];
      const std::string L = interpreter::NormaliseStatement(Raw);
      // Must come before the other checks: with an odd number of quotes there is no telling which
      // part of the line is string text, and they would report nonsense.
      if (interpreter::HasUnpairedQuote(L)) {
        Error(Index, "unterminated-quote",
              "unterminated quote: the line holds an odd number of double quotes");
        continue;
      }
      if (L.empty()) continue;
      if (L.starts_with("IF ")) {
        if (interpreter::CountsAsBlockIf(Raw)) {
          // Only an IF in the first column is counted, to match the ENDIF test below. Counting an
          // indented one would hide a stray ENDIF later.
          ++Depth;
        } else {
          Warning(Index, "indented-if",
                  "indented IF: the matching of blocks counts only an IF in the first column, so "
                  "an enclosing IF may end at this block's ENDIF");
        }
        if (BlockEnds[static_cast<std::size_t>(J)] < 0) {
          Error(Index, "if-without-endif",
                "IF without an ENDIF in the first column of a later line of this section");
        }
        CheckCondition(Index, L);
        continue;
      }
      if (interpreter::CountsAsBlockEndIf(Raw)) {
        if (Depth == 0) {
          Warning(Index, "endif-without-if", "ENDIF without an IF before it in this section");
        } else {
          --Depth;
        }
      } else if (L.starts_with("ENDIF")) {
        Warning(Index, "indented-endif",
                "indented ENDIF: the matching of blocks counts only an ENDIF in the first "
                "column, so no IF ends here");
      }
      // An ENDIF line reaches this point too and has its word looked up like that of any other
      // statement.
      CheckStatement(Index, L);
    }
  }

  void CheckCondition(int Index, const std::string& L) {
    TConditionScan Scan = ScanCondition(interpreter::IfCondition(L));
    for (std::string& Message : Scan.Errors) Error(Index, "condition-syntax", std::move(Message));
    for (std::string& Message : Scan.Warnings)
      Warning(Index, "suspect-condition", std::move(Message));
    // The operands lie in one list, two to a comparison: operands 4 and 5 belong to operator 4 / 2
    // = 2. A left operand without a partner at the end is not visited.
    for (std::size_t P = 0; P + 1 < Scan.Operands.size(); P += 2) {
      const std::string& Left = Scan.Operands[P];
      const std::string& Right = Scan.Operands[P + 1];
      const bool Valid = CheckOperand(Index, Left);
      // The right side is checked before Valid is tested, so that mistakes on both sides are
      // reported. The comparison itself is judged only when both are usable.
      if (!CheckOperand(Index, Right) || !Valid) continue;
      // all_of is true for an empty list, so a condition of a single comparison counts as joined
      // by AND alone.
      CheckComparison(
          Index, Left, Scan.Operators[P / 2], Right,
          std::all_of(Scan.Connectors.begin(), Scan.Connectors.end(),
                      [](interpreter::TConnector C) { return C == interpreter::TConnector::And; }));
    }
  }

  // Values of different kinds never compare, and objects only for (in)equality. The launcher
  // reports the latter only when the whole condition fails, which AND alone makes certain.
  void CheckComparison(int Index, const std::string& Left, const std::string& Operator,
                       const std::string& Right, bool OnlyAnd) {
    std::optional<TCertainKind> A = CertainKind(Left);
    std::optional<TCertainKind> B = CertainKind(Right);
    // One side of uncertain kind is enough to stay silent, as the comparison might be proper when
    // the script runs.
    if (!A || !B) return;
    const std::string Compared = Left + Operator + Right;
    if (A->Class != B->Class) {
      Error(Index, "comparison-kinds",
            "comparison " + Compared + " of " + DescribeValue(*A) + " with " + DescribeValue(*B) +
                ": values of different kinds cannot be compared");
    } else if (A->Class == TValueClass::Object && Operator != "=" && Operator != "<>") {
      const std::string Message =
          "comparison " + Compared + ": objects are compared only with = and <>";
      if (OnlyAnd) {
        Error(Index, "object-order-comparison", Message);
      } else {
        Warning(Index, "object-order-comparison",
                Message + "; it never holds, and the IF fails when the condition does not");
      }
    }
  }

  // Whether the launcher can evaluate an operand; reports it when it certainly cannot.
  bool CheckOperand(int Index, const std::string& Operand) {
    // Asked before the number form, which an empty text also has; it would otherwise be reported
    // as too large a number.
    if (Operand.empty()) {
      Error(Index, "empty-value", "empty value: it is no number");
      return false;
    }
    if (HasNumberForm(Operand)) {
      // Digits alone do not suffice: "2147483648" is one above the largest 32-bit value and gets
      // the report below.
      if (IsNumber(Operand)) return true;
      Error(Index, "number-too-large", Quote(Operand) + " is not a 32-bit integer");
      return false;
    }
    // Placed before the searches for spaces and dots, because inside a string both are ordinary
    // text.
    if (IsQuoted(Operand)) return true;
    if (Operand.front() == ' ' || Operand.back() == ' ') {
      Error(Index, "value-space", "value " + Quote(Operand) + " begins or ends with a space");
      return false;
    }
    if (std::size_t Dot = Operand.find('.'); Dot != std::string::npos) {
      const std::string Object = Operand.substr(0, Dot);
      const std::string Property = Operand.substr(Dot + 1);
      const TNameInfo* Info = Find(Object);
      if (Info == nullptr) {
        Error(Index, "unknown-object",
              "unknown object " + Quote(Object) + DidYouMean(Object, ObjectNames()));
        return false;
      }
      // Its creation is reported already, and its properties cannot be known, so the operand
      // passes.
      if (OfUnknownKind(*Info)) return true;
      if (Info->ObjectVariable) {
        Error(Index, "property-of-object-variable",
              "reading " + Quote(Operand) +
                  ": a property read does not follow the "
                  "object variable " +
                  Quote(Object));
        return false;
      }
      // One kind that has the property is enough, since the name may be of that kind when the line
      // runs.
      for (TObjectKind Kind : Info->Kinds) {
        if (ReadablePropertyKind(Kind, Property)) return true;
      }
      Error(Index, "unknown-property",
            Quote(Object) + " is " + Describe(*Info) + ", which has no readable property " +
                Quote(Property) + DidYouMean(Property, PropertyNamesOf(*Info)));
      return false;
    }
    if (Find(Operand) == nullptr) {
      Error(Index, "unknown-name",
            "unknown name " + Quote(Operand) + DidYouMean(Operand, ValueNames()));
      return false;
    }
    return true;
  }

  // Sorts a statement by its form and hands it to one check. An unknown name is no mistake in
  // itself, as it may be a command or a variable that gets its first value here.
  void CheckStatement(int Index, const std::string& L) {
    const TStatementParts Parts = SplitStatement(L);
    const TNameInfo* Object = Find(Parts.Name);
    const std::string ValueText(Parts.Value);

    // With no equals sign and no known name in front, the line can only be a command or a misspelt
    // call.
    if (Object == nullptr && Parts.Equals == 0) return CheckCommand(Index, L, Parts);
    if (Object == nullptr && Parts.PropertyForm) {
      const std::string Name = TrimSpaces(Parts.Name);
      const std::string Meant = DidYouMean(Name, ObjectNames());
      ErrorAtStart(Index, "unknown-object",
                   "unknown object " + Quote(Name) +
                       (Meant.empty() ? ": its property cannot be set" : Meant));
      return;
    }
    if (Parts.PropertyForm) return CheckPropertyWrite(Index, Parts, *Object, ValueText);
    // Object may still be null here, when nothing is known of the variable, which is why
    // CheckAssignment takes a pointer.
    if (Parts.Equals > 0) return CheckAssignment(Index, Parts, Object, ValueText);
    // From here on Object is set, because a null one has left through one of the returns above. A
    // section called by its name needs no further check, and nothing can be said of a name of
    // unknown kind.
    if (Is(*Object, TObjectKind::Procedure) || OfUnknownKind(*Object)) return;
    if (Parts.Dot > 0) return CheckMethod(Index, Parts, *Object);
    Error(Index, "name-is-no-statement",
          Quote(Parts.Name) + " is " + Describe(*Object) +
              ": a name alone must be a procedure or a method call");
  }

  void CheckAssignment(int Index, const TStatementParts& Parts, const TNameInfo* Object,
                       const std::string& ValueText) {
    // The space belongs to the name the launcher would use, so the rest of the line concerns
    // another variable than the one meant and is not looked at.
    if (!Parts.Name.empty() && Parts.Name.back() == ' ') {
      Error(Index, "assignment-space",
            "space before \"=\": the variable's name becomes " + Quote(Parts.Name));
      return;
    }
    if (!ValueText.empty() && ValueText.front() == ' ') {
      Warning(Index, "assignment-space",
              "space after \"=\": harmless here, but a property write fails with it");
    }
    // Trimmed as the launcher accepts it, so the space warned about above does not also make
    // CheckOperand report an error.
    const std::string Value = TrimSpaces(ValueText);
    if (Object != nullptr && !Object->ObjectVariable && !OfUnknownKind(*Object) &&
        !Is(*Object, TObjectKind::Number) && !Is(*Object, TObjectKind::String)) {
      Error(Index, "assignment-to-object",
            Quote(Parts.Name) + " is " + Describe(*Object) + ", not a variable");
      return;
    }
    if (!CheckOperand(Index, Value)) return;
    std::optional<TNameInfo> Info = ValueInfo(Value);
    auto First = FFirstClass.find(UpperCaseAscii(Parts.Name));
    // Nothing is reported when either this value or the first assignment shows no type, or when
    // the two agree.
    if (!Info || First == FFirstClass.end() || First->second.Class == ClassOf(*Info)) return;
    // Certain when the first assignment stands earlier in the same section outside any IF
    // block: it has run whenever this line runs. One in another section or block may run
    // after this one, or never.
    const TFirstAssignment& Earlier = First->second;
    if (Earlier.Index < Index && Earlier.Section == FPlaces[Index].first && !Earlier.Conditional) {
      Error(Index, "variable-type-change",
            "variable " + Quote(Parts.Name) +
                " is first set to a value of another type; its type never changes");
    } else {
      Warning(Index, "variable-type-change",
              "variable " + Quote(Parts.Name) +
                  " is set to a value of another type elsewhere: whichever assignment "
                  "runs first fixes its type, and the other then fails");
    }
  }

  void CheckPropertyWrite(int Index, const TStatementParts& Parts, const TNameInfo& Object,
                          const std::string& ValueText) {
    const std::string Property(Parts.Property);
    // The space is part of the property's name, so a lookup could only fail; the message names the
    // cause instead.
    if (!Property.empty() && Property.back() == ' ') {
      Error(Index, "property-write-space",
            "space before \"=\" in a property write: the property " + Quote(Property) +
                " does not exist");
      return;
    }
    // Unlike in a plain assignment, the value is not trimmed here, so the space is an error and
    // ends the check.
    if (!ValueText.empty() && ValueText.front() == ' ') {
      Error(Index, "property-write-space",
            "space after \"=\" in a property write: the value is not understood");
      return;
    }
    if (Is(Object, TObjectKind::Number) || Is(Object, TObjectKind::String)) {
      Error(Index, "property-of-variable",
            Quote(Parts.Name) + " is " + Describe(Object) + ", which has no properties");
      return;
    }
    // Writes through an object variable are judged by the kinds of the objects assigned to it, and
    // one kind that takes the property is enough. Without any kinds there is nothing to judge by.
    if (!Object.Kinds.empty() &&
        std::none_of(Object.Kinds.begin(), Object.Kinds.end(),
                     [&](TObjectKind Kind) { return IsWritableProperty(Kind, Property); })) {
      // Tells a property that exists but cannot be written from one that does not exist, as only
      // the second calls for a suggestion.
      const bool Readable =
          std::any_of(Object.Kinds.begin(), Object.Kinds.end(),
                      [&](TObjectKind Kind) { return ReadablePropertyKind(Kind, Property); });
      Error(Index, Readable ? "read-only-property" : "unknown-property",
            Quote(Parts.Name) + " is " + Describe(Object) + ", whose property " + Quote(Property) +
                (Readable ? " is read-only"
                          : " does not exist" + DidYouMean(Property, PropertyNamesOf(Object))));
      return;
    }
    // Stands before the check of the value, so FPictures learns of the write even when the value
    // is reported and the method returns.
    NoteSizeWrite(Parts, Object, Property, ValueText);
    if (!CheckOperand(Index, ValueText)) return;
    // What a property accepts depends on the kind of its object, so the value is compared only
    // when there is exactly one.
    if (Object.ObjectVariable || Object.Kinds.size() != 1) return;
    if (auto Wanted = WrittenKinds(*Object.Kinds.begin(), Property)) {
      CheckKind(Index, "property " + Quote(Property) + " of " + Quote(Parts.Name), *Wanted,
                ValueText);
    }
  }

  void CheckMethod(int Index, const TStatementParts& Parts, const TNameInfo& Object) {
    const TFirstSpaceSplit Call = SplitAtFirstSpace(Parts.AfterDot);
    const std::string Method(Call.Head);
    if (Is(Object, TObjectKind::Number) || Is(Object, TObjectKind::String)) {
      Error(Index, "method-of-variable",
            Quote(Parts.Name) + " is " + Describe(Object) + ", which has no methods");
      return;
    }
    // Either a name from a misspelt command or an object variable whose objects are unknown; no
    // method can be called wrong for them.
    if (Object.Kinds.empty()) return;
    std::optional<TCallRule> Rule;
    for (TObjectKind Kind : Object.Kinds) {
      // The first kind that has the method supplies the rule, even if another kind has one of the
      // same name.
      if (!Rule) Rule = MethodRule(Kind, Method);
    }
    if (!Rule) {
      const bool Any = std::any_of(Object.Kinds.begin(), Object.Kinds.end(), HasMethods);
      std::vector<std::string> Methods;
      for (TObjectKind Kind : Object.Kinds) {
        for (std::string& Each : MethodNames(Kind)) Methods.push_back(std::move(Each));
      }
      Error(Index, "unknown-method",
            Quote(Parts.Name) + " is " + Describe(Object) +
                (Any ? ", which has no method " + Quote(Method) + DidYouMean(Method, Methods)
                     : ", which has no methods"));
      return;
    }
    // The false keeps checks meant for commands, such as those on the name of a new object, away
    // from a method.
    CheckCall(Index, Method, *Rule, Call.Rest, false);
    // Reached whatever CheckCall has reported, since it gives no result back.
    NoteLoad(Index, Parts, Object, Method, Call.Rest);
  }

  // Handles a line whose name is unknown and which assigns nothing. The tests run from the most
  // certain reading to the vaguest: a real command, a method of an unknown object, a section
  // called with parameters, a near name and at last no guess at all.
  void CheckCommand(int Index, const std::string& L, const TStatementParts& Parts) {
    const TFirstSpaceSplit Call = SplitAtFirstSpace(L);
    const std::string Command(Call.Head);
    std::optional<TCallRule> Rule = CommandRule(Command);
    if (Rule) return CheckCall(Index, Command, *Rule, Call.Rest, true);
    // The dot must lie within the first word. FOO.BAR 1 is a method call on an unknown FOO, while
    // in FOO A.B the dot belongs to a parameter and says nothing about FOO.
    if (Parts.Dot > 0 && Parts.Dot < static_cast<int>(Command.size()) + 1) {
      ErrorAtStart(Index, "unknown-object",
                   "unknown object " + Quote(Parts.Name) + DidYouMean(Parts.Name, ObjectNames()));
    } else if (Find(Command) != nullptr && Is(*Find(Command), TObjectKind::Procedure)) {
      // CheckStatement did not find the line's name, but its first word alone is a section, so
      // something must follow that word.
      Error(Index, "procedure-with-parameters",
            "procedure " + Quote(Command) + " called with parameters: procedures take none");
    } else if (std::optional<std::string> Meant = NearestName(Command, CallableNames())) {
      const bool IsCommand = CommandRule(*Meant).has_value();
      ErrorAtStart(Index, "unknown-command",
                   std::string(IsCommand ? "unknown command " : "unknown command or procedure ") +
                       Command + ": did you mean " + *Meant + "?");
    } else {
      ErrorAtStart(Index, "unknown-command", "unknown command or procedure " + Quote(Command));
    }
  }

  // Checks the parameters of a command or method against its rule: first their number, then each
  // one's spacing, value, kind and file. A negative Max sets no upper limit, and a negative
  // FilesFrom means that no parameter names a file.
  void CheckCall(int Index, const std::string& Name, const TCallRule& Rule,
                 std::string_view Parameters, bool Command) {
    // Parameters that are only ignored need no look.
    if (Rule.Min == 0 && Rule.Max < 0) return;
    const std::vector<std::string> List = interpreter::SplitParameters(Parameters);
    const int Count = static_cast<int>(List.size());
    // A wrong number ends the check, because the positions used below would no longer match the
    // parameters the author meant.
    if (Count < Rule.Min || (Rule.Max >= 0 && Count > Rule.Max && !Rule.ExtraIgnored)) {
      std::string Wanted = Rule.Min == Rule.Max ? std::to_string(Rule.Min)
                           : Rule.Max < 0
                               ? "at least " + std::to_string(Rule.Min)
                               : std::to_string(Rule.Min) + " to " + std::to_string(Rule.Max);
      Error(Index, "parameter-count",
            Name + " takes " + Wanted +
                (Rule.Max == 1 && Rule.Min == 1 ? " parameter" : " parameters") + ", not " +
                std::to_string(Count));
      return;
    }
    // Only rules with ExtraIgnored get here with too many parameters; the others have returned
    // above.
    if (Rule.Max >= 0 && Count > Rule.Max) {
      Warning(Index, "extra-parameters",
              Name + ": the parameters after the " + std::to_string(Rule.Max) +
                  (Rule.Max == 1 ? "st" : "nd") + " are ignored");
    }
    if (Command && Name == "NEWHOTSPOT") {
      const TNameInfo* Graphic = Find(List[2]);
      // List[2] relies on the count check above, so the rule of NEWHOTSPOT must ask for at least
      // three parameters. The hotspot is noted only when the third is known to be a graphic.
      if (Graphic != nullptr && Is(*Graphic, TObjectKind::Graphic))
        FPictures.NewHotSpot(Index, List[0], List[1], List[2]);
    }
    // Four parameters come first, then pairs of frame and time. With 8 parameters 8 - 4 = 4 is
    // even and the pairs are complete; with 7 the remainder of 3 leaves a last frame without a
    // time.
    if (Name == "NEWANIMATION" && (Count - 4) % 2 != 0) {
      Warning(Index, "animation-odd-frame",
              "NEWANIMATION: the last frame has no time and is ignored");
    }
    for (int P = 0; P < Count; ++P) {
      const std::string& Parameter = List[static_cast<std::size_t>(P)];
      // These parameters are names to be made or filled, not values to be read. CheckOperand would
      // report the name as unknown or look for its value, so they take their own path.
      const bool RawName = (Command && Rule.Creates && P == 0) || (Name == "LOADFROMINI" && P == 1);
      // A misplaced space is reported once and the parameter then skipped, since CheckOperand
      // would complain of the same space.
      if (!Parameter.empty() && Parameter.front() == ' ') {
        Error(Index, "parameter-space",
              P == 0 ? "more than one space after " + Name
                     : "space after the comma before parameter " + std::to_string(P + 1) + " of " +
                           Name + ": parameters are written A,B,C");
        continue;
      }
      if (!Parameter.empty() && Parameter.back() == ' ') {
        Error(Index, "parameter-space",
              "space before the comma after parameter " + std::to_string(P + 1) + " of " + Name +
                  ": parameters are written A,B,C");
        continue;
      }
      if (RawName && (Name == "NEWWINDOW" || Name == "NEWANIMATION"))
        CheckNameFree(Index, Name, Parameter);
      if (RawName) {
        if (Name == "LOADFROMINI") CheckLoadedVariable(Index, Parameter);
        continue;
      }
      if (!CheckOperand(Index, Parameter)) continue;
      // NEWANIMATION reads frames and times in pairs: a last frame alone is never looked at.
      const bool Unread = Name == "NEWANIMATION" && P >= 4 && (P - 4) % 2 == 0 && P + 1 == Count;
      if (auto Wanted = ParameterKinds(Rule, P); Wanted && !Unread) {
        CheckKind(Index, Name, *Wanted, Parameter, " as parameter " + std::to_string(P + 1));
      }
      if (Command && Name == "NEWANIMATION" && P == 2 && IsQuoted(Parameter) &&
          !IsAnimationMode(Unquote(Parameter))) {
        Error(Index, "animation-mode",
              "NEWANIMATION: " + Parameter +
                  " is no animation mode (\"NONE\", \"FORWARD\", \"BACKWARD\", "
                  "\"PINGPONG\")");
      }
      // Only a quoted parameter shows the file's name in the text. FilesFrom counts from 0, and
      // all parameters from that place on are taken as files.
      if (Rule.FilesFrom >= 0 && P >= Rule.FilesFrom && IsQuoted(Parameter)) {
        if (std::optional<std::string> Problem = FFiles.Problem(Unquote(Parameter))) {
          Error(Index, "missing-file", Name + ": " + *Problem);
        }
      }
    }
  }

  // LOADFROMINI loads into a number or string variable only.
  void CheckLoadedVariable(int Index, const std::string& Variable) {
    const TNameInfo* Info = Find(Variable);
    if (Info == nullptr) {
      Error(Index, "load-into-unset-variable",
            "LOADFROMINI: the variable " + Quote(Variable) + " must be set before it is loaded");
      return;
    }
    // Asks Kinds directly and not through Is, so that a variable which also receives objects
    // passes: it may hold a number or string when this line runs.
    if (FUnsure.contains(UpperCaseAscii(Variable)) || Info->Kinds.contains(TObjectKind::Number) ||
        Info->Kinds.contains(TObjectKind::String))
      return;
    Error(Index, "wrong-kind",
          "LOADFROMINI takes a number or string variable as parameter 2, not " + Describe(*Info));
  }

  // NEWWINDOW and NEWANIMATION refuse a name that is in use: a section's name always is, one
  // that another line creates is once that line has run.
  void CheckNameFree(int Index, const std::string& Name, const std::string& Object) {
    const std::string Key = UpperCaseAscii(Object);
    const TNameInfo* Info = Find(Key);
    if (Info != nullptr && Info->Kinds.contains(TObjectKind::Procedure)) {
      Error(Index, "name-in-use",
            Name + ": " + Quote(Object) + " is the name of a section, so it is in use");
      return;
    }
    auto First = FCreatedAt.find(Key);
    if (First != FCreatedAt.end() && First->second != Index) {
      Warning(Index, "name-in-use",
              Name + ": " + Quote(Object) + " is also created on line " +
                  std::to_string(First->second + 1) + "; a name in use is refused");
    }
  }

  // Must stay above FLines, whose initialiser reads it.
  bool FByteOrderMark;
  std::vector<std::string> FLines;
  // Must stay above FPictures, which is constructed from it.
  TScriptFileProbe FFiles;
  TDiscPictureCheck FPictures;
  // In the order of the file. FPlaces and FFirstClass refer to sections by their index in this
  // list, so it must not change after ReadSections.
  std::vector<TSection> FSections;
  std::set<int> FHeaders;  // lines that head a section or pose as a header
  // Keyed by the name in upper case, so that lookups ignore ASCII case; Find converts its
  // argument, and direct access must do the same.
  std::map<std::string, TNameInfo> FNames;
  // The first assignment of each variable in the text: the kind it gives, its line, its section
  // and whether an IF block holds it.
  struct TFirstAssignment {
    TValueClass Class = TValueClass::Number;
    int Index = 0;
    std::size_t Section = 0;
    bool Conditional = false;
  };
  // Holds only assignments whose value showed a kind when CollectNames read them; a variable
  // without one has no entry.
  std::map<std::string, TFirstAssignment> FFirstClass;
  std::map<int, std::pair<std::size_t, bool>> FPlaces;  // line → section, inside an IF block
  std::set<std::string> FUnsure;                        // variables of no certain kind
  std::map<std::string, int> FCreatedAt;                // the first line that creates each name
  // In the order of reporting until Run sorts it, and empty for the caller's purposes once Run has
  // moved it out.
  std::vector<TCheckFinding> FFindings;
};

}  // namespace

// Makes a new checker for each call, so no names or findings carry over from one script to the
// next.
std::vector<TCheckFinding> CheckScript(std::string_view Text,
                                       const std::filesystem::path& DiscFolder) {
  return TScriptChecker(Text, DiscFolder).Run();
}

}  // namespace launcher::tools
