#pragma once

#include <filesystem>
#include <optional>

namespace launcher::tools {

// What `kdm preview` runs the desktop launcher with.
struct TPreviewRequest {
  // An existing folder, absolute and without links: the disc's root.
  std::filesystem::path DiscFolder;
  // The script the launcher is given, an existing file of the disc folder named relative to it;
  // none: the launcher chooses its script as on a disc.
  std::optional<std::filesystem::path> Script;
  // The storage file; none: a scratch one, removed when the preview ends.
  std::optional<std::filesystem::path> IniFile;
  // Whether a change to the disc folder's files starts the menu again (see TPreviewReload).
  bool Reload = true;
  // Whether the inspector (F12) is on from the start: outlines, hotspot maps and the line under
  // the pointer over every window.
  bool Inspect = false;
  // Where the procedures the menu runs are written, as `kdm run` writes them; none: nowhere.
  std::optional<std::filesystem::path> Transcript;
};

// Runs the desktop launcher in this process with the disc folder as a CD-ROM drive of its own,
// until the launcher ends by itself or the preview is interrupted; with Reload, a change to the
// folder's files ends the launcher and starts a new one, on the same storage. Returns the
// launcher's exit code. Throws std::exception with a one-line reason when it cannot run: no
// display, a script that cannot be named as a Windows path, no drive letter left.
// - Linux (preview_launcher_gtk.cpp): the GTK platform, the folder added to its drive table;
//   SIGINT and SIGTERM end it.
// - kdm.exe (preview_launcher_win32.cpp): the Win32 platform, the folder defined as a drive
//   letter for the preview's time; Ctrl-C, Ctrl-Break and the console's close end it.
int RunPreviewLauncher(const TPreviewRequest& Request);

}  // namespace launcher::tools
