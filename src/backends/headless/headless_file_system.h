#pragma once

#include <string>

#include "backends/headless/transcript.h"
#include "backends/posix/posix_file_system.h"

namespace launcher::backends::headless {

// The drive table's file system, writing a `cwd` line whenever the current directory changes.
class THeadlessFileSystem final : public posix::TPosixFileSystem {
 public:
  THeadlessFileSystem(TTranscript& Transcript, posix::TDriveTable Drives,
                      const std::string& InitialDirectory = {})
      : TPosixFileSystem(std::move(Drives), InitialDirectory), FTranscript(Transcript) {}

  bool SetCurrentDirectory(const std::string& Path) override;

 private:
  TTranscript& FTranscript;
};

}  // namespace launcher::backends::headless
