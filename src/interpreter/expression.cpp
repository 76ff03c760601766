// The two evaluators: one operand, and the condition of an IF line.

#include <charconv>

#include "interpreter/interpreter.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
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

// The characters between the outer quotes; a pair of quotes inside stands for one.
std::string UnquoteString(std::string_view Text) {
  std::string Result;
  if (Text.size() < 2) return Result;
  std::string_view Inner = Text.substr(1, Text.size() - 2);
  for (std::size_t I = 0; I < Inner.size(); ++I) {
    Result += Inner[I];
    if (Inner[I] == '"' && I + 1 < Inner.size() && Inner[I + 1] == '"') ++I;
  }
  return Result;
}

bool IsComparisonChar(char Ch) { return Ch == '<' || Ch == '=' || Ch == '>'; }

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

  if (Text.front() == '"' && Text.back() == '"') {
    return TScriptValue::MakeString(UnquoteString(Text));
  }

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
  // Positions below follow the scan of the language: the last character of the text is never
  // looked at as the start of a comparison or of a connector.
  const std::string Text = TrimSpaces(Condition);
  const std::size_t Length = Text.size();
  std::string Error;
  bool Result = true;
  std::string Connector = "AND";
  std::string Left;
  bool InQuote = false;
  std::size_t I = 0;  // 0-based: the character at position I + 1

  // An operand with a "." that does not begin with a quote is a property of a named object.
  auto Evaluate = [this](const std::string& Operand, std::string& Failure) {
    if (!Operand.empty() && Operand.front() != '"') {
      if (std::size_t Dot = Operand.find('.'); Dot != std::string::npos) {
        TNamedObject* Object = FindObject(std::string_view(Operand).substr(0, Dot));
        if (Object == nullptr) {
          Failure = "Unknown object";
          return TScriptValue::MakeError();
        }
        TScriptValue Value = ReadProperty(Object, std::string_view(Operand).substr(Dot + 1));
        if (Value.IsError()) Failure = "Expression not understood";
        return Value;
      }
    }
    TScriptValue Value = EvaluateOperand(Operand);
    if (Value.IsError()) Failure = "Expression not understood";
    return Value;
  };

  while (I + 1 < Length) {
    const char Ch = Text[I];
    if (Ch == '"') {
      InQuote = !InQuote;
      Left += Ch;
      ++I;
      continue;
    }
    if (InQuote || !IsComparisonChar(Ch)) {
      Left += Ch;
      ++I;
      continue;
    }

    std::string Operator(1, Ch);
    std::string Pair = Text.substr(I, 2);
    if (Pair == "<>" || Pair == "<=" || Pair == ">=") {
      Operator = Pair;
      I += 2;
    } else {
      I += 1;
    }

    std::string Right;
    while (I < Length && (InQuote || Text[I] != ' ')) {
      if (Text[I] == '"') InQuote = !InQuote;
      Right += Text[I];
      ++I;
    }
    if (I < Length) ++I;  // the space after the operand

    std::string Failure;
    TScriptValue LeftValue = Evaluate(Left, Failure);
    if (!Failure.empty()) return {false, Failure};
    TScriptValue RightValue = Evaluate(Right, Failure);
    if (!Failure.empty()) return {false, Failure};
    Left.clear();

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

    if (Connector == "AND") {
      Result = Result && Value;
    } else if (Connector == "OR") {
      Result = Result || Value;
    } else {
      Result = Result != Value;
    }

    if (I >= Length) return {Result, Error};
    Connector.clear();
    while (I + 1 < Length && Text[I] != ' ') {
      Connector += Text[I];
      ++I;
    }
    ++I;  // the space after the connector
    Connector = support::UpperCaseAscii(Connector);
    if (Connector != "AND" && Connector != "OR" && Connector != "XOR") {
      return {false, "Operator not understood - \"" + Connector + "\""};
    }
  }
  return {Result, Error};
}

}  // namespace launcher::interpreter
