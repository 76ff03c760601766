// Reading and writing the properties of scripted objects. The property tables grow with the
// classes that have properties (windows, graphics, scroll lists, application entries).

#include "interpreter/interpreter.h"
#include "interpreter/variables.h"

namespace launcher::interpreter {

TScriptValue TInterpreter::ReadProperty(TNamedObject* /*Object*/, std::string_view /*Name*/) {
  return TScriptValue::MakeError();
}

bool TInterpreter::WriteProperty(TScriptProcedure& Procedure, TNamedObject* /*Object*/,
                                 std::string_view /*Name*/, int LineNumber,
                                 const TScriptValue& /*Value*/) {
  ShowScriptError(Procedure, "Unknown or read-only property, or wrong property type - line ",
                  LineNumber);
  return false;
}

}  // namespace launcher::interpreter
