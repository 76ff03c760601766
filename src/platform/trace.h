#pragma once

#include <string>

namespace launcher::platform {

// What the core reports for diagnostic transcripts; desktop platforms ignore it.
class TTraceSink {
 public:
  virtual ~TTraceSink() = default;

  // A procedure of the script starts to run.
  virtual void ProcedureRun(const std::string& /*Name*/, bool /*Outermost*/) {}
  // The message box shown next tells of a script error in the statement at Line (counted
  // from 1) of the script File, a Windows path, so that a transcript can point there.
  virtual void ScriptErrorAt(const std::string& /*File*/, int /*Line*/) {}
};

}  // namespace launcher::platform
