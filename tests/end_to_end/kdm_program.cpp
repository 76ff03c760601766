#include "kdm_program.h"

#include <chrono>
#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {

void RunKdm(const std::filesystem::path& KdmProgram, const std::vector<std::string>& Arguments,
            const std::filesystem::path& Log) {
  TChildSpec Spec;
  Spec.Program = KdmProgram;
  Spec.Arguments = Arguments;
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = Log;
  TChildProcess Kdm(Spec);
  // A small disc's shapes, container or image take well under a second.
  if (Kdm.WaitForExit(std::chrono::seconds(60)) != 0)
    throw std::runtime_error("kdm " + Arguments.front() + " failed, see " + Log.string());
}

}  // namespace launcher::end_to_end
