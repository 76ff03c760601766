#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "prefix_template.h"
#include "wine_commands.h"
#include "wine_server.h"

namespace launcher::end_to_end {

// A wine prefix of one test: a copy of the template with a wineserver of its own, whose
// processes all run as the user of the template's account. Ending the prefix ends every process
// of it, whatever they left running.
class TWinePrefix {
 public:
  // Copies Template to Folder (making the template when it is missing) and starts its server.
  // Home, an existing folder of the template's user, is the home folder of its processes;
  // LogFolder receives the server's messages.
  TWinePrefix(const TPrefixTemplate& Template, std::filesystem::path Folder,
              std::filesystem::path Home, const std::filesystem::path& LogFolder);
  ~TWinePrefix();

  TWinePrefix(const TWinePrefix&) = delete;
  TWinePrefix& operator=(const TWinePrefix&) = delete;

  const std::filesystem::path& Folder() const { return FContext.Prefix; }
  std::filesystem::path DriveC() const { return Folder() / "drive_c"; }
  // The Windows folder, where the platform's INI service keeps files named without a folder.
  std::filesystem::path WindowsFolder() const { return DriveC() / "windows"; }
  // The local application-data folder of the prefix's user, %LOCALAPPDATA%, in the profile
  // folder that wineboot named after the user.
  std::filesystem::path LocalAppData() const;
  // Who runs the prefix's programs.
  const TWineUser& User() const { return FContext.User; }

  // Drive Letter (a lower-case letter) shows HostFolder; its kind comes from the registry.
  void MapDrive(char Letter, const std::filesystem::path& HostFolder);

  // Removes the registry key Key (such as HKCR\.html) with everything below it; throws when
  // wine's reg fails, which it also does when the key is missing.
  void DeleteRegistryKey(const std::string& Key) const;

  // Starts the Windows program WindowsPath (such as D:\Launcher.exe) with Arguments on the X
  // display DisplayName, in the host folder WorkingDirectory; its output and wine's go to
  // LogFile.
  std::unique_ptr<TChildProcess> Start(const std::string& WindowsPath,
                                       const std::vector<std::string>& Arguments,
                                       const std::string& DisplayName,
                                       const std::filesystem::path& WorkingDirectory,
                                       const std::filesystem::path& LogFile) const;

  // Kills every process of the prefix and ends its server; the processes' objects then only
  // reap them. Safe to call more than once.
  void EndAll();

 private:
  TWineContext FContext;
  std::filesystem::path FLogFolder;
  std::unique_ptr<TWineServer> FServer;
};

}  // namespace launcher::end_to_end
