#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "menu_disc.h"
#include "wine_prefix.h"

namespace launcher::end_to_end {

// Everything a Launcher.exe of one test touches, inside one new temporary folder: a home, the
// logs, the disc folder with a copy of Launcher.exe, which the test's wine prefix shows as the
// CD-ROM drive D:, and the prefix itself with the recording program as the handler of
// documents and, as a program of another name, of web pages. The folder goes with the object, the
// prefix's processes first.
class TWineSandbox {
 public:
  // LauncherProgram and RecordingProgram are the Windows build's; PrefixTemplate is the folder
  // of the template prefix, made when it is missing.
  TWineSandbox(const std::filesystem::path& LauncherProgram,
               const std::filesystem::path& RecordingProgram,
               const std::filesystem::path& PrefixTemplate);
  ~TWineSandbox();

  TWineSandbox(const TWineSandbox&) = delete;
  TWineSandbox& operator=(const TWineSandbox&) = delete;

  const std::filesystem::path& Root() const { return FRoot; }
  std::filesystem::path Disc() const { return FRoot / "disc"; }
  std::filesystem::path LogFolder() const { return FRoot / "logs"; }
  TWinePrefix& Prefix() { return *FPrefix; }
  const TWinePrefix& Prefix() const { return *FPrefix; }
  // Zelk_Run.ini in the Windows folder, which every launcher of the prefix shares.
  std::filesystem::path StorageFile() const { return FPrefix->WindowsFolder() / "Zelk_Run.ini"; }
  // What the handler of documents recorded, once it has run: its folder, its command line,
  // then its arguments.
  std::filesystem::path OpenedDocuments() const;
  // What the handler of .html files recorded, once it has run, in the same form.
  std::filesystem::path OpenedPages() const;

  // Puts the installed program, a copy of the recording program, into C:\Installed Tool and
  // returns where the menu disc goes: the disc folder, and that program.
  TMenuDisc::TPlace MenuDiscPlace();

  // Starts D:\Launcher.exe with Arguments on the X display DisplayName (":N").
  std::unique_ptr<TChildProcess> StartLauncher(const std::string& DisplayName,
                                               const std::vector<std::string>& Arguments = {});

  // Every log written so far (the launchers', the wineserver's, kdm's), for a failure's message.
  std::string Logs() const;

  static constexpr const char* LauncherWindowsPath = "D:\\Launcher.exe";

 private:
  std::filesystem::path FRoot;
  std::filesystem::path FRecordingProgram;
  std::unique_ptr<TWinePrefix> FPrefix;
  int FLaunchers = 0;
};

}  // namespace launcher::end_to_end
