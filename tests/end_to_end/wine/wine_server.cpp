#include "wine_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "wait_until.h"
#include "wine_commands.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

// The name wine gives a prefix's server folder: its device and inode in hexadecimal.
std::string ServerFolderName(const fs::path& Prefix) {
  struct stat Status {};
  if (::stat(Prefix.c_str(), &Status) != 0)
    throw std::runtime_error("the wine prefix " + Prefix.string() + " is missing");
  char Name[64];
  std::snprintf(Name, sizeof Name, "server-%llx-%llx",
                static_cast<unsigned long long>(Status.st_dev),
                static_cast<unsigned long long>(Status.st_ino));
  return Name;
}

fs::path TemporaryRoot() {
  const std::string Folder = InheritedVariable("TMPDIR");
  return Folder.empty() ? fs::path("/tmp") : fs::path(Folder);
}

// Debian's wine keeps the server folder under a temporary folder of its own, whose name it
// writes into the prefix's file "wineserver"; nothing when there is none.
std::optional<fs::path> OwnTemporaryFolder(const fs::path& Prefix) {
  std::ifstream In(Prefix / "wineserver");
  std::string Name;
  if (!std::getline(In, Name) || !Name.starts_with("wine-") || Name.find('/') != std::string::npos)
    return std::nullopt;
  return TemporaryRoot() / Name;
}

}  // namespace

TWineServer::TWineServer(TWineContext Context, const fs::path& LogFile)
    : FContext(std::move(Context)), FLogFile(LogFile) {
  RequireProgram(WineServerProgram, "wine");
  FServer = std::make_unique<TChildProcess>(
      WineCommand(FContext, WineServerProgram, {"--foreground", "--persistent"}, FLogFile));
  // A wine process started before the socket exists would start a server of its own.
  const bool Listening = WaitUntil(
      [&] {
        if (!FServer->Running()) return true;
        for (const fs::path& Socket : SocketCandidates()) {
          if (fs::exists(Socket)) return true;
        }
        return false;
      },
      StartTimeout);
  if (!Listening || !FServer->Running())
    throw std::runtime_error("the wineserver of " + FContext.Prefix.string() +
                             " did not start, see " + FLogFile.string());
}

TWineServer::~TWineServer() { Shutdown(); }

std::vector<fs::path> TWineServer::SocketCandidates() const {
  const std::string Folder = ServerFolderName(FContext.Prefix);
  std::vector<fs::path> Result;
  if (const std::optional<fs::path> Own = OwnTemporaryFolder(FContext.Prefix))
    Result.push_back(*Own / Folder / "socket");
  // wine's own place is named after the user the server runs as.
  const uid_t Uid = FContext.User.Identity ? FContext.User.Identity->Uid : ::getuid();
  Result.push_back(TemporaryRoot() / (".wine-" + std::to_string(Uid)) / Folder / "socket");
  return Result;
}

void TWineServer::Shutdown() {
  if (!FServer) return;
  if (FServer->Running()) {
    try {
      RunToCompletion(WineCommand(FContext, WineServerProgram, {"--kill"}, FLogFile), StopTimeout);
    } catch (const std::exception&) {
      // The server is ended below in any case.
    }
    FServer->WaitForExit(StopTimeout);
  }
  FServer.reset();
  std::error_code Ignored;
  if (const std::optional<fs::path> Own = OwnTemporaryFolder(FContext.Prefix))
    fs::remove_all(*Own, Ignored);
}

}  // namespace launcher::end_to_end
