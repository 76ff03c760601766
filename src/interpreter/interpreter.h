#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/hotspot_index.h"
#include "interpreter/named_object_table.h"
#include "interpreter/pictures_ahead.h"
#include "interpreter/script_procedure.h"
#include "interpreter/script_value.h"
#include "platform/platform.h"
#include "sprites/window.h"

namespace launcher::support {
class TMutex;
}

namespace launcher::interpreter {

struct TCommandCall;

// The name of the identity mutex of a launcher identity; "QUORVANTELIXID" alone means none.
std::string LauncherMutexName(std::string_view Id);

// Holds a loaded script and everything it has created, and runs its procedures.
class TInterpreter final : public sprites::TWindowOwner {
 public:
  // Deepest nesting of procedure runs; a script that calls itself without end stops here with
  // an error box instead of exhausting the stack.
  static constexpr int MaxRunDepth = 1000;
  // Most statements one run may execute, from an outermost procedure's start to its end with
  // everything it calls. The language has no loops, but procedures that each call the next
  // twice run for ever in effect (40 of them make a million million calls): such a run stops
  // here with an error box, and the menu goes on. A real event runs a few hundred; a script
  // runs each of its at most a million lines once without calls.
  static constexpr std::int64_t MaxRunStatements = 2000000;

  explicit TInterpreter(platform::TPlatform& Platform);
  TInterpreter(const TInterpreter&) = delete;
  TInterpreter& operator=(const TInterpreter&) = delete;
  ~TInterpreter() override;

  // Disposes of the old script's objects, reads the file into lines and cuts them into
  // procedures. A file that cannot be read raises platform::EFileError.
  void LoadScript(const std::string& FileName);

  // The object under Name, or null.
  TNamedObject* FindObject(std::string_view Name) const { return FNames.Find(Name); }
  void AddNamedObject(std::string_view Name, std::shared_ptr<TNamedObject> Object);
  TScriptProcedure* FindProcedure(std::string_view Name) const;
  // Removes every entry: windows first, then everything else.
  void DisposeAll();
  // Runs the procedure under Name, when there is one; true when it ran.
  bool RunNamedProcedure(const std::string& Name, bool Outermost) override;
  // The first hotspot, in name order, of Sprite and exactly Colour.
  const std::string* FindHotSpot(const sprites::TSprite& Sprite,
                                 pictures::TColour Colour) const override;
  // Gives a hotspot its colour and graphic, which the hotspot lookup answers for from now on.
  void AimHotSpot(THotSpot& HotSpot, std::int32_t Colour, sprites::TSprite& Sprite) {
    FHotSpots.Aim(HotSpot, Colour, Sprite);
  }
  const TNamedObjectTable& Names() const { return FNames; }
  // Every script window alive, also those whose name another object took over.
  const std::vector<sprites::TWindow*>& Windows() const { return FWindows; }

  // Runs a procedure (none does nothing). False when a statement failed with a script error.
  // After an outermost run during which a close was requested, calls OnClose.
  bool RunProcedure(TScriptProcedure* Procedure, bool Outermost);

  // The close handler; the main form sets it to its own close.
  std::function<void()> OnClose;
  void RequestClose() { FCloseRequested = true; }
  bool CloseRequested() const override { return FCloseRequested; }

  const std::string& ScriptFileName() const { return FScriptFileName; }
  platform::TPlatform& Platform() { return FPlatform; }
  // Pictures of the script decoded while the start sequence waits; the loads take them.
  TPicturesAhead& PicturesAhead() { return FPicturesAhead; }

  // Statements (statement.cpp).
  int ExecuteLine(TScriptProcedure& Procedure, int Index);
  std::string GetProcedureLine(const TScriptProcedure& Procedure, int Index) const;

  // Values and conditions (expression.cpp).
  TScriptValue EvaluateOperand(std::string_view Text);
  // The condition's truth and an error text; a false result with an error text is a script
  // error, a true result ignores the error text.
  std::pair<bool, std::string> EvaluateCondition(std::string_view Text);

  // Commands and methods (dispatcher.cpp). False means an error box has been shown.
  bool ExecuteCommand(TScriptProcedure& Procedure, TNamedObject* Target, std::string_view Name,
                      std::string_view Parameters, int LineNumber, bool Outermost);

  // Properties (properties.cpp).
  TScriptValue ReadProperty(TNamedObject* Object, std::string_view Name);
  bool WriteProperty(TScriptProcedure& Procedure, TNamedObject* Object, std::string_view Name,
                     int LineNumber, const TScriptValue& Value);

  // Shows a script error: Message, the line number and the procedure's name, in an error box.
  void ShowScriptError(const TScriptProcedure& Procedure, const std::string& Message,
                       int LineNumber);
  // Runs Callee from a statement of Caller at LineNumber, within the nesting limit.
  bool CallProcedure(TScriptProcedure& Caller, int LineNumber, TScriptProcedure& Callee);
  // Runs the script's "Launcher_Close" procedure, if it has one, before the launcher closes.
  // A close asked for by Launcher_Close itself does not run it again.
  void RunLauncherClose(TScriptProcedure& Caller, int LineNumber);

  // Takes the launcher identity Id (launcher_identity.cpp): owns its mutex, or, when another
  // launcher owns it, runs Launcher_Close and asks for the close. An empty identity is none.
  void ApplyLauncherId(const std::string& Id);
  // The identity mutex while this launcher owns one.
  const support::TMutex* IdentityMutex() const { return FMutex.get(); }

 private:
  void SplitProcedures();
  // Disposes of an object that has left the table, as its class requires.
  void DisposeObject(std::shared_ptr<TNamedObject> Object);
  // The statement forms, each in a frame of its own so that the frames of nested procedure
  // calls stay small.
  int ExecuteConditional(TScriptProcedure& Procedure, int Index, const std::string& Line);
  int ExecuteStatement(TScriptProcedure& Procedure, const std::string& Line, int LineNumber);
  int CreateVariable(TScriptProcedure& Procedure, const std::string& Name,
                     std::string_view ValueText, int LineNumber);
  int AssignProperty(TScriptProcedure& Procedure, TNamedObject* Object, std::string_view Property,
                     std::string_view ValueText, int LineNumber);
  int AssignVariable(TScriptProcedure& Procedure, TNamedObject* Variable, std::string_view Name,
                     std::string_view ValueText, int LineNumber);

  platform::TPlatform& FPlatform;
  bool FCloseRequested = false;
  std::string FScriptFileName;
  TPicturesAhead FPicturesAhead;
  std::vector<std::string> FLines;
  TNamedObjectTable FNames;
  // Objects whose name a later object took over: they stay valid for whatever still refers to
  // them until everything is disposed of.
  std::vector<std::shared_ptr<TNamedObject>> FDisplaced;
  // The windows among the objects, in the order they were made, so that what concerns every
  // window costs what the windows cost.
  std::vector<sprites::TWindow*> FWindows;
  // The hotspots the table holds, by graphic and colour, so that the hotspot under the pointer
  // costs what the hotspots cost.
  THotSpotIndex FHotSpots;
  int FRunDepth = 0;
  std::int64_t FRunStatements = 0;  // executed since the run at depth 0 began
  bool FRunningLauncherClose = false;
  std::unique_ptr<support::TMutex> FMutex;
};

}  // namespace launcher::interpreter
