#pragma once

#include <string>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

class TInterpreter;

// A program on the disc as the script describes it: how to run it from the disc, how to find
// its installed copy, and its installer.
class TScriptApplication final : public TNamedObject {
 public:
  TScriptApplication(std::string Name, TInterpreter& Interpreter)
      : FName(std::move(Name)), FInterpreter(Interpreter) {}

  std::string FName;
  bool FCloseLauncherAfterRunning = false;
  std::string FFileToRun;
  std::string FDirectFromCDFileName;
  std::string FInstallerFileName;
  std::string FUniqueFileName;
  std::string FUniqueNumber;
  bool FDirectFromCD = false;
  std::string FDescription;
  std::string FDirectFromCDParameters;
  TInterpreter& FInterpreter;
  std::string FFileToRunParameters;
  std::string FInsertCDMessage;
  std::string FCDID;
};

}  // namespace launcher::interpreter
