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
//
// For a standard user's account the wine processes run as that user, who owns what they write:
// the folder itself, the home, the prefix and the folders of the recording programs; the disc
// and the logs stay the harness's. The Windows folder is read-only to them, from the start of
// the first launcher on: until then a test puts there what an administrator's installer would.
class TWineSandbox {
 public:
  // LauncherProgram and RecordingProgram are the Windows build's; PrefixTemplate is made when
  // it is missing.
  TWineSandbox(const std::filesystem::path& LauncherProgram,
               const std::filesystem::path& RecordingProgram,
               const TPrefixTemplate& PrefixTemplate);
  ~TWineSandbox();

  TWineSandbox(const TWineSandbox&) = delete;
  TWineSandbox& operator=(const TWineSandbox&) = delete;

  const std::filesystem::path& Root() const { return FRoot; }
  // The disc folder, where the disc is written, with the copy of Launcher.exe.
  std::filesystem::path Disc() const { return FRoot / "disc"; }
  // What D: shows and the launchers start in: the disc folder, or what serves it since
  // ServeDiscFrom.
  std::filesystem::path ServedDisc() const { return FServedDisc.empty() ? Disc() : FServedDisc; }
  // Makes D: show Folder from now on, which shows the disc folder as it is by then: a mounted
  // image of it, as a person's disc is.
  void ServeDiscFrom(const std::filesystem::path& Folder);
  std::filesystem::path LogFolder() const { return FRoot / "logs"; }
  TWinePrefix& Prefix() { return *FPrefix; }
  const TWinePrefix& Prefix() const { return *FPrefix; }
  TWindowsAccount Account() const { return FAccount; }
  // The storage file Zelk_Run.ini in the Windows folder, which every launcher of the prefix
  // shares: an administrator's launchers read and write it, and an installer or a launcher run
  // as one may have left values there for a standard user's.
  std::filesystem::path WindowsStorageFile() const {
    return FPrefix->WindowsFolder() / StorageFileName;
  }
  // The storage file that the prefix's launchers use: for a standard user, who cannot write the
  // Windows folder, the per-user copy where the system's file virtualization keeps it,
  // %LOCALAPPDATA%\VirtualStore\windows\Zelk_Run.ini (wine's Windows folder is C:\windows),
  // which the first write makes from the Windows folder's file; otherwise the Windows folder's
  // file.
  std::filesystem::path StorageFile() const;
  // What the handler of documents recorded, once it has run: its folder, its command line,
  // then its arguments.
  std::filesystem::path OpenedDocuments() const;
  // What the handler of .html files recorded, once it has run, in the same form.
  std::filesystem::path OpenedPages() const;

  // Puts the installed program, a copy of the recording program, into C:\Installed Tool and
  // returns where the menu disc goes: the disc folder, and that program.
  TMenuDisc::TPlace MenuDiscPlace();

  // Starts D:\Launcher.exe with Arguments on the X display DisplayName (":N"). The first one of
  // a standard user's sandbox makes the Windows folder and its storage file read-only first.
  std::unique_ptr<TChildProcess> StartLauncher(const std::string& DisplayName,
                                               const std::vector<std::string>& Arguments = {});

  // Every log written so far (the launchers', the wineserver's, kdm's), for a failure's message.
  std::string Logs() const;

  static constexpr const char* LauncherWindowsPath = "D:\\Launcher.exe";
  static constexpr const char* StorageFileName = "Zelk_Run.ini";

 private:
  // What the system's rights are to a standard user: the Windows folder is read-only (its
  // subfolders stay as wine made them), and so is the storage file in it.
  void MakeWindowsFolderReadOnly();

  TWindowsAccount FAccount;
  std::filesystem::path FRoot;
  std::filesystem::path FServedDisc;
  std::filesystem::path FRecordingProgram;
  std::unique_ptr<TWinePrefix> FPrefix;
  int FLaunchers = 0;
  bool FWindowsFolderReadOnly = false;
};

}  // namespace launcher::end_to_end
