// The statement executor: runs one line of a procedure and says which line comes next.

#include "interpreter/condition_walk.h"
#include "interpreter/interpreter.h"
#include "interpreter/quoted_string.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_reading.h"
#include "interpreter/script_text.h"
#include "interpreter/statement_split.h"
#include "interpreter/variables.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

// The variable's class alone decides which kind it accepts. A procedure or other named object
// matches none and gives false, so assigning to its name ends in AssignVariable's type error.
bool SameKind(const TNamedObject* Variable, const TScriptValue& Value) {
  if (dynamic_cast<const TNumericVariable*>(Variable) != nullptr) return Value.IsNumber();
  if (dynamic_cast<const TStringVariable*>(Variable) != nullptr) return Value.IsString();
  if (dynamic_cast<const TObjectVariable*>(Variable) != nullptr) return Value.IsObject();
  return false;
}

// Copies the field of Value that fits the variable's class without looking at Value.Kind, so
// SameKind must have agreed first; otherwise a numeric variable would take Number from a string
// value.
void Assign(TNamedObject* Variable, const TScriptValue& Value) {
  if (auto* Numeric = dynamic_cast<TNumericVariable*>(Variable)) {
    Numeric->FValue = Value.Number;
  } else if (auto* Text = dynamic_cast<TStringVariable*>(Variable)) {
    Text->SetValue(Value.Text);
  } else if (auto* Reference = dynamic_cast<TObjectVariable*>(Variable)) {
    Reference->FObject = Value.Object;
  }
}

std::shared_ptr<TNamedObject> NewVariable(const std::string& Name, const TScriptValue& Value) {
  switch (Value.Kind) {
    case TScriptValue::TKind::Number:
      return std::make_shared<TNumericVariable>(Name, Value.Number);
    case TScriptValue::TKind::String:
      return std::make_shared<TStringVariable>(Name, Value.Text);
    case TScriptValue::TKind::Object:
      return std::make_shared<TObjectVariable>(Value.Object);
    case TScriptValue::TKind::Error:
      break;
  }
  return nullptr;
}

}  // namespace

std::string TInterpreter::GetProcedureLine(const TScriptProcedure& Procedure, int Index) const {
  // Index counts from the procedure's first line: with FFirstLine 10 and FLineCount 3, index 2
  // reads FLines[12] and index 3 throws.
  if (Index < 0 || Index >= Procedure.FLineCount) {
    throw EInternalInterpretterError("Specified index extends outside of procedure's boundaries.");
  }
  return FLines[static_cast<std::size_t>(Procedure.FFirstLine + Index)];
}

int TInterpreter::ExecuteLine(TScriptProcedure& P, int Index) {
  // Normalise: cut the comment, trim spaces, upper-case outside quotes.
  const std::string L = NormaliseStatement(GetProcedureLine(P, Index));
  const int N = Index + 1;

  if (HasUnpairedQuote(L)) {
    ShowScriptError(P, "Unterminated quote in line ", N);
    return -1;
  }
  if (L.empty()) return N;
  if (L.starts_with("IF ")) return ExecuteConditional(P, Index, L);
  return ExecuteStatement(P, L, N);
}

int TInterpreter::ExecuteConditional(TScriptProcedure& P, int Index, const std::string& L) {
  const int N = Index + 1;
  const std::string_view Condition = IfCondition(L);
  // Only an IF or ENDIF in the first column of a line counts for the matching, which is made
  // once for the whole procedure.
  if (P.FBlockEnds.empty()) {
    P.FBlockEnds = BlockEnds(std::span(FLines).subspan(static_cast<std::size_t>(P.FFirstLine),
                                                       static_cast<std::size_t>(P.FLineCount)));
  }
  const int Match = P.FBlockEnds[static_cast<std::size_t>(Index)];
  if (Match < 0) {
    ShowScriptError(P, "Invalid IF...ENDIF structure starting at line ", N);
    return -1;
  }
  auto [Holds, Error] = EvaluateCondition(Condition);
  if (Holds) return N;
  if (Error.empty()) return Match + 1;
  ShowScriptError(P, Error + " - line ", N);
  return -1;
}

int TInterpreter::ExecuteStatement(TScriptProcedure& P, const std::string& L, int N) {
  const TStatementParts Parts = SplitStatement(L);
  TNamedObject* Object = FindObject(Parts.Name);

  if (Object == nullptr && Parts.Equals == 0) {
    const TFirstSpaceSplit Call = SplitAtFirstSpace(L);
    return ExecuteCommand(P, nullptr, Call.Head, Call.Rest, N, false) ? N : -1;
  }
  if (Object == nullptr) {
    if (Parts.PropertyForm) {
      ShowScriptError(P, "Invalid variable name in line ", N);
      return -1;
    }
    return CreateVariable(P, std::string(Parts.Name), Parts.Value, N);
  }

  if (Parts.PropertyForm) {
    // Neither the property name nor the value is trimmed: OBJ.LEFT = 10 names no property.
    return AssignProperty(P, Object, Parts.Property, Parts.Value, N);
  }
  if (Parts.Equals > 0) return AssignVariable(P, Object, Parts.Name, Parts.Value, N);
  if (auto* Procedure = dynamic_cast<TScriptProcedure*>(Object)) {
    return CallProcedure(P, N, *Procedure) ? N : -1;
  }
  if (Parts.Dot > 0) {
    const TFirstSpaceSplit Call = SplitAtFirstSpace(Parts.AfterDot);
    return ExecuteCommand(P, Object, Call.Head, Call.Rest, N, false) ? N : -1;
  }
  ShowScriptError(P, "Procedure name or method call expected - line ", N);
  return -1;
}

int TInterpreter::CreateVariable(TScriptProcedure& P, const std::string& Name,
                                 std::string_view ValueText, int N) {
  TScriptValue Value = EvaluateOperand(TrimSpaces(ValueText));
  if (Value.IsError()) {
    ShowScriptError(P, "Expression not understood - line ", N);
    return -1;
  }
  AddNamedObject(Name, NewVariable(Name, Value));
  // Only creating the string variable LAUNCHERID applies the identity; later assignments
  // change the variable alone.
  if (Value.IsString() && support::UpperCaseAscii(Name) == "LAUNCHERID")
    ApplyLauncherId(Value.Text);
  return N;
}

int TInterpreter::AssignProperty(TScriptProcedure& P, TNamedObject* Object,
                                 std::string_view Property, std::string_view ValueText, int N) {
  TScriptValue Value = EvaluateOperand(ValueText);
  if (Value.IsError()) {
    ShowScriptError(P, "Expression not understood - line ", N);
    return -1;
  }
  return WriteProperty(P, Object, Property, N, Value) ? N : -1;
}

int TInterpreter::AssignVariable(TScriptProcedure& P, TNamedObject* Variable, std::string_view Name,
                                 std::string_view ValueText, int N) {
  TScriptValue Value = EvaluateOperand(TrimSpaces(ValueText));
  if (Value.IsError()) {
    ShowScriptError(P, "Expression not understood - line ", N);
    return -1;
  }
  if (!SameKind(Variable, Value)) {
    ShowScriptError(
        P, "Variable (\"" + std::string(Name) + "\") previously set to a different type - line ",
        N);
    return -1;
  }
  Assign(Variable, Value);
  return N;
}

}  // namespace launcher::interpreter
