#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backends/headless/transcript.h"
#include "backends/posix/posix_file_system.h"
#include "platform/shell.h"

namespace launcher::backends::headless {

// The shell of the virtual machine: every open is written to the transcript and returns the
// one result the run was given. Special folders are what the run names (none by default);
// shortcuts are `.lnk` files on the drives, their targets Windows paths on the same drives.
class THeadlessShell final : public platform::TShell {
 public:
  static constexpr std::size_t SpecialFolderCount = 16;
  using TSpecialFolders = std::array<std::string, SpecialFolderCount>;

  THeadlessShell(TTranscript& Transcript, std::int32_t Result, TSpecialFolders SpecialFolders,
                 posix::TPosixFileSystem& Files)
      : FTranscript(Transcript),
        FResult(Result),
        FSpecialFolders(std::move(SpecialFolders)),
        FFiles(Files) {}

  std::int32_t Open(const platform::TShellRequest& Request) override;
  std::string SpecialFolder(std::uint8_t Id) override;
  // Resolving finds no moved target: it fails when the stored target is neither a file nor a
  // folder.
  std::optional<platform::TShortcut> ReadShortcut(const std::string& Path, bool Resolve) override;

 private:
  TTranscript& FTranscript;
  std::int32_t FResult;
  TSpecialFolders FSpecialFolders;
  posix::TPosixFileSystem& FFiles;
};

}  // namespace launcher::backends::headless
