/*
 * Copies a template into a prefix folder, runs a wineserver on it and starts programs there. The
 * server and each command are built from the same FContext, so they share one folder, home and
 * user.
 */
#include "wine_prefix.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "prefix_template.h"
#include "wine_commands.h"

namespace launcher::end_to_end {

namespace fs = std::filesystem;

namespace {

// The first program of a copy starts wine's services, slow on a loaded machine.
constexpr std::chrono::seconds RegistryTimeout{60};

}  // namespace

TWinePrefix::TWinePrefix(const TPrefixTemplate& Template, fs::path Folder, fs::path Home,
                         const fs::path& LogFolder)
    : FContext{std::move(Folder), std::move(Home), WineUserOf(Template.Account)},
      FLogFolder(LogFolder) {
  // The server works on the copied folder, so the copy comes first.
  CopyPrefixTemplate(Template, FContext.Prefix);
  FServer = std::make_unique<TWineServer>(FContext, LogFolder / "wineserver.log");
}

TWinePrefix::~TWinePrefix() { EndAll(); }

fs::path TWinePrefix::LocalAppData() const {
  // The user's profile is the one folder of C:\users beside the shared one.
  std::vector<fs::path> Profiles;
  for (const fs::directory_entry& Entry : fs::directory_iterator(DriveC() / "users")) {
    if (Entry.is_directory() && Entry.path().filename() != "Public")
      Profiles.push_back(Entry.path());
  }
  // Public and alice give alice/AppData/Local; no profile or a second one throws.
  if (Profiles.size() != 1)
    throw std::runtime_error("the prefix " + Folder().string() + " has no single user profile");
  return Profiles.front() / "AppData" / "Local";
}

void TWinePrefix::MapDrive(char Letter, const fs::path& HostFolder) {
  const fs::path Link = Folder() / "dosdevices" / (std::string(1, Letter) + ":");
  std::error_code Ignored;
  // Creating a symlink fails where one exists, so the old mapping goes first; only the link is
  // removed, not its target. A failed removal shows up as the throw of the next call.
  fs::remove(Link, Ignored);
  // A relative target would be resolved from dosdevices, not from the current directory.
  fs::create_directory_symlink(fs::absolute(HostFolder), Link);
  HandOver(Link, FContext.User);
}

void TWinePrefix::DeleteRegistryKey(const std::string& Key) const {
  // Without /f, reg asks for confirmation before it deletes.
  RunToCompletion(
      WineCommand(FContext, WineProgram, {"reg", "delete", Key, "/f"}, FLogFolder / "reg.log"),
      RegistryTimeout);
}

std::unique_ptr<TChildProcess> TWinePrefix::Start(const std::string& WindowsPath,
                                                  const std::vector<std::string>& Arguments,
                                                  const std::string& DisplayName,
                                                  const fs::path& WorkingDirectory,
                                                  const fs::path& LogFile) const {
  std::vector<std::string> WineArguments = {WindowsPath};
  WineArguments.insert(WineArguments.end(), Arguments.begin(), Arguments.end());
  TChildSpec Spec = WineCommand(FContext, WineProgram, WineArguments, LogFile);
  // Replaces the command's environment with one made for DisplayName.
  Spec.Environment = WineEnvironment(FContext, DisplayName);
  Spec.WorkingDirectory = WorkingDirectory;
  return std::make_unique<TChildProcess>(Spec);
}

void TWinePrefix::EndAll() {
  // FServer stays set after a shutdown, so the destructor calls Shutdown again after an earlier
  // EndAll.
  if (FServer) FServer->Shutdown();
}

}  // namespace launcher::end_to_end
