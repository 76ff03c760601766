/*
 * Carries an operand as a tagged value: Kind tells which of Number, Text and Object is meaningful,
 * and the makers leave the others at zero, empty or null. Check the kind before reading a field.
 */
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

// The value of one operand of the script language.
struct TScriptValue {
  enum class TKind { Number, String, Object, Error };

  TKind Kind = TKind::Error;
  std::int32_t Number = 0;
  std::string Text;
  TNamedObject* Object = nullptr;  // not owned; never a variable

  // The makers fill the members by position, so reordering the fields means changing these lists
  // too.
  static TScriptValue MakeNumber(std::int32_t Value) { return {TKind::Number, Value, {}, nullptr}; }
  static TScriptValue MakeString(std::string Value) {
    return {TKind::String, 0, std::move(Value), nullptr};
  }
  static TScriptValue MakeObject(TNamedObject* Value) { return {TKind::Object, 0, {}, Value}; }
  static TScriptValue MakeError() { return {}; }

  bool IsNumber() const { return Kind == TKind::Number; }
  bool IsString() const { return Kind == TKind::String; }
  bool IsObject() const { return Kind == TKind::Object; }
  bool IsError() const { return Kind == TKind::Error; }
};

}  // namespace launcher::interpreter
