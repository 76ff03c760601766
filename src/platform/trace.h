#pragma once

#include <string>

namespace launcher::platform {

// What the core reports for diagnostic transcripts; desktop platforms ignore it.
class TTraceSink {
 public:
  virtual ~TTraceSink() = default;

  // A procedure of the script starts to run.
  virtual void ProcedureRun(const std::string& /*Name*/, bool /*Outermost*/) {}
};

}  // namespace launcher::platform
