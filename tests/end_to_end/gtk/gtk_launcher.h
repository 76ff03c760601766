#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "desktop_launcher.h"
#include "wait_until.h"

namespace launcher::end_to_end {

// The Linux desktop's Launcher, with everything it touches inside one new temporary folder: its
// home, configuration folder (the storage file), runtime folder (the identity lock), a PATH
// whose first folder holds a recording xdg-open, and the disc folder with a copy of the
// Launcher program; what runs there has a temporary folder ($TMPDIR) of its own too. Its installed
// program is a recording shell script, and it names every place by its host path. The folder goes
// with the object.
class TGtkLauncher final : public TDesktopLauncher {
 public:
  // LauncherProgram is copied (not linked: the launcher finds its folder through its own
  // executable) into the disc folder.
  explicit TGtkLauncher(const std::filesystem::path& LauncherProgram);
  ~TGtkLauncher() override;

  TGtkLauncher(const TGtkLauncher&) = delete;
  TGtkLauncher& operator=(const TGtkLauncher&) = delete;

  // Where the launcher runs from: the disc folder, or what serves it since ServeDiscFrom.
  std::filesystem::path Disc() const override {
    return FServedDisc.empty() ? DiscFolder() : FServedDisc;
  }
  // Where the disc is written, with the copy of the Launcher program.
  std::filesystem::path DiscFolder() const { return FRoot / "disc"; }
  // Runs the launchers from Folder from now on, which shows the disc folder as it is by then:
  // a mounted image of it, as a person's disc is.
  void ServeDiscFrom(std::filesystem::path Folder) { FServedDisc = std::move(Folder); }
  std::filesystem::path Elsewhere() const override { return FRoot; }
  std::filesystem::path LogFolder() const override { return FRoot / "logs"; }
  std::filesystem::path StorageFile() const override { return FRoot / "config" / "Zelk_Run.ini"; }
  // The user's own file is all there is.
  std::filesystem::path EarlierStorageFile() const override { return StorageFile(); }
  // What the stub xdg-open was given, one argument a line, once it has run.
  std::filesystem::path OpenedDocuments() const override { return FRoot / "xdg-open.txt"; }

  TMenuDisc::TPlace MenuDiscPlace() override;
  // The canonical host path, as `pwd -P` gives it.
  std::string PathName(const std::filesystem::path& HostPath) const override;
  TProgramRecord ReadRecord(const std::filesystem::path& Path) const override;

  // Its output goes to a log of its own.
  std::unique_ptr<TChildProcess> Start(const std::string& DisplayName,
                                       const std::vector<std::string>& Arguments) override;

  // The first frame comes about 100 ms after the start.
  std::chrono::milliseconds StartTimeout() const override { return EffectTimeout; }
  // Each launcher ends with its object.
  void EndPrograms() override {}

  // Program (kdm, say) with Arguments, in the sandbox as a launcher is: its environment, a log
  // of its own in the log folder; it runs in Elsewhere(), away from the disc. An empty
  // DisplayName leaves it no display.
  std::unique_ptr<TChildProcess> StartInSandbox(const std::filesystem::path& Program,
                                                const std::string& DisplayName,
                                                const std::vector<std::string>& Arguments);
  // The temporary folder of what runs in the sandbox.
  std::filesystem::path TemporaryFolder() const { return FRoot / "tmp"; }

  // The Windows form of a host path: on this desktop C: is the root file system. Nothing when
  // the path lies on another mount, whose letter depends on the machine's mount table.
  static std::optional<std::string> WindowsPath(const std::filesystem::path& HostPath);

 private:
  // The copy that runs, in the folder the disc is served from.
  std::filesystem::path Launcher() const { return Disc() / "Launcher"; }
  std::vector<std::string> Environment(const std::string& DisplayName) const;

  std::filesystem::path FRoot;
  std::filesystem::path FServedDisc;
  int FLaunchers = 0;
  int FSandboxPrograms = 0;
};

}  // namespace launcher::end_to_end
