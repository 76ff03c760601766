#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::backends::linux_system {

// What starting a program found.
struct TSpawnResult {
  enum class TStage {
    Started,
    Directory,  // the working folder could not be entered
    Program,    // the program could not be run (Error says why: ENOEXEC for no native program)
    System,     // the system could not make a process
  };
  TStage Stage = TStage::Started;
  int Error = 0;  // the errno of the failure
};

// Starts the program at the host path Program with the argument vector Arguments (its
// Arguments[0] is the program's argv[0]) in WorkingDirectory, with this process's environment,
// never through a shell, and does not wait for it to end. The program runs on its own: in a
// session of its own and with no parent left to reap it (this process waits only for the short
// step in between), with every descriptor but the standard three closed and no signal ignored
// or blocked.
TSpawnResult StartDetached(const std::filesystem::path& Program,
                           const std::vector<std::string>& Arguments,
                           const std::filesystem::path& WorkingDirectory);

}  // namespace launcher::backends::linux_system
