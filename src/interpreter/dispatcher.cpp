// The one dispatcher of commands and methods: parameter splitting, error flags, messages.

#include "interpreter/command_call.h"
#include "interpreter/variables.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

std::vector<std::string> SplitParameters(std::string_view Text) {
  std::vector<std::string> Parameters;
  std::string Current;
  bool InQuote = false;
  for (char Ch : Text) {
    // The quotes stay in the parameter, since EvaluateOperand tells a string by them.
    if (Ch == '"') InQuote = !InQuote;
    if (Ch == ',' && !InQuote) {
      Parameters.push_back(std::move(Current));
      // A moved-from string has no guaranteed content, so it is emptied before the next parameter.
      Current.clear();
    } else {
      Current += Ch;
    }
  }
  // So "1,2," splits in two, and "1,,2" in three with an empty one in the middle.
  if (!Current.empty()) Parameters.push_back(std::move(Current));
  return Parameters;
}

bool TCommandCall::HasCount(int Wanted) {
  if (Count() == Wanted) return true;
  CountError = true;
  return false;
}

std::optional<std::int32_t> TCommandCall::Number(int Index) {
  TScriptValue Evaluated = Value(Index);
  if (!Evaluated.IsNumber()) {
    ParameterError = true;
    return std::nullopt;
  }
  return Evaluated.Number;
}

TScriptValue TCommandCall::Value(int Index) {
  // Index is not checked here, so callers test the count first. A name that is not found comes
  // back as an error value without a flag; a run-time failure is thrown on past the call.
  return Interpreter.EvaluateOperand(Parameters[static_cast<std::size_t>(Index)]);
}

std::optional<std::string> TCommandCall::String(int Index) {
  TScriptValue Evaluated = Value(Index);
  if (!Evaluated.IsString()) {
    ParameterError = true;
    return std::nullopt;
  }
  return std::move(Evaluated.Text);
}

bool TInterpreter::ExecuteCommand(TScriptProcedure& Procedure, TNamedObject* Target,
                                  std::string_view Name, std::string_view Parameters,
                                  int LineNumber, bool Outermost) {
  // This ends the call with its own message before the parameters are split; object variables pass
  // and are followed below.
  if (dynamic_cast<TStringVariable*>(Target) != nullptr ||
      dynamic_cast<TNumericVariable*>(Target) != nullptr) {
    ShowScriptError(Procedure, "Attempt to call methods of simple variable in line ", LineNumber);
    return false;
  }
  TCommandCall Call{
      *this,      Procedure, Target, support::UpperCaseAscii(Name), SplitParameters(Parameters),
      LineNumber, Outermost};
  if (auto* Reference = dynamic_cast<TObjectVariable*>(Call.Target)) {
    Call.Target = Reference->FObject;
  }

  if (Call.Target == nullptr) {
    RunGlobalCommand(Call);
  } else {
    RunObjectMethod(Call);
  }

  // The flags matter only while the call is unhandled, and a parameter error wins over a count
  // error. With neither set, as for an unknown name, the call is reported as not supported.
  if (!Call.Handled) {
    if (Call.ParameterError) {
      ShowScriptError(Procedure, "Error in parameters in line ", LineNumber);
    } else if (Call.CountError) {
      ShowScriptError(Procedure, "Incorrect number of parameters in line ", LineNumber);
    } else {
      ShowScriptError(Procedure, "Specified method or procedure not supported in line ",
                      LineNumber);
    }
  }
  return Call.Handled;
}

}  // namespace launcher::interpreter
