#include "wine_prefix.h"

#include <system_error>

#include "prefix_template.h"
#include "wine_commands.h"

namespace launcher::end_to_end {

namespace fs = std::filesystem;

namespace {

// The first program of a copy starts wine's services, slow on a loaded machine.
constexpr std::chrono::seconds RegistryTimeout{60};

}  // namespace

TWinePrefix::TWinePrefix(const fs::path& Template, fs::path Folder, fs::path Home,
                         const fs::path& LogFolder)
    : FFolder(std::move(Folder)), FHome(std::move(Home)), FLogFolder(LogFolder) {
  CopyPrefixTemplate(Template, FFolder);
  FServer = std::make_unique<TWineServer>(FFolder, WineEnvironment(FFolder, FHome),
                                          LogFolder / "wineserver.log");
}

TWinePrefix::~TWinePrefix() { EndAll(); }

void TWinePrefix::MapDrive(char Letter, const fs::path& HostFolder) {
  const fs::path Link = FFolder / "dosdevices" / (std::string(1, Letter) + ":");
  std::error_code Ignored;
  fs::remove(Link, Ignored);
  fs::create_directory_symlink(fs::absolute(HostFolder), Link);
}

void TWinePrefix::DeleteRegistryKey(const std::string& Key) const {
  RunToCompletion(WineProgram, {"reg", "delete", Key, "/f"}, WineEnvironment(FFolder, FHome),
                  FLogFolder / "reg.log", RegistryTimeout);
}

std::unique_ptr<TChildProcess> TWinePrefix::Start(const std::string& WindowsPath,
                                                  const std::vector<std::string>& Arguments,
                                                  const std::string& DisplayName,
                                                  const fs::path& WorkingDirectory,
                                                  const fs::path& LogFile) const {
  TChildSpec Spec;
  Spec.Program = WineProgram;
  Spec.Arguments = {WindowsPath};
  Spec.Arguments.insert(Spec.Arguments.end(), Arguments.begin(), Arguments.end());
  Spec.Environment = WineEnvironment(FFolder, FHome, DisplayName);
  Spec.WorkingDirectory = WorkingDirectory;
  Spec.LogFile = LogFile;
  return std::make_unique<TChildProcess>(Spec);
}

void TWinePrefix::EndAll() {
  if (FServer) FServer->Shutdown();
}

}  // namespace launcher::end_to_end
