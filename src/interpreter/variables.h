#pragma once

#include <cstdint>
#include <string>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

// Script variables. A variable's kind is fixed by its first value and never changes.

class TNumericVariable final : public TNamedObject {
 public:
  TNumericVariable(std::string Name, std::int32_t Value) : FValue(Value), FName(std::move(Name)) {}

  std::int32_t FValue;
  std::string FName;
};

class TStringVariable final : public TNamedObject {
 public:
  TStringVariable(std::string Name, std::string Value)
      : FValue(std::move(Value)), FName(std::move(Name)) {}

  std::string FValue;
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
