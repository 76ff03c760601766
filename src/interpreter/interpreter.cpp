#include "interpreter/interpreter.h"

#include "interpreter/script_reading.h"

#include "interpreter/hotspot.h"
#include "interpreter/scoped_flag.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
#include "interpreter/script_window.h"
#include "interpreter/variables.h"
#include "support/mutex.h"

namespace launcher::interpreter {

namespace {

// Keeps the count of nested procedure runs for as long as one run lasts.
class TRunDepthGuard {
 public:
  explicit TRunDepthGuard(int& Depth) : FDepth(Depth) { ++FDepth; }
  TRunDepthGuard(const TRunDepthGuard&) = delete;
  TRunDepthGuard& operator=(const TRunDepthGuard&) = delete;
  ~TRunDepthGuard() { --FDepth; }

 private:
  int& FDepth;
};

}  // namespace

TInterpreter::TInterpreter(platform::TPlatform& Platform) : FPlatform(Platform) {}

TInterpreter::~TInterpreter() {
  // The identity goes first, then the objects.
  FMutex.reset();
  DisposeAll();
}

void TInterpreter::LoadScript(const std::string& FileName) {
  // Procedures live in the same table as other objects, so this also removes those of the former
  // script.
  DisposeAll();
  FLines = SplitScriptLines(FPlatform.Files().ReadFile(FileName));
  FScriptFileName = FileName;
  SplitProcedures();
}

// A procedure reaches from the line after its header to the next header. With headers at indexes 0
// and 4 in ten lines, the first starts at 1 with 4 - 1 = 3 lines and the second at 5 with 10 - 5 =
// 5. Lines before the first header belong to none.
void TInterpreter::SplitProcedures() {
  const int LineCount = static_cast<int>(FLines.size());
  TScriptProcedure* Open = nullptr;
  for (int I = 0; I < LineCount; ++I) {
    if (const std::optional<std::string> Name =
            SectionHeaderName(FLines[static_cast<std::size_t>(I)])) {
      if (Open != nullptr) Open->FLineCount = I - Open->FFirstLine;
      auto Procedure = std::make_shared<TScriptProcedure>(*this, *Name, I + 1);
      Open = Procedure.get();
      AddNamedObject(Open->FName, std::move(Procedure));
    }
  }
  if (Open != nullptr) Open->FLineCount = LineCount - Open->FFirstLine;
}

void TInterpreter::AddNamedObject(std::string_view Name, std::shared_ptr<TNamedObject> Object) {
  if (auto* Window = dynamic_cast<TScriptWindow*>(Object.get())) {
    FWindows.push_back(&Window->Window());
  }
  const auto* HotSpot = dynamic_cast<const THotSpot*>(Object.get());
  std::shared_ptr<TNamedObject> Replaced;
  FNames.Add(Name, std::move(Object), &Replaced);
  // A hotspot is found only while the table holds it: one whose name was taken is not.
  if (const auto* Old = dynamic_cast<const THotSpot*>(Replaced.get())) FHotSpots.Unlist(*Old);
  if (HotSpot != nullptr) FHotSpots.List(Name, *HotSpot);
  if (Replaced) FDisplaced.push_back(std::move(Replaced));
}

TScriptProcedure* TInterpreter::FindProcedure(std::string_view Name) const {
  // A name that belongs to another kind of object gives null, just like an unknown one.
  return dynamic_cast<TScriptProcedure*>(FNames.Find(Name));
}

void TInterpreter::DisposeObject(std::shared_ptr<TNamedObject> Object) {
  // The object has left the table before it goes, so that nothing it does while it is
  // disposed of finds it by name.
  if (auto* Window = dynamic_cast<TScriptWindow*>(Object.get())) {
    // A window vanishes now but is freed only after the running event, which may be its own.
    std::erase(FWindows, &Window->Window());
    Window->Window().Release();
    FPlatform.Application().DeferRelease(
        [Released = std::move(Object)]() mutable { Released.reset(); });
    return;
  }
  if (const auto* HotSpot = dynamic_cast<const THotSpot*>(Object.get())) FHotSpots.Unlist(*HotSpot);
  Object.reset();
}

void TInterpreter::DisposeAll() {
  // Windows first, also those whose name another object took over: the graphics, hotspots
  // and lists that refer into them go after.
  FWindows.clear();
  // The names are collected first, since removing entries during the walk would disturb the
  // iteration.
  std::vector<std::string> WindowNames;
  for (const auto& [Name, Object] : FNames) {
    if (dynamic_cast<TScriptWindow*>(Object.get()) != nullptr) WindowNames.push_back(Name);
  }
  for (const std::string& Name : WindowNames) DisposeObject(FNames.Remove(Name));
  std::vector<std::shared_ptr<TNamedObject>> Displaced;
  // Swapped out first, so that anything added to FDisplaced during disposal cannot disturb the
  // loop below.
  Displaced.swap(FDisplaced);
  for (auto& Object : Displaced) {
    if (dynamic_cast<TScriptWindow*>(Object.get()) != nullptr) DisposeObject(std::move(Object));
  }
  while (!FNames.Empty()) DisposeObject(FNames.RemoveFirst());
  Displaced.clear();
  FDisplaced.clear();
}

// True means that the procedure exists, not that its run succeeded.
bool TInterpreter::RunNamedProcedure(const std::string& Name, bool Outermost) {
  if (Name.empty()) return false;
  TScriptProcedure* Procedure = FindProcedure(Name);
  if (Procedure == nullptr) return false;
  RunProcedure(Procedure, Outermost);
  return true;
}

const std::string* TInterpreter::FindHotSpot(const sprites::TSprite& Sprite,
                                             pictures::TColour Colour) const {
  const THotSpot* HotSpot = FHotSpots.Find(Sprite, Colour);
  return HotSpot != nullptr ? &HotSpot->Name() : nullptr;
}

// Line is an index within the procedure; ExecuteLine returns the next one to run, or a negative
// value to end the run as failed. A null Procedure runs nothing and counts as success, but a
// pending close is still carried out.
bool TInterpreter::RunProcedure(TScriptProcedure* Procedure, bool Outermost) {
  bool Result = true;
  if (Procedure != nullptr) {
    if (FRunDepth >= MaxRunDepth) {
      throw EScriptRuntimeError("Procedure runs nested more than " + std::to_string(MaxRunDepth) +
                                " deep: \"" + Procedure->FName + "\" was not run");
    }
    // Only a run at depth 0 restarts the count, so a procedure and everything it calls share one
    // allowance of statements.
    if (FRunDepth == 0) FRunStatements = 0;
    TRunDepthGuard Depth(FRunDepth);
    // A procedure stays alive while it runs, even when a nested loop disposes of the table.
    std::shared_ptr<TNamedObject> KeepAlive = Procedure->shared_from_this();
    FPlatform.Trace().ProcedureRun(Procedure->FName, Outermost);
    int Line = 0;
    while (Line >= 0 && Line < Procedure->FLineCount && !FPlatform.Application().Terminated() &&
           !FCloseRequested) {
      if (++FRunStatements > MaxRunStatements) {
        // Shown once, here: every caller's run ends as its call failed.
        if (FRunStatements == MaxRunStatements + 1) {
          ShowScriptError(*Procedure,
                          "Procedure run stopped after " + std::to_string(MaxRunStatements) +
                              " statements in line ",
                          Line + 1);
        }
        Line = -1;
        break;
      }
      Line = ExecuteLine(*Procedure, Line);
    }
    Result = Line >= 0;
  }
  // Nested runs leave the request pending, which also ends the loops of their callers. The flag is
  // cleared before OnClose, because a procedure started from there would otherwise run no line.
  if (FCloseRequested && Outermost) {
    FCloseRequested = false;
    if (OnClose) OnClose();
  }
  return Result;
}

bool TInterpreter::CallProcedure(TScriptProcedure& Caller, int LineNumber,
                                 TScriptProcedure& Callee) {
  // Tests the same limit as RunProcedure beforehand, so that a call from a script line gets a
  // message with its line number instead of an exception.
  if (FRunDepth >= MaxRunDepth) {
    ShowScriptError(
        Caller,
        "Procedure calls nested more than " + std::to_string(MaxRunDepth) + " deep in line ",
        LineNumber);
    return false;
  }
  return RunProcedure(&Callee, false);
}

void TInterpreter::RunLauncherClose(TScriptProcedure& Caller, int LineNumber) {
  TScriptProcedure* Close = FindProcedure("Launcher_Close");
  // A CLOSELAUNCHER inside Launcher_Close arrives here again; the flag stops it from starting the
  // procedure a second time.
  if (Close == nullptr || FRunningLauncherClose) return;
  TScopedFlag Running(FRunningLauncherClose);
  CallProcedure(Caller, LineNumber, *Close);
}

void TInterpreter::ShowScriptError(const TScriptProcedure& Procedure, const std::string& Message,
                                   int LineNumber) {
  std::string Text =
      Message + std::to_string(LineNumber) + " of procedure \"" + Procedure.FName + "\".";
  // The box names the line within the procedure; the file's own line follows its header.
  FPlatform.Trace().ScriptErrorAt(FScriptFileName, Procedure.FFirstLine + LineNumber);
  FPlatform.MessageBoxes().Show(platform::TMessageKind::Error, "Error", Text,
                                platform::TMessageButtons::OK);
}

}  // namespace launcher::interpreter
