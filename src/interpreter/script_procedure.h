#pragma once

#include <string>
#include <vector>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

class TInterpreter;

// One section of the script: the lines after its "[Name]" header up to the next header.
class TScriptProcedure final : public TNamedObject {
 public:
  TScriptProcedure(TInterpreter& Interpreter, std::string Name, int FirstLine)
      : FName(std::move(Name)), FFirstLine(FirstLine), FInterpreter(Interpreter) {}

  std::string FName;
  int FFirstLine;      // index in the interpreter's lines of the first body line
  int FLineCount = 0;  // number of body lines
  // For each body line, the body line where a conditional block starting there ends (-1:
  // none); made when the procedure's first IF runs.
  std::vector<int> FBlockEnds;
  TInterpreter& FInterpreter;
};

}  // namespace launcher::interpreter
