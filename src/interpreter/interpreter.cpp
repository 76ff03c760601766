#include "interpreter/interpreter.h"

#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
#include "interpreter/variables.h"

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

// Holds a flag up for as long as one run of a procedure lasts, however it ends.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;
  ~TFlagGuard() { FFlag = false; }

 private:
  bool& FFlag;
};

}  // namespace

TInterpreter::TInterpreter(platform::TPlatform& Platform) : FPlatform(Platform) {}

TInterpreter::~TInterpreter() { DisposeAll(); }

void TInterpreter::LoadScript(const std::string& FileName) {
  DisposeAll();
  FLines = SplitScriptLines(FPlatform.Files().ReadFile(FileName));
  FScriptFileName = FileName;
  SplitProcedures();
}

void TInterpreter::SplitProcedures() {
  const int LineCount = static_cast<int>(FLines.size());
  TScriptProcedure* Open = nullptr;
  for (int I = 0; I < LineCount; ++I) {
    std::string Copy = TrimSpaces(FLines[static_cast<std::size_t>(I)]);
    if (std::size_t Comment = Copy.find("//"); Comment != std::string::npos) {
      Copy.resize(Comment);
    }
    if (Copy.size() >= 2 && Copy.front() == '[' && Copy.back() == ']') {
      if (Open != nullptr) Open->FLineCount = I - Open->FFirstLine;
      auto Procedure =
          std::make_shared<TScriptProcedure>(*this, Copy.substr(1, Copy.size() - 2), I + 1);
      Open = Procedure.get();
      AddNamedObject(Open->FName, std::move(Procedure));
    }
  }
  if (Open != nullptr) Open->FLineCount = LineCount - Open->FFirstLine;
}

void TInterpreter::AddNamedObject(std::string_view Name, std::shared_ptr<TNamedObject> Object) {
  std::shared_ptr<TNamedObject> Replaced;
  FNames.Add(Name, std::move(Object), &Replaced);
  if (Replaced) FDisplaced.push_back(std::move(Replaced));
}

TScriptProcedure* TInterpreter::FindProcedure(std::string_view Name) const {
  return dynamic_cast<TScriptProcedure*>(FNames.Find(Name));
}

void TInterpreter::DisposeObject(std::shared_ptr<TNamedObject> Object) {
  // The object has left the table before it goes, so that nothing it does while it is
  // disposed of finds it by name. Everything the table holds so far is freed at once.
  Object.reset();
}

void TInterpreter::DisposeAll() {
  // Windows come first once the script can create them; until then the table holds none.
  while (!FNames.Empty()) DisposeObject(FNames.RemoveFirst());
  FDisplaced.clear();
}

bool TInterpreter::RunProcedure(TScriptProcedure* Procedure, bool Outermost) {
  bool Result = true;
  if (Procedure != nullptr) {
    if (FRunDepth >= MaxRunDepth) {
      throw EScriptRuntimeError("Procedure runs nested more than " + std::to_string(MaxRunDepth) +
                                " deep: \"" + Procedure->FName + "\" was not run");
    }
    TRunDepthGuard Depth(FRunDepth);
    // A procedure stays alive while it runs, even when a nested loop disposes of the table.
    std::shared_ptr<TNamedObject> KeepAlive = Procedure->shared_from_this();
    FPlatform.Trace().ProcedureRun(Procedure->FName, Outermost);
    int Line = 0;
    while (Line >= 0 && Line < Procedure->FLineCount && !FPlatform.Application().Terminated() &&
           !FCloseRequested) {
      Line = ExecuteLine(*Procedure, Line);
    }
    Result = Line >= 0;
  }
  if (FCloseRequested && Outermost) {
    FCloseRequested = false;
    if (OnClose) OnClose();
  }
  return Result;
}

bool TInterpreter::CallProcedure(TScriptProcedure& Caller, int LineNumber,
                                 TScriptProcedure& Callee) {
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
  if (Close == nullptr || FRunningLauncherClose) return;
  TFlagGuard Running(FRunningLauncherClose);
  CallProcedure(Caller, LineNumber, *Close);
}

void TInterpreter::ShowScriptError(const TScriptProcedure& Procedure, const std::string& Message,
                                   int LineNumber) {
  std::string Text =
      Message + std::to_string(LineNumber) + " of procedure \"" + Procedure.FName + "\".";
  FPlatform.MessageBoxes().Show(platform::TMessageKind::Error, "Error", Text,
                                platform::TMessageButtons::OK);
}

}  // namespace launcher::interpreter
