#pragma once

#include <cstdint>

#include "platform/headless/transcript.h"
#include "platform/shell.h"

namespace launcher::platform::headless {

// The shell of the virtual machine: every open is written to the transcript and returns the
// one result the run was given.
class THeadlessShell final : public TShell {
 public:
  THeadlessShell(TTranscript& Transcript, std::int32_t Result)
      : FTranscript(Transcript), FResult(Result) {}

  std::int32_t Open(const TShellRequest& Request) override;

 private:
  TTranscript& FTranscript;
  std::int32_t FResult;
};

}  // namespace launcher::platform::headless
