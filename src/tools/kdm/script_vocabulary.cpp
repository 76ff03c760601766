#include "tools/kdm/script_vocabulary.h"

#include <map>
#include <set>
#include <string>

namespace launcher::tools {

namespace {

using TRules = std::map<std::string, TCallRule, std::less<>>;

constexpr int Any = -1;

TCallRule R(int Min, int Max, bool ExtraIgnored = false, int FilesFrom = -1,
            std::optional<TObjectKind> Creates = std::nullopt) {
  return TCallRule{Min, Max, ExtraIgnored, FilesFrom, Creates};
}

const TRules& Commands() {
  static const TRules Table = {
      {"ENDIF", R(0, Any)},
      {"NEWWINDOW", R(1, 1, false, -1, TObjectKind::Window)},
      {"NEWGRAPHIC", R(2, 2, false, -1, TObjectKind::Graphic)},
      {"NEWHOTSPOT", R(3, 3, false, -1, TObjectKind::HotSpot)},
      {"NEWANIMATION", R(6, Any, false, -1, TObjectKind::Animation)},
      {"NEWSCROLLTOLIST", R(3, Any, false, -1, TObjectKind::ScrollList)},
      {"NEWSOUND", R(1, 1, false, -1, TObjectKind::Sound)},
      {"NEWAPPLICATION", R(1, 1, false, -1, TObjectKind::Application)},
      {"SETTITLE", R(1, 1)},
      {"MESSAGE", R(1, 1)},
      {"ERROR", R(1, 1)},
      {"WARNING", R(1, 1)},
      {"SAVETOINI", R(2, 2)},
      {"LOADFROMINI", R(2, 2)},
      {"CLOSELAUNCHER", R(0, Any)},
      {"REQUESTDISC", R(2, 2)},
      {"REQUESTDISCANYDRIVE", R(2, 2)},
      {"REQUESTDISK", R(2, 2)},
      {"REQUESTDISKANYDRIVE", R(2, 2)},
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

const TRules& GraphicMethods() {
  static const TRules Table = {
      {"LOADFRAME", R(2, Any, false, 1)},   {"LOADMASK", R(2, Any, false, 1)},
      {"LOADHOTSPOT", R(2, Any, false, 1)}, {"SCROLL", R(2, 3)},
      {"PLAYANIMATION", R(1, 1)},           {"STOPANIMATION", R(0, 0)},
  };
  return Table;
}

const TRules& ScrollListMethods() {
  static const TRules Table = {
      {"FIRST", R(0, 1, true)},    {"LAST", R(0, 1, true)},     {"NEXT", R(0, 1, true)},
      {"PREVIOUS", R(0, 1, true)}, {"SCROLLTO", R(1, 2, true)},
  };
  return Table;
}

const TRules& SoundMethods() {
  static const TRules Table = {
      {"LOAD", R(1, 1, false, 0)},
      {"PLAY", R(0, Any)},
      {"CLEAR", R(0, Any)},
  };
  return Table;
}

const TRules& ApplicationMethods() {
  static const TRules Table = {{"LAUNCH", R(0, Any)}};
  return Table;
}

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

std::optional<TCallRule> Find(const TRules& Table, std::string_view Name) {
  auto Row = Table.find(Name);
  if (Row == Table.end()) return std::nullopt;
  return Row->second;
}

using TNames = std::set<std::string, std::less<>>;

const TNames GraphicReads = {"LEFT",         "TOP",           "WIDTH",          "HEIGHT",
                             "FRAMEWIDTH",   "FRAMEHEIGHT",   "ZORDER",         "COLOR",
                             "CURRENTFRAME", "VISIBLE",       "TRANSPARENT",    "STRETCH",
                             "SINGLEMASK",   "SINGLEHOTSPOT", "CLICKREPEATTIME"};
const TNames WindowReads = {"LEFT",      "TOP",          "WIDTH",      "HEIGHT",
                            "VISIBLE",   "ENABLED",      "COLOR",      "CLOSEAFTER",
                            "STAYONTOP", "KEEPCENTERED", "KEEPCENTRED"};
const TNames ApplicationTextReads = {"DESCRIPTION",
                                     "FILETORUN",
                                     "FILETORUNPARAMETERS",
                                     "DIRECTFROMCDFILENAME",
                                     "DIRECTFROMCDPARAMETERS",
                                     "INSTALLERFILENAME",
                                     "UNIQUEFILENAME",
                                     "UNIQUENUMBER",
                                     "CDID"};
const TNames ApplicationNumberReads = {"DIRECTFROMCD", "CLOSELAUNCHERAFTERRUNNING", "INSTALLED"};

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

}  // namespace

const char* KindName(TObjectKind Kind) {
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

bool HasMethods(TObjectKind Kind) { return MethodsOf(Kind) != nullptr; }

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

}  // namespace launcher::tools
