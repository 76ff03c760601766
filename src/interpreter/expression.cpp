// The two evaluators: one operand, and the condition of an IF line.

#include <charconv>

#include "interpreter/condition_walk.h"
#include "interpreter/interpreter.h"
#include "interpreter/quoted_string.h"
#include "interpreter/script_errors.h"
#include "interpreter/variables.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

bool IsDigits(std::string_view Text) {
  for (char Ch : Text) {
    if (Ch < '0' || Ch > '9') return false;
  }
  return true;
}

// Text of an optional minus and digits only, as a 32-bit number. The empty text, a lone minus
// and numbers beyond 32 bits pass the digit test but are no number: a run-time failure.
std::int32_t ConvertNumber(std::string_view Text) {
  std::int32_t Value = 0;
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size()) {
    throw EScriptRuntimeError("\"" + std::string(Text) + "\" is not a valid integer value");
  }
  return Value;
}

bool Compare(std::string_view Operator, int Order) {
  if (Operator == "=") return Order == 0;
  if (Operator == "<>") return Order != 0;
  if (Operator == "<") return Order < 0;
  if (Operator == ">") return Order > 0;
  if (Operator == "<=") return Order <= 0;
  return Order >= 0;  // ">="
}

}  // namespace

TScriptValue TInterpreter::EvaluateOperand(std::string_view Text) {
  std::size_t DigitsFrom = (!Text.empty() && Text[0] == '-') ? 1 : 0;
  if (IsDigits(Text.substr(DigitsFrom))) return TScriptValue::MakeNumber(ConvertNumber(Text));

  if (IsQuoted(Text)) return TScriptValue::MakeString(Unquote(Text));

  if (std::size_t Dot = Text.find('.'); Dot != std::string_view::npos) {
    std::string_view ObjectName = Text.substr(0, Dot);
    TNamedObject* Object = FindObject(ObjectName);
    if (Object == nullptr) {
      throw EScriptRuntimeError("Object \"" + std::string(ObjectName) + "\" does not exist");
    }
    return ReadProperty(Object, Text.substr(Dot + 1));
  }

  TNamedObject* Object = FindObject(Text);
  if (Object == nullptr) return TScriptValue::MakeError();
  if (auto* Numeric = dynamic_cast<TNumericVariable*>(Object)) {
    return TScriptValue::MakeNumber(Numeric->FValue);
  }
  if (auto* String = dynamic_cast<TStringVariable*>(Object)) {
    return TScriptValue::MakeString(String->Value());
  }
  if (auto* Reference = dynamic_cast<TObjectVariable*>(Object)) {
    return TScriptValue::MakeObject(Reference->FObject);
  }
  return TScriptValue::MakeObject(Object);
}

std::pair<bool, std::string> TInterpreter::EvaluateCondition(std::string_view Condition) {
  std::string Error;
  bool Result = true;
  TConnector Connector = TConnector::And;

  // An operand with a "." that does not begin with a quote is a property of a named object.
  auto Evaluate = [this](std::string_view Operand, std::string& Failure) {
    if (!Operand.empty() && Operand.front() != '"') {
      if (std::size_t Dot = Operand.find('.'); Dot != std::string_view::npos) {
        TNamedObject* Object = FindObject(Operand.substr(0, Dot));
        if (Object == nullptr) {
          Failure = "Unknown object";
          return TScriptValue::MakeError();
        }
        TScriptValue Value = ReadProperty(Object, Operand.substr(Dot + 1));
        if (Value.IsError()) Failure = "Expression not understood";
        return Value;
      }
    }
    TScriptValue Value = EvaluateOperand(Operand);
    if (Value.IsError()) Failure = "Expression not understood";
    return Value;
  };

  // Each comparison is evaluated before the walk reads on: an operand that fails stops the
  // condition before a faulty connector after it is looked at.
  TConditionWalk Walk(Condition);
  while (std::optional<TConditionComparison> Comparison = Walk.Next()) {
    std::string Failure;
    TScriptValue LeftValue = Evaluate(Comparison->Left, Failure);
    if (!Failure.empty()) return {false, Failure};
    TScriptValue RightValue = Evaluate(Comparison->Right, Failure);
    if (!Failure.empty()) return {false, Failure};

    const std::string_view Operator = Comparison->Operator;
    if (LeftValue.Kind != RightValue.Kind) return {false, "Comparison not valid"};
    bool Value = false;
    if (LeftValue.IsObject()) {
      if (Operator == "=") {
        Value = LeftValue.Object == RightValue.Object;
      } else if (Operator == "<>") {
        Value = LeftValue.Object != RightValue.Object;
      } else {
        Error = "Comparison not valid";
      }
    } else if (LeftValue.IsNumber()) {
      int Order = LeftValue.Number < RightValue.Number
                      ? -1
                      : (LeftValue.Number > RightValue.Number ? 1 : 0);
      Value = Compare(Operator, Order);
    } else {
      // std::string compares its chars as unsigned bytes, a proper prefix being the smaller.
      Value = Compare(Operator, LeftValue.Text.compare(RightValue.Text));
    }

    if (Connector == TConnector::And) {
      Result = Result && Value;
    } else if (Connector == TConnector::Or) {
      Result = Result || Value;
    } else {
      Result = Result != Value;
    }

    if (Comparison->Then == TConnector::Unknown) {
      return {false, "Operator not understood - \"" +
                         support::UpperCaseAscii(Comparison->ConnectorText) + "\""};
    }
    Connector = Comparison->Then;
  }
  return {Result, Error};
}

}  // namespace launcher::interpreter
