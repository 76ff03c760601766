#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "wine_server.h"

namespace launcher::end_to_end {

// A wine prefix of one test: a copy of the template with a wineserver of its own. Ending the
// prefix ends every process of it, whatever they left running.
class TWinePrefix {
 public:
  // Copies the template prefix at Template to Folder (making the template when it is missing)
  // and starts its server. Home is the home folder of its processes, LogFolder receives the
  // server's messages.
  TWinePrefix(const std::filesystem::path& Template, std::filesystem::path Folder,
              std::filesystem::path Home, const std::filesystem::path& LogFolder);
  ~TWinePrefix();

  TWinePrefix(const TWinePrefix&) = delete;
  TWinePrefix& operator=(const TWinePrefix&) = delete;

  const std::filesystem::path& Folder() const { return FFolder; }
  std::filesystem::path DriveC() const { return FFolder / "drive_c"; }
  // The Windows folder, where the platform's INI service keeps files named without a folder.
  std::filesystem::path WindowsFolder() const { return DriveC() / "windows"; }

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
  std::filesystem::path FFolder;
  std::filesystem::path FHome;
  std::filesystem::path FLogFolder;
  std::unique_ptr<TWineServer> FServer;
};

}  // namespace launcher::end_to_end
