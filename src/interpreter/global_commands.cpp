// The commands that take no object.

#include <map>

#include "interpreter/command_call.h"
#include "interpreter/storage.h"
#include "interpreter/variables.h"

namespace launcher::interpreter {

namespace {

using platform::TMessageButtons;
using platform::TMessageKind;

void EndIf(TCommandCall& Call) { Call.Handled = true; }

void SetTitle(TCommandCall& Call) {
  if (!Call.HasCount(1)) return;
  if (auto Text = Call.String(0)) {
    Call.Interpreter.Platform().Application().SetTitle(*Text);
    Call.Handled = true;
  }
}

// MESSAGE, ERROR and WARNING: one OK button, waiting for the user.
void ShowBox(TCommandCall& Call, TMessageKind Kind) {
  if (!Call.HasCount(1)) return;
  auto Text = Call.String(0);
  if (!Text) return;
  auto& Platform = Call.Interpreter.Platform();
  std::string Caption = Kind == TMessageKind::Error     ? "Error"
                        : Kind == TMessageKind::Warning ? "Warning"
                                                        : Platform.Application().Title();
  Platform.MessageBoxes().Show(Kind, Caption, *Text, TMessageButtons::OK);
  Call.Handled = true;
}

void Message(TCommandCall& Call) { ShowBox(Call, TMessageKind::Plain); }
void Error(TCommandCall& Call) { ShowBox(Call, TMessageKind::Error); }
void Warning(TCommandCall& Call) { ShowBox(Call, TMessageKind::Warning); }

void SaveToIni(TCommandCall& Call) {
  if (!Call.HasCount(2)) return;
  Call.Handled = true;  // from here on, faults are silent
  TScriptValue Key = Call.Value(0);
  TScriptValue Value = Call.Value(1);
  if (!Key.IsString() || !(Value.IsNumber() || Value.IsString())) return;
  WriteStorageValue(Call.Interpreter.Platform().Profile(), Key.Text,
                    Value.IsNumber() ? std::to_string(Value.Number) : Value.Text);
}

void LoadFromIni(TCommandCall& Call) {
  if (!Call.HasCount(2)) return;
  TNamedObject* Variable = Call.Interpreter.FindObject(Call.Parameters[1]);
  auto* Numeric = dynamic_cast<TNumericVariable*>(Variable);
  auto* Text = dynamic_cast<TStringVariable*>(Variable);
  if (Numeric == nullptr && Text == nullptr) {
    Call.ParameterError = true;
    return;
  }
  Call.Handled = true;  // from here on, faults are silent
  TScriptValue Key = Call.Value(0);
  if (!Key.IsString()) return;
  auto& Profile = Call.Interpreter.Platform().Profile();
  if (Numeric != nullptr) {
    if (auto Number = ReadStorageNumber(Profile, Key.Text)) Numeric->FValue = *Number;
  } else if (auto Stored = ReadStorageValue(Profile, Key.Text)) {
    Text->FValue = *Stored;
  }
}

void CloseLauncher(TCommandCall& Call) {
  Call.Interpreter.RunLauncherClose(Call.Procedure, Call.LineNumber);
  Call.Interpreter.RequestClose();
  Call.Handled = true;
}

using TCommand = void (*)(TCommandCall&);

const std::map<std::string, TCommand, std::less<>>& Commands() {
  static const std::map<std::string, TCommand, std::less<>> Table = {
      {"ENDIF", EndIf},
      {"SETTITLE", SetTitle},
      {"MESSAGE", Message},
      {"ERROR", Error},
      {"WARNING", Warning},
      {"SAVETOINI", SaveToIni},
      {"LOADFROMINI", LoadFromIni},
      {"CLOSELAUNCHER", CloseLauncher},
  };
  return Table;
}

}  // namespace

bool RunGlobalCommand(TCommandCall& Call) {
  auto It = Commands().find(Call.Name);
  if (It == Commands().end()) return false;
  It->second(Call);
  return true;
}

}  // namespace launcher::interpreter
