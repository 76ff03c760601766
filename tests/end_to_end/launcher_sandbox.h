#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace launcher::end_to_end {

// Everything a desktop Launcher of one test touches, inside one new temporary folder: its home,
// configuration folder (the storage file), runtime folder (the identity lock), a PATH whose
// first folder holds a recording xdg-open, and the disc folder with a copy of the Launcher
// program. The folder goes with the object.
class TLauncherSandbox {
 public:
  // LauncherProgram is copied (not linked: the launcher finds its folder through its own
  // executable) into the disc folder.
  explicit TLauncherSandbox(const std::filesystem::path& LauncherProgram);
  ~TLauncherSandbox();

  TLauncherSandbox(const TLauncherSandbox&) = delete;
  TLauncherSandbox& operator=(const TLauncherSandbox&) = delete;

  const std::filesystem::path& Root() const { return FRoot; }
  std::filesystem::path Disc() const { return FRoot / "disc"; }
  std::filesystem::path Launcher() const { return Disc() / "Launcher"; }
  std::filesystem::path StorageFile() const { return FRoot / "config" / "Zelk_Run.ini"; }
  // What the stub xdg-open was given, one argument a line, once it has run.
  std::filesystem::path OpenedDocuments() const { return FRoot / "xdg-open.txt"; }
  std::filesystem::path LogFolder() const { return FRoot / "logs"; }

  // The Windows form of a host path: on this desktop C: is the root file system. Nothing when
  // the path lies on another mount, whose letter depends on the machine's mount table.
  static std::optional<std::string> WindowsPath(const std::filesystem::path& HostPath);

  // Starts a Launcher in the disc folder on the X display DisplayName (":N"); its output goes
  // to a log of its own.
  std::unique_ptr<TChildProcess> StartLauncher(const std::string& DisplayName,
                                               const std::vector<std::string>& Arguments = {});

  // Every log written so far (the launchers' and the stubs'), for a failure's message.
  std::string Logs() const;

 private:
  std::vector<std::string> Environment(const std::string& DisplayName) const;

  std::filesystem::path FRoot;
  int FLaunchers = 0;
};

// An executable shell script at Path that records its working directory and then its arguments,
// one a line, in Record; the record appears whole (written aside, then renamed).
void WriteRecordingProgram(const std::filesystem::path& Path, const std::filesystem::path& Record);

}  // namespace launcher::end_to_end
