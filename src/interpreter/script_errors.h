#pragma once

#include <stdexcept>

namespace launcher::interpreter {

// A run-time failure of a script: it abandons the whole procedure chain and is shown by the
// launcher's top-level error report.
class EScriptRuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A broken invariant of the interpreter itself.
class EInternalInterpretterError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace launcher::interpreter
