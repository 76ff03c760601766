#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/interpreter.h"

namespace launcher::interpreter {

// One call of a command or method as the dispatcher hands it on: the split parameters and the
// three flags from which the dispatcher picks its message when the call is not handled.
struct TCommandCall {
  TInterpreter& Interpreter;
  TScriptProcedure& Procedure;
  TNamedObject* Target;  // none for a command; an object variable already followed
  std::string Name;      // upper case
  std::vector<std::string> Parameters;
  int LineNumber;
  bool Outermost;

  bool Handled = false;
  bool ParameterError = false;
  bool CountError = false;

  int Count() const { return static_cast<int>(Parameters.size()); }
  // Sets the count error unless the call has exactly Wanted parameters.
  bool HasCount(int Wanted);
  // The evaluated parameter when it is of the wanted kind; otherwise the parameter error.
  std::optional<std::string> String(int Index);
  std::optional<std::int32_t> Number(int Index);
  // The evaluated parameter when it is an object of class T; otherwise the parameter error.
  template <typename T>
  T* Object(int Index) {
    TScriptValue Evaluated = Value(Index);
    T* Found = Evaluated.IsObject() ? dynamic_cast<T*>(Evaluated.Object) : nullptr;
    if (Found == nullptr) ParameterError = true;
    return Found;
  }
  TScriptValue Value(int Index);
  // The raw text of a parameter.
  const std::string& Raw(int Index) const { return Parameters[static_cast<std::size_t>(Index)]; }
};

// Cuts a parameter text at every comma outside double quotes. Nothing is trimmed; a
// parameter that ends at a comma counts even when empty, the text after the last comma only
// when it is not empty.
std::vector<std::string> SplitParameters(std::string_view Text);

// The commands that take no object. True when Name is one of them (the call then says
// whether it was handled).
bool RunGlobalCommand(TCommandCall& Call);

// The methods of the call's target, by its class.
void RunObjectMethod(TCommandCall& Call);

}  // namespace launcher::interpreter
