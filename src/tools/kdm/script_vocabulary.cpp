/*
 * Holds the script language's commands, methods, properties and events as constant tables and
 * answers questions about them: how many parameters a call takes, which kinds of value fit, and
 * what a property reads or accepts. Calls are looked up to get a rule, and ParameterKinds then
 * reads that rule one parameter at a time. Properties are kept as separate sets for reading and
 * writing, because some names work in one direction only. Lookups are case-sensitive and the
 * command, method and property names are stored in capitals, so callers must pass capitals. The
 * name lists at the end are drawn from the same tables, apart from the scroll list's properties
 * and the events, which are written out by hand.
 */
#include "tools/kdm/script_vocabulary.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace launcher::tools {

namespace {

using TRules = std::map<std::string, TCallRule, std::less<>>;

// As a maximum this means no upper limit: ParameterKinds applies Max only when it is 0 or more.
constexpr int Any = -1;

// The values are given in the field order of TCallRule, so both must change together. The last two
// leave Takes and RestTake empty, and a rule built by R alone therefore puts no kind on its
// parameters.
TCallRule R(int Min, int Max, bool ExtraIgnored = false, int FilesFrom = -1,
            std::optional<TObjectKind> Creates = std::nullopt) {
  return TCallRule{Min, Max, ExtraIgnored, FilesFrom, Creates, {}, std::nullopt};
}

using TTake = std::optional<TValueKinds>;

// The fields are number, string and object kinds, in that order. The rule tables copy these
// constants when first used, so no lookup may run before this file's constants are initialised.
const TValueKinds Num{true, false, {}};
const TValueKinds Str{false, true, {}};
const TValueKinds Graphic{false, false, {TObjectKind::Graphic}};
const TValueKinds Animation{false, false, {TObjectKind::Animation}};
const TValueKinds WindowOrGraphic{false, false, {TObjectKind::Window, TObjectKind::Graphic}};
const TValueKinds NumberOrGraphic{true, false, {TObjectKind::Graphic}};

// Only the parameters the launcher evaluates strictly get kinds: SAVETOINI, OPENFILE and the
// picture loads skip a value of the wrong kind silently.
TCallRule Taking(TCallRule Rule, std::vector<TTake> Takes, TTake Rest = std::nullopt) {
  Rule.Takes = std::move(Takes);
  Rule.RestTake = std::move(Rest);
  return Rule;
}

// Built on the first call and kept until the program ends. In a list of kinds, {} is an empty
// entry that leaves that parameter unchecked, as for the first one of the NEW commands.
// NEWANIMATION shows the whole scheme: parameter 0 is unchecked, 1 must be a graphic, 2 a string
// and 3 a number, and from 4 on the trailing Num applies.
const TRules& Commands() {
  static const TRules Table = {
      {"ENDIF", R(0, Any)},
      {"NEWWINDOW", R(1, 1, false, -1, TObjectKind::Window)},
      {"NEWGRAPHIC", Taking(R(2, 2, false, -1, TObjectKind::Graphic), {{}, WindowOrGraphic})},
      {"NEWHOTSPOT", Taking(R(3, 3, false, -1, TObjectKind::HotSpot), {{}, Num, Graphic})},
      {"NEWANIMATION",
       Taking(R(6, Any, false, -1, TObjectKind::Animation), {{}, Graphic, Str, Num}, Num)},
      {"NEWSCROLLTOLIST",
       Taking(R(3, Any, false, -1, TObjectKind::ScrollList), {{}, Graphic}, Graphic)},
      {"NEWSOUND", R(1, 1, false, -1, TObjectKind::Sound)},
      {"NEWAPPLICATION", R(1, 1, false, -1, TObjectKind::Application)},
      {"SETTITLE", Taking(R(1, 1), {Str})},
      {"MESSAGE", Taking(R(1, 1), {Str})},
      {"ERROR", Taking(R(1, 1), {Str})},
      {"WARNING", Taking(R(1, 1), {Str})},
      {"SAVETOINI", R(2, 2)},
      {"LOADFROMINI", R(2, 2)},
      {"CLOSELAUNCHER", R(0, Any)},
      {"REQUESTDISC", Taking(R(2, 2), {Str, Str})},
      {"REQUESTDISCANYDRIVE", Taking(R(2, 2), {Str, Str})},
      {"REQUESTDISK", Taking(R(2, 2), {Str, Str})},
      {"REQUESTDISKANYDRIVE", Taking(R(2, 2), {Str, Str})},
      {"OPENFILE", R(1, 3)},
      {"OPENFILEMAXIMIZED", R(1, 3)},
  };
  return Table;
}

const TRules& WindowMethods() {
  static const TRules Table = {
      {"SHOW", R(0, Any)},
      {"HIDE", R(0, Any)},
      {"SHOWMODAL", R(0, Any)},
      {"POSHHIDE", R(0, Any)},
      {"CENTER", R(0, 0)},
      {"DRAG", R(0, 0)},
      {"LOADSHAPE", R(1, 1, false, 0)},
  };
  return Table;
}

// The three loads have no kinds, so a wrong value there is not a fault by these rules;
// PLAYANIMATION insists on an animation object.
const TRules& GraphicMethods() {
  static const TRules Table = {
      {"LOADFRAME", R(2, Any, false, 1)},
      {"LOADMASK", R(2, Any, false, 1)},
      {"LOADHOTSPOT", R(2, Any, false, 1)},
      {"SCROLL", R(2, 3)},
      {"PLAYANIMATION", Taking(R(1, 1), {Animation})},
      {"STOPANIMATION", R(0, 0)},
  };
  return Table;
}

// The first four methods take at most one parameter, a number. As Max is 1, ParameterKinds gives
// no kind from index 1 on, so surplus parameters are not checked for kind.
const TRules& ScrollListMethods() {
  static const TRules Table = {
      {"FIRST", Taking(R(0, 1, true), {Num})},
      {"LAST", Taking(R(0, 1, true), {Num})},
      {"NEXT", Taking(R(0, 1, true), {Num})},
      {"PREVIOUS", Taking(R(0, 1, true), {Num})},
      {"SCROLLTO", Taking(R(1, 2, true), {NumberOrGraphic, Num})},
  };
  return Table;
}

const TRules& SoundMethods() {
  static const TRules Table = {
      {"LOAD", Taking(R(1, 1, false, 0), {Str})},
      {"PLAY", R(0, Any)},
      {"CLEAR", R(0, Any)},
  };
  return Table;
}

const TRules& ApplicationMethods() {
  static const TRules Table = {{"LAUNCH", R(0, Any)}};
  return Table;
}

// The pointer is to a static table and stays valid. Procedures, hotspots, animations and plain
// variables have no table and give null, which callers must test before use.
const TRules* MethodsOf(TObjectKind Kind) {
  switch (Kind) {
    case TObjectKind::Window:
      return &WindowMethods();
    case TObjectKind::Graphic:
      return &GraphicMethods();
    case TObjectKind::ScrollList:
      return &ScrollListMethods();
    case TObjectKind::Sound:
      return &SoundMethods();
    case TObjectKind::Application:
      return &ApplicationMethods();
    default:
      return nullptr;
  }
}

// Returns a copy of the rule, or nothing for an unknown name. The std::less<> comparator of TRules
// lets the map search by string_view without building a string.
std::optional<TCallRule> Find(const TRules& Table, std::string_view Name) {
  auto Row = Table.find(Name);
  if (Row == Table.end()) return std::nullopt;
  return Row->second;
}

using TNames = std::set<std::string, std::less<>>;

// FRAME is missing here on purpose of the split: it can be written but not read, while
// CURRENTFRAME is in both sets.
const TNames GraphicReads = {"LEFT",         "TOP",           "WIDTH",          "HEIGHT",
                             "FRAMEWIDTH",   "FRAMEHEIGHT",   "ZORDER",         "COLOR",
                             "CURRENTFRAME", "VISIBLE",       "TRANSPARENT",    "STRETCH",
                             "SINGLEMASK",   "SINGLEHOTSPOT", "CLICKREPEATTIME"};
const TNames WindowReads = {"LEFT",      "TOP",          "WIDTH",      "HEIGHT",
                            "VISIBLE",   "ENABLED",      "COLOR",      "CLOSEAFTER",
                            "STAYONTOP", "KEEPCENTERED", "KEEPCENTRED"};
// These read as strings, UNIQUENUMBER included. A name must not be in the number set as well,
// since ReadablePropertyKind tests this set first.
const TNames ApplicationTextReads = {"DESCRIPTION",
                                     "FILETORUN",
                                     "FILETORUNPARAMETERS",
                                     "DIRECTFROMCDFILENAME",
                                     "DIRECTFROMCDPARAMETERS",
                                     "INSTALLERFILENAME",
                                     "UNIQUEFILENAME",
                                     "UNIQUENUMBER",
                                     "CDID"};
// INSTALLED can only be read; it is absent from ApplicationWrites.
const TNames ApplicationNumberReads = {"DIRECTFROMCD", "CLOSELAUNCHERAFTERRUNNING", "INSTALLED"};

// The four percentage names can only be written; the other names are also in WindowReads.
const TNames WindowWrites = {"VISIBLE",
                             "LEFT",
                             "TOP",
                             "WIDTH",
                             "HEIGHT",
                             "COLOR",
                             "CLOSEAFTER",
                             "ENABLED",
                             "STAYONTOP",
                             "KEEPCENTERED",
                             "KEEPCENTRED",
                             "LEFTASPERCENTAGEOFSCREENWIDTH",
                             "TOPASPERCENTAGEOFSCREENHEIGHT",
                             "WIDTHASPERCENTAGEOFSCREENWIDTH",
                             "HEIGHTASPERCENTAGEOFSCREENHEIGHT"};
const TNames GraphicWrites = {"LEFT",    "TOP",          "WIDTH",         "HEIGHT",
                              "ZORDER",  "COLOR",        "FRAMEWIDTH",    "FRAMEHEIGHT",
                              "FRAME",   "CURRENTFRAME", "VISIBLE",       "TRANSPARENT",
                              "STRETCH", "SINGLEMASK",   "SINGLEHOTSPOT", "CLICKREPEATTIME"};
const TNames ApplicationWrites = {"DESCRIPTION",
                                  "FILETORUN",
                                  "FILETORUNPARAMETERS",
                                  "DIRECTFROMCDFILENAME",
                                  "DIRECTFROMCDPARAMETERS",
                                  "INSTALLERFILENAME",
                                  "UNIQUEFILENAME",
                                  "CDID",
                                  "INSERTCDMESSAGE",
                                  "UNIQUENUMBER",
                                  "DIRECTFROMCD",
                                  "CLOSELAUNCHERAFTERRUNNING"};

// Each name here must also be in ApplicationWrites, because WrittenKinds rejects a name that is
// not writable before it looks at this set.
const TNames ApplicationNumberWrites = {"DIRECTFROMCD", "CLOSELAUNCHERAFTERRUNNING"};

}  // namespace

// Joins the kinds for use in a message, numbers and strings before objects. NumberOrGraphic gives
// "a number or a graphic"; three kinds would be joined as "x, y or z", and no kinds give an empty
// text.
std::string DescribeKinds(const TValueKinds& Kinds) {
  std::vector<std::string> Names;
  if (Kinds.Number) Names.emplace_back("a number");
  if (Kinds.String) Names.emplace_back("a string");
  for (TObjectKind Kind : Kinds.Objects) Names.emplace_back(KindName(Kind));
  std::string Text;
  for (std::size_t I = 0; I < Names.size(); ++I) {
    if (I > 0) Text += I + 1 == Names.size() ? " or " : ", ";
    Text += Names[I];
  }
  return Text;
}

std::optional<TValueKinds> ParameterKinds(const TCallRule& Rule, int Index) {
  // Parameters past the last one taken are never evaluated.
  if (Index < 0 || (Rule.Max >= 0 && Index >= Rule.Max)) return std::nullopt;
  // An empty entry in Takes is returned as it is and does not fall back to RestTake. For
  // NEWSCROLLTOLIST, index 0 gives nothing, 1 gives a graphic from Takes, and 5 is past the two
  // entries and gives a graphic from RestTake. An empty result means there is nothing to check.
  if (static_cast<std::size_t>(Index) < Rule.Takes.size()) {
    return Rule.Takes[static_cast<std::size_t>(Index)];
  }
  return Rule.RestTake;
}

// An empty result here means that the property cannot be written, unlike in ParameterKinds. For an
// application, DIRECTFROMCD takes a number but UNIQUENUMBER a string.
std::optional<TValueKinds> WrittenKinds(TObjectKind Kind, std::string_view Name) {
  if (!IsWritableProperty(Kind, Name)) return std::nullopt;
  // Windows and graphics take numbers only; application entries text, but for two flags.
  if (Kind == TObjectKind::Application && !ApplicationNumberWrites.contains(Name)) return Str;
  return Num;
}

const char* KindName(TObjectKind Kind) {
  // There is no default case, so a compiler can warn when a new kind lacks a name; the return
  // after the switch covers values outside the enumeration.
  switch (Kind) {
    case TObjectKind::Procedure:
      return "a procedure";
    case TObjectKind::Window:
      return "a window";
    case TObjectKind::Graphic:
      return "a graphic";
    case TObjectKind::HotSpot:
      return "a hotspot";
    case TObjectKind::Animation:
      return "an animation";
    case TObjectKind::ScrollList:
      return "a scroll list";
    case TObjectKind::Sound:
      return "a sound";
    case TObjectKind::Application:
      return "an application";
    case TObjectKind::Number:
      return "a numeric variable";
    case TObjectKind::String:
      return "a string variable";
  }
  return "an object";
}

std::optional<TCallRule> CommandRule(std::string_view Name) { return Find(Commands(), Name); }

std::optional<TCallRule> MethodRule(TObjectKind Kind, std::string_view Name) {
  const TRules* Table = MethodsOf(Kind);
  return Table == nullptr ? std::nullopt : Find(*Table, Name);
}

// Tells a kind without methods from a misspelt method name, as MethodRule returns nothing for
// both.
bool HasMethods(TObjectKind Kind) { return MethodsOf(Kind) != nullptr; }

// The result describes the value as a kind: Number or String for plain values, nothing for an
// unknown or write-only name. CURRENT of a scroll list gives Graphic, which can be passed back in
// as Kind to look up a property of that graphic.
std::optional<TObjectKind> ReadablePropertyKind(TObjectKind Kind, std::string_view Name) {
  switch (Kind) {
    case TObjectKind::Graphic:
      if (GraphicReads.contains(Name)) return TObjectKind::Number;
      break;
    case TObjectKind::Window:
      if (WindowReads.contains(Name)) return TObjectKind::Number;
      break;
    case TObjectKind::ScrollList:
      if (Name == "CURRENT") return TObjectKind::Graphic;
      if (Name == "CURRENTNO") return TObjectKind::Number;
      break;
    case TObjectKind::Application:
      if (ApplicationTextReads.contains(Name)) return TObjectKind::String;
      if (ApplicationNumberReads.contains(Name)) return TObjectKind::Number;
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool IsWritableProperty(TObjectKind Kind, std::string_view Name) {
  switch (Kind) {
    case TObjectKind::Window:
      return WindowWrites.contains(Name);
    case TObjectKind::Graphic:
      return GraphicWrites.contains(Name);
    case TObjectKind::Application:
      return ApplicationWrites.contains(Name);
    default:
      return false;
  }
}

namespace {

// The map keeps its keys sorted and unique, so the names come out in alphabetical order.
std::vector<std::string> Keys(const TRules& Table) {
  std::vector<std::string> Names;
  for (const auto& Row : Table) Names.push_back(Row.first);
  return Names;
}

// Keeps the names already present in their places and appends the new ones in sorted order. For a
// window, the 11 readable names come first and only the 4 percentage names are added from the 15
// writable ones.
void AddNames(std::vector<std::string>& Names, const TNames& More) {
  for (const std::string& Name : More) {
    if (std::find(Names.begin(), Names.end(), Name) == Names.end()) Names.push_back(Name);
  }
}

}  // namespace

std::vector<std::string> CommandNames() { return Keys(Commands()); }

std::vector<std::string> MethodNames(TObjectKind Kind) {
  const TRules* Table = MethodsOf(Kind);
  return Table == nullptr ? std::vector<std::string>{} : Keys(*Table);
}

std::vector<std::string> PropertyNames(TObjectKind Kind) {
  std::vector<std::string> Names;
  switch (Kind) {
    case TObjectKind::Window:
      AddNames(Names, WindowReads);
      AddNames(Names, WindowWrites);
      break;
    case TObjectKind::Graphic:
      AddNames(Names, GraphicReads);
      AddNames(Names, GraphicWrites);
      break;
    case TObjectKind::ScrollList:
      // These two must match the names that ReadablePropertyKind compares with, as there is no
      // shared set for them.
      AddNames(Names, {"CURRENT", "CURRENTNO"});
      break;
    case TObjectKind::Application:
      AddNames(Names, ApplicationTextReads);
      AddNames(Names, ApplicationNumberReads);
      AddNames(Names, ApplicationWrites);
      break;
    default:
      break;
  }
  return Names;
}

// Event names are in mixed case, unlike the other lists. A window has its own two before the six
// pointer events; kinds not named in the switch give an empty list.
std::vector<std::string> EventNames(TObjectKind Kind) {
  const std::vector<std::string> Pointer = {"Click",     "MouseDown",  "MouseUp",
                                            "MouseMove", "MouseEnter", "MouseExit"};
  switch (Kind) {
    case TObjectKind::Window: {
      std::vector<std::string> Names = {"Show", "Hide"};
      Names.insert(Names.end(), Pointer.begin(), Pointer.end());
      return Names;
    }
    case TObjectKind::Graphic:
    case TObjectKind::HotSpot:
      return Pointer;
    case TObjectKind::ScrollList:
      return {"Change"};
    default:
      return {};
  }
}

}  // namespace launcher::tools
