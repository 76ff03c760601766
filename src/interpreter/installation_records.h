#pragma once

#include <optional>
#include <string>

#include "interpreter/interpreter.h"
#include "interpreter/script_application.h"

namespace launcher::interpreter {

// Where installed copies were found, in section "Apps" of the storage file: the key is the
// disc number, "-" and the entry's unique number; the value the full path of the unique file.
// Reading never fails (missing reads as empty); writing swallows every error.

// The text of the script's string variable "CDNumber", unchanged; nothing when there is no
// such variable or it holds no text.
std::optional<std::string> GetCDNumber(const TInterpreter& Interpreter);

// The remembered path of the entry on disc CD, or empty. A record written without the "-" is
// read too.
std::string LookupInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry,
                            const std::string& CD);

// Remembers Path for the entry under the current disc number; nothing without one.
void RememberInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry,
                       const std::string& Path);

// The INSTALLED property: a record exists for the entry (whether the file is still there is not
// looked at); never for an entry that runs from the disc.
bool IsInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry);

}  // namespace launcher::interpreter
