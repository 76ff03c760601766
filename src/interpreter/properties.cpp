// Reading and writing the properties of scripted objects: windows, graphics, scroll lists and
// application entries. Numbers stand for everything that is not text; flags read 1 or 0 and
// are set by any value other than 0.

#include <functional>
#include <map>

#include "interpreter/installation_records.h"
#include "interpreter/interpreter.h"
#include "interpreter/script_application.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_numbers.h"
#include "interpreter/script_window.h"
#include "interpreter/scroll_to_list.h"
#include "interpreter/variables.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

using sprites::TSprite;
using sprites::TWindow;

// Script numbers for flags: exactly 1 or 0 when read, while the writers below take any number
// other than 0 as true.
std::int32_t Flag(bool Value) { return Value ? 1 : 0; }
// Colours pass in both directions as plain casts, with no range check or reordering of their
// parts.
std::int32_t ColourNumber(pictures::TColour Colour) { return static_cast<std::int32_t>(Colour); }
pictures::TColour NumberColour(std::int32_t Number) {
  return static_cast<pictures::TColour>(Number);
}

// Rows of one class, from property name to getter. std::less<> lets a std::string_view be looked
// up without building a std::string for it.
template <typename T>
using TReaders = std::map<std::string, std::function<TScriptValue(T&)>, std::less<>>;

TScriptValue Number(std::int32_t Value) { return TScriptValue::MakeNumber(Value); }

// This table and those below are built at their first use and then shared. Their rows capture
// nothing and get the object as a parameter, so one table serves every object of its class. Keys
// must be in capitals, because ReadProperty and WriteProperty convert the name to capitals before
// looking it up; a key with a small letter would never be found.
const TReaders<TSprite>& GraphicReaders() {
  static const TReaders<TSprite> Table = {
      {"LEFT", [](TSprite& G) { return Number(G.Left()); }},
      {"TOP", [](TSprite& G) { return Number(G.Top()); }},
      {"WIDTH", [](TSprite& G) { return Number(G.Width()); }},
      {"HEIGHT", [](TSprite& G) { return Number(G.Height()); }},
      {"FRAMEWIDTH", [](TSprite& G) { return Number(G.FrameWidth()); }},
      {"FRAMEHEIGHT", [](TSprite& G) { return Number(G.FrameHeight()); }},
      {"ZORDER", [](TSprite& G) { return Number(G.ZOrder()); }},
      {"COLOR", [](TSprite& G) { return Number(ColourNumber(G.Color())); }},
      {"CURRENTFRAME", [](TSprite& G) { return Number(OneBased(G.CurrentFrame())); }},
      {"VISIBLE", [](TSprite& G) { return Number(Flag(G.Visible())); }},
      {"TRANSPARENT", [](TSprite& G) { return Number(Flag(G.Transparent())); }},
      {"STRETCH", [](TSprite& G) { return Number(Flag(G.Stretch())); }},
      {"SINGLEMASK", [](TSprite& G) { return Number(Flag(G.SingleMask)); }},
      {"SINGLEHOTSPOT", [](TSprite& G) { return Number(Flag(G.SingleHotSpot)); }},
      {"CLICKREPEATTIME", [](TSprite& G) { return Number(G.ClickRepeatTime); }},
  };
  return Table;
}

// KEEPCENTERED and KEEPCENTRED are two spellings of one field, and the writers have both as well.
// The percentage properties have no row here, so they can be written but not read.
const TReaders<TWindow>& WindowReaders() {
  static const TReaders<TWindow> Table = {
      {"LEFT", [](TWindow& W) { return Number(W.Left()); }},
      {"TOP", [](TWindow& W) { return Number(W.Top()); }},
      {"WIDTH", [](TWindow& W) { return Number(W.Width()); }},
      {"HEIGHT", [](TWindow& W) { return Number(W.Height()); }},
      {"VISIBLE", [](TWindow& W) { return Number(Flag(W.Visible())); }},
      {"ENABLED", [](TWindow& W) { return Number(Flag(W.Enabled())); }},
      {"COLOR", [](TWindow& W) { return Number(ColourNumber(W.SpriteView().Color())); }},
      {"CLOSEAFTER", [](TWindow& W) { return Number(W.CloseAfter()); }},
      {"STAYONTOP", [](TWindow& W) { return Number(Flag(W.StayOnTop())); }},
      {"KEEPCENTERED", [](TWindow& W) { return Number(Flag(W.KeepCentered)); }},
      {"KEEPCENTRED", [](TWindow& W) { return Number(Flag(W.KeepCentered)); }},
  };
  return Table;
}

const TReaders<TScrollToList>& ScrollListReaders() {
  static const TReaders<TScrollToList> Table = {
      {"CURRENT",
       [](TScrollToList& L) {
         // An empty list has no item to hand out, and indexing it would be undefined. The read is
         // stopped by an exception that names the list, not by an error value.
         if (L.FItems.empty()) {
           throw EScriptRuntimeError("Scroll list \"" + L.FName + "\" has no items");
         }
         // A negative index reads as the first item, so CURRENT yields an object whenever the list
         // has items. CURRENTNO converts the stored index as it is: at -1, CURRENT gives item 0
         // while CURRENTNO still reports the number made from -1. No upper bound is checked here,
         // so FCurrentIndex must stay below the number of items.
         const std::int32_t Index = L.FCurrentIndex < 0 ? 0 : L.FCurrentIndex;
         return TScriptValue::MakeObject(L.FItems[static_cast<std::size_t>(Index)]);
       }},
      {"CURRENTNO", [](TScrollToList& L) { return Number(OneBased(L.FCurrentIndex)); }},
  };
  return Table;
}

TScriptValue Text(const std::string& Value) { return TScriptValue::MakeString(Value); }

// INSERTCDMESSAGE has a writer but no row here, so reading it gives an error value. INSTALLED is
// the reverse: it is worked out when read and has no writer.
const TReaders<TScriptApplication>& ApplicationReaders() {
  using TApp = TScriptApplication;
  static const TReaders<TApp> Table = {
      {"DESCRIPTION", [](TApp& A) { return Text(A.FDescription); }},
      {"FILETORUN", [](TApp& A) { return Text(A.FFileToRun); }},
      {"FILETORUNPARAMETERS", [](TApp& A) { return Text(A.FFileToRunParameters); }},
      {"DIRECTFROMCDFILENAME", [](TApp& A) { return Text(A.FDirectFromCDFileName); }},
      {"DIRECTFROMCDPARAMETERS", [](TApp& A) { return Text(A.FDirectFromCDParameters); }},
      {"INSTALLERFILENAME", [](TApp& A) { return Text(A.FInstallerFileName); }},
      {"UNIQUEFILENAME", [](TApp& A) { return Text(A.FUniqueFileName); }},
      {"UNIQUENUMBER", [](TApp& A) { return Text(A.FUniqueNumber); }},
      {"CDID", [](TApp& A) { return Text(A.FCDID); }},
      {"DIRECTFROMCD", [](TApp& A) { return Number(Flag(A.FDirectFromCD)); }},
      {"CLOSELAUNCHERAFTERRUNNING",
       [](TApp& A) { return Number(Flag(A.FCloseLauncherAfterRunning)); }},
      // Asked of the storage file at every read.
      {"INSTALLED", [](TApp& A) { return Number(Flag(IsInstalled(A.FInterpreter, A))); }},
  };
  return Table;
}

// An empty result means that the table has no such name, which keeps an unknown property apart
// from whatever value a getter returns.
template <typename T>
std::optional<TScriptValue> Read(const TReaders<T>& Table, T& Object, std::string_view Name) {
  auto Row = Table.find(Name);
  if (Row == Table.end()) return std::nullopt;
  return Row->second(Object);
}

// Writers take a number or a string, as their row says.
template <typename T>
using TNumberWriters = std::map<std::string, std::function<void(T&, std::int32_t)>, std::less<>>;
template <typename T>
using TStringWriters =
    std::map<std::string, std::function<void(T&, const std::string&)>, std::less<>>;

// Screen size x value div 100, the product taken in 32 bits as the script's integers are.
std::int32_t Percentage(std::int32_t ScreenSize, std::int32_t Value) {
  // Multiplied as unsigned, because overflow of signed integers is undefined. A width of 1920 at
  // 50 gives 96000 and so 960. At 2000000 the product 3840000000 wraps to -454967296, and the
  // result is -4549672.
  const auto Product = static_cast<std::int32_t>(static_cast<std::uint32_t>(ScreenSize) *
                                                 static_cast<std::uint32_t>(Value));
  // The division drops the fraction towards zero: 1366 at 33 gives 45078 and so 450, and 1024 at
  // -5 gives -5120 and so -51.
  return Product / 100;
}

// Setting KEEPCENTERED here only stores the flag and moves nothing by itself. A LEFT or TOP
// written before it has therefore already taken effect, while one written after it is dropped.
const TNumberWriters<TWindow>& WindowWriters() {
  static const TNumberWriters<TWindow> Table = {
      {"VISIBLE", [](TWindow& W, std::int32_t V) { W.SetVisible(V != 0); }},
      {"LEFT",
       [](TWindow& W, std::int32_t V) {
         // While the window is kept centred the value is dropped without an error: the row was
         // found, so the write still counts as done. TOP behaves the same.
         if (!W.KeepCentered) W.SetLeft(V);
       }},
      {"TOP",
       [](TWindow& W, std::int32_t V) {
         if (!W.KeepCentered) W.SetTop(V);
       }},
      {"WIDTH", [](TWindow& W, std::int32_t V) { W.SetWidth(V); }},
      {"HEIGHT", [](TWindow& W, std::int32_t V) { W.SetHeight(V); }},
      {"COLOR", [](TWindow& W, std::int32_t V) { W.SpriteView().SetColor(NumberColour(V)); }},
      {"CLOSEAFTER", [](TWindow& W, std::int32_t V) { W.SetCloseAfter(V); }},
      {"ENABLED", [](TWindow& W, std::int32_t V) { W.SetEnabled(V != 0); }},
      {"STAYONTOP", [](TWindow& W, std::int32_t V) { W.SetStayOnTop(V != 0); }},
      {"KEEPCENTERED", [](TWindow& W, std::int32_t V) { W.KeepCentered = V != 0; }},
      {"KEEPCENTRED", [](TWindow& W, std::int32_t V) { W.KeepCentered = V != 0; }},
  };
  return Table;
}

// FRAME and CURRENTFRAME set the same thing, but only CURRENTFRAME can be read. The script's frame
// number goes through ZeroBased here and back through OneBased in the reader, so the two must be
// changed together.
const TNumberWriters<TSprite>& GraphicWriters() {
  static const TNumberWriters<TSprite> Table = {
      {"LEFT", [](TSprite& G, std::int32_t V) { G.SetLeft(V); }},
      {"TOP", [](TSprite& G, std::int32_t V) { G.SetTop(V); }},
      {"WIDTH", [](TSprite& G, std::int32_t V) { G.SetWidth(V); }},
      {"HEIGHT", [](TSprite& G, std::int32_t V) { G.SetHeight(V); }},
      {"ZORDER", [](TSprite& G, std::int32_t V) { G.SetZOrder(V); }},
      {"COLOR", [](TSprite& G, std::int32_t V) { G.SetColor(NumberColour(V)); }},
      {"FRAMEWIDTH", [](TSprite& G, std::int32_t V) { G.SetFrameWidth(V); }},
      {"FRAMEHEIGHT", [](TSprite& G, std::int32_t V) { G.SetFrameHeight(V); }},
      {"FRAME", [](TSprite& G, std::int32_t V) { G.SetCurrentFrame(ZeroBased(V)); }},
      {"CURRENTFRAME", [](TSprite& G, std::int32_t V) { G.SetCurrentFrame(ZeroBased(V)); }},
      {"VISIBLE", [](TSprite& G, std::int32_t V) { G.SetVisible(V != 0); }},
      {"TRANSPARENT", [](TSprite& G, std::int32_t V) { G.SetTransparent(V != 0); }},
      {"STRETCH", [](TSprite& G, std::int32_t V) { G.SetStretch(V != 0); }},
      {"SINGLEMASK", [](TSprite& G, std::int32_t V) { G.SingleMask = V != 0; }},
      {"SINGLEHOTSPOT", [](TSprite& G, std::int32_t V) { G.SingleHotSpot = V != 0; }},
      {"CLICKREPEATTIME", [](TSprite& G, std::int32_t V) { G.ClickRepeatTime = V; }},
  };
  return Table;
}

// UNIQUENUMBER is left out because WriteProperty checks its text and stores it itself.
const TStringWriters<TScriptApplication>& ApplicationTextWriters() {
  using TApp = TScriptApplication;
  static const TStringWriters<TApp> Table = {
      {"DESCRIPTION", [](TApp& A, const std::string& V) { A.FDescription = V; }},
      {"FILETORUN", [](TApp& A, const std::string& V) { A.FFileToRun = V; }},
      {"FILETORUNPARAMETERS", [](TApp& A, const std::string& V) { A.FFileToRunParameters = V; }},
      {"DIRECTFROMCDFILENAME", [](TApp& A, const std::string& V) { A.FDirectFromCDFileName = V; }},
      {"DIRECTFROMCDPARAMETERS",
       [](TApp& A, const std::string& V) { A.FDirectFromCDParameters = V; }},
      {"INSTALLERFILENAME", [](TApp& A, const std::string& V) { A.FInstallerFileName = V; }},
      {"UNIQUEFILENAME", [](TApp& A, const std::string& V) { A.FUniqueFileName = V; }},
      {"CDID", [](TApp& A, const std::string& V) { A.FCDID = V; }},
      {"INSERTCDMESSAGE", [](TApp& A, const std::string& V) { A.FInsertCDMessage = V; }},
  };
  return Table;
}

// These two flags are the only application properties that take a number. A string given to them
// is looked up among the text writers, is not found there and ends in the error box.
const TNumberWriters<TScriptApplication>& ApplicationNumberWriters() {
  using TApp = TScriptApplication;
  static const TNumberWriters<TApp> Table = {
      {"DIRECTFROMCD", [](TApp& A, std::int32_t V) { A.FDirectFromCD = V != 0; }},
      {"CLOSELAUNCHERAFTERRUNNING",
       [](TApp& A, std::int32_t V) { A.FCloseLauncherAfterRunning = V != 0; }},
  };
  return Table;
}

// The four percentage properties place and size a window by the screen's size.
bool WritePercentage(TWindow& Window, const platform::TDesktop& Desktop, std::string_view Name,
                     std::int32_t Value) {
  // The screen is measured at each write and only the resulting position or size goes to the
  // window, so a later change of the screen's size does not carry over to it.
  const std::int32_t Width = Desktop.ScreenWidth();
  const std::int32_t Height = Desktop.ScreenHeight();
  if (Name == "LEFTASPERCENTAGEOFSCREENWIDTH") {
    Window.SetLeft(Percentage(Width, Value));
  } else if (Name == "TOPASPERCENTAGEOFSCREENHEIGHT") {
    Window.SetTop(Percentage(Height, Value));
  } else if (Name == "WIDTHASPERCENTAGEOFSCREENWIDTH") {
    Window.SetWidth(Percentage(Width, Value));
  } else if (Name == "HEIGHTASPERCENTAGEOFSCREENHEIGHT") {
    Window.SetHeight(Percentage(Height, Value));
  } else {
    // Tells WriteProperty that the name is not one of these four either, so that it reports the
    // error.
    return false;
  }
  return true;
}

// One template for the number and the string tables; the table's row type decides what Value must
// be. True means that a row was found and its setter called, not that the setter changed anything.
template <typename TTable, typename T, typename TValue>
bool Write(const TTable& Table, T& Object, std::string_view Name, const TValue& Value) {
  auto Row = Table.find(Name);
  if (Row == Table.end()) return false;
  Row->second(Object, Value);
  return true;
}

}  // namespace

// The object's class picks the table and the name in capitals picks the row. Failures come back as
// an error value, without an error box, so the caller has to look for it; only the getters
// themselves may throw.
TScriptValue TInterpreter::ReadProperty(TNamedObject* Object, std::string_view Name) {
  // An object variable is not followed when reading.
  const std::string Property = support::UpperCaseAscii(Name);
  // Stays empty for a null object, for a class without readable properties and for an unknown
  // name. All three become the same error value at the end.
  std::optional<TScriptValue> Value;
  if (auto* Graphic = dynamic_cast<TScriptGraphic*>(Object)) {
    Value = Read(GraphicReaders(), Graphic->Sprite(), Property);
  } else if (auto* Window = dynamic_cast<TScriptWindow*>(Object)) {
    Value = Read(WindowReaders(), Window->Window(), Property);
  } else if (auto* List = dynamic_cast<TScrollToList*>(Object)) {
    Value = Read(ScrollListReaders(), *List, Property);
  } else if (auto* Application = dynamic_cast<TScriptApplication*>(Object)) {
    Value = Read(ApplicationReaders(), *Application, Property);
  }
  return Value ? *Value : TScriptValue::MakeError();
}

// Picks the writers by the object's class and then by the kind of the value. Each failure shows
// one error box and returns false, so the caller need not report it again.
bool TInterpreter::WriteProperty(TScriptProcedure& Procedure, TNamedObject* Object,
                                 std::string_view Name, int LineNumber, const TScriptValue& Value) {
  // Followed one step only. If the variable refers to nothing, or to another object variable, no
  // cast below matches and the write fails with the error box.
  if (auto* Reference = dynamic_cast<TObjectVariable*>(Object)) Object = Reference->FObject;
  const std::string Property = support::UpperCaseAscii(Name);
  bool Written = false;
  if (auto* Window = dynamic_cast<TScriptWindow*>(Object)) {
    // The kind is tested first, so a string never reaches a window's setters. The percentage names
    // are tried only when the table has no such row.
    Written = Value.IsNumber() &&
              (Write(WindowWriters(), Window->Window(), Property, Value.Number) ||
               WritePercentage(Window->Window(), FPlatform.Desktop(), Property, Value.Number));
  } else if (auto* Graphic = dynamic_cast<TScriptGraphic*>(Object)) {
    Written =
        Value.IsNumber() && Write(GraphicWriters(), Graphic->Sprite(), Property, Value.Number);
  } else if (auto* Application = dynamic_cast<TScriptApplication*>(Object)) {
    // Has to come before the general string case, whose table does not know this name and would
    // refuse it.
    if (Value.IsString() && Property == "UNIQUENUMBER") {
      // A text such as "12-34" is refused and the old number kept. The return right after the
      // message keeps the general error box below from following it.
      if (Value.Text.find('-') != std::string::npos) {
        ShowScriptError(Procedure,
                        "An application's unique number may not contain the \"-\" character. - "
                        "line ",
                        LineNumber);
        return false;
      }
      Application->FUniqueNumber = Value.Text;
      Written = true;
    } else if (Value.IsString()) {
      Written = Write(ApplicationTextWriters(), *Application, Property, Value.Text);
    } else if (Value.IsNumber()) {
      // A value that is neither string nor number matches none of these cases and leaves Written
      // false.
      Written = Write(ApplicationNumberWriters(), *Application, Property, Value.Number);
    }
  }
  // Scroll lists have no branch above, so CURRENT and CURRENTNO are read-only and a write to them
  // ends here. So do a null object, an unknown name and a value of the wrong kind.
  if (!Written) {
    ShowScriptError(Procedure, "Unknown or read-only property, or wrong property type - line ",
                    LineNumber);
  }
  return Written;
}

}  // namespace launcher::interpreter
