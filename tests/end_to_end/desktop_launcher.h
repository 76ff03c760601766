#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "menu_disc.h"
#include "program_record.h"

namespace launcher::end_to_end {

// A desktop launcher under test: one backend's launcher program with everything of one test that
// it touches, and the ways its effects are seen there. The desktop suite drives every backend
// the same way; where they differ (the sandbox, how the program starts, where the storage file
// lives, how a started program is observed, the paths' forms, the time-outs) is this object's.
class TDesktopLauncher {
 public:
  virtual ~TDesktopLauncher() = default;

  // The disc folder, which holds the launcher program; a launcher starts in it.
  virtual std::filesystem::path Disc() const = 0;
  // A folder off the disc that the launcher reaches by path, in which a test makes its own.
  virtual std::filesystem::path Elsewhere() const = 0;
  // Where the test's programs, the X server among them, write their logs.
  virtual std::filesystem::path LogFolder() const = 0;
  // The storage file that the launcher reads and writes, where the suite finds what it stored.
  virtual std::filesystem::path StorageFile() const = 0;
  // The storage file that an earlier launcher or an installer left for this one, where the
  // suite puts an installation record before the run: StorageFile() itself where the launcher
  // may write that. A standard user of Windows cannot write the Windows folder's file, which an
  // administrator's launchers use: the launcher reads it until its first write, which copies
  // it to the user's own, StorageFile(), and writes there.
  virtual std::filesystem::path EarlierStorageFile() const = 0;
  // The record of the desktop's opener of documents, once it has run.
  virtual std::filesystem::path OpenedDocuments() const = 0;

  // Puts the installed program, a recording one, into place and returns where the menu disc
  // goes and how the launcher names that program.
  virtual TMenuDisc::TPlace MenuDiscPlace() = 0;

  // HostPath as the launcher, and the programs it starts, name it: in a script's argument, a
  // program's folder, a document handed over.
  virtual std::string PathName(const std::filesystem::path& HostPath) const = 0;

  // What the recording program wrote at Path, which exists.
  virtual TProgramRecord ReadRecord(const std::filesystem::path& Path) const = 0;

  // Starts a launcher in the disc folder with Arguments on the X display DisplayName (":N").
  virtual std::unique_ptr<TChildProcess> Start(const std::string& DisplayName,
                                               const std::vector<std::string>& Arguments) = 0;

  // How long a launcher may take to show its first window, or to end when another one holds
  // its identity.
  virtual std::chrono::milliseconds StartTimeout() const = 0;

  // Ends every program that the test's launchers left running, before the logs are read; the
  // processes' objects then only reap them.
  virtual void EndPrograms() = 0;
};

}  // namespace launcher::end_to_end
