#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop_launcher.h"
#include "wine_sandbox.h"

namespace launcher::end_to_end {

// The Windows build's Launcher.exe under wine, in a sandbox of its own: the disc is the CD-ROM
// drive D:, the storage file is in the Windows folder (a standard user's launcher uses its own
// copy of it), and the installed program and the opener of documents are copies of the
// recording program in C:. Places are named by their drive paths.
class TWineLauncher final : public TDesktopLauncher {
 public:
  // LauncherProgram and RecordingProgram are the Windows build's; PrefixTemplate, made when it
  // is missing, says the account the launcher runs in.
  TWineLauncher(const std::filesystem::path& LauncherProgram,
                const std::filesystem::path& RecordingProgram,
                const TPrefixTemplate& PrefixTemplate)
      : FSandbox(LauncherProgram, RecordingProgram, PrefixTemplate) {}

  std::filesystem::path Disc() const override { return FSandbox.Disc(); }
  std::filesystem::path Elsewhere() const override { return FSandbox.Prefix().DriveC(); }
  std::filesystem::path LogFolder() const override { return FSandbox.LogFolder(); }
  std::filesystem::path StorageFile() const override { return FSandbox.StorageFile(); }
  std::filesystem::path EarlierStorageFile() const override {
    return FSandbox.WindowsStorageFile();
  }
  std::filesystem::path OpenedDocuments() const override { return FSandbox.OpenedDocuments(); }

  TMenuDisc::TPlace MenuDiscPlace() override { return FSandbox.MenuDiscPlace(); }
  // C:\... in the prefix's drive C:, D:\... on the disc; throws for a path that no drive shows.
  std::string PathName(const std::filesystem::path& HostPath) const override;
  TProgramRecord ReadRecord(const std::filesystem::path& Path) const override;

  std::unique_ptr<TChildProcess> Start(const std::string& DisplayName,
                                       const std::vector<std::string>& Arguments) override {
    return FSandbox.StartLauncher(DisplayName, Arguments);
  }

  // A fresh prefix starts wine's own services with the first program: the first menu may take
  // some seconds on a loaded machine.
  std::chrono::milliseconds StartTimeout() const override { return std::chrono::seconds(60); }
  // The prefix's server ends every wine process of the test.
  void EndPrograms() override { FSandbox.Prefix().EndAll(); }

 private:
  TWineSandbox FSandbox;
};

}  // namespace launcher::end_to_end
