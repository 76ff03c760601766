#pragma once

#include "interpreter/interpreter.h"
#include "interpreter/script_application.h"

namespace launcher::interpreter {

// The LAUNCH method of an application entry, called from line LineNumber of Caller: checks the
// disc, then runs the program from the disc, or its installed copy (remembered, or searched
// for in the Start menu, program files and the fixed drives, and then remembered), or the
// disc's installer; closes the launcher after a started program when the entry says so.
// Everything it reports, it reports in message boxes.
void LaunchApplication(TScriptApplication& Entry, TScriptProcedure& Caller, int LineNumber);

}  // namespace launcher::interpreter
