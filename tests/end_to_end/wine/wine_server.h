#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "wine_commands.h"

namespace launcher::end_to_end {

// The wineserver of one prefix, run in the foreground as a child of the test and kept until it
// is told to end, so that its life is the test's and not a time-out's. Every wine process of
// the prefix connects to it; ending it ends them all.
class TWineServer {
 public:
  // Starts the server for Context's existing prefix folder, as Context's user, and waits until
  // it accepts connections.
  TWineServer(TWineContext Context, const std::filesystem::path& LogFile);
  ~TWineServer();

  TWineServer(const TWineServer&) = delete;
  TWineServer& operator=(const TWineServer&) = delete;

  // Kills every process of the prefix and lets the server end (it saves the registry first);
  // then removes the folder of its socket. Safe to call more than once.
  void Shutdown();

  static constexpr std::chrono::seconds StartTimeout{20};
  static constexpr std::chrono::seconds StopTimeout{10};

 private:
  std::vector<std::filesystem::path> SocketCandidates() const;

  TWineContext FContext;
  std::filesystem::path FLogFile;
  std::unique_ptr<TChildProcess> FServer;
};

}  // namespace launcher::end_to_end
