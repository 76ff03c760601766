#pragma once

#include <cstdint>
#include <string>

#include "interpreter/named_object.h"
#include "support/budget.h"

namespace launcher::interpreter {

// Script variables. A variable's kind is fixed by its first value and never changes.

class TNumericVariable final : public TNamedObject {
 public:
  TNumericVariable(std::string Name, std::int32_t Value) : FValue(Value), FName(std::move(Name)) {}

  std::int32_t FValue;
  std::string FName;
};

// All string variables together hold at most this much text: 256 MiB. Assignments copy, so
// without a limit a short script could copy one long text into a million variables.
struct TVariableTextKind {
  static constexpr std::int64_t Limit = std::int64_t{256} * 1024 * 1024;
  // Throws EScriptRuntimeError.
  [[noreturn]] static void Exceeded();
};

class TStringVariable final : public TNamedObject {
 public:
  // Throws EScriptRuntimeError when the text would take the variables beyond their limit.
  TStringVariable(std::string Name, std::string Value)
      : FCounted(static_cast<std::int64_t>(Value.size())),
        FValue(std::move(Value)),
        FName(std::move(Name)) {}

  const std::string& Value() const { return FValue; }
  // Throws EScriptRuntimeError, the old value kept, when the text would take the variables
  // beyond their limit.
  void SetValue(std::string Value);

 private:
  support::TReservation<TVariableTextKind> FCounted;
  std::string FValue;

 public:
  std::string FName;
};

// Refers to a named object (never to another variable). It does not own the object; objects
// that lost their name stay alive until the interpreter disposes of everything.
class TObjectVariable final : public TNamedObject {
 public:
  explicit TObjectVariable(TNamedObject* Object) : FObject(Object) {}

  TNamedObject* FObject;
};

}  // namespace launcher::interpreter
