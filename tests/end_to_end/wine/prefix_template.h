#pragma once

#include <filesystem>

#include "wine_user.h"

namespace launcher::end_to_end {

// The wine prefix that every test copies, made by wineboot once per test run (~10 s) and then
// set up for the tests: drive D: is a CD-ROM drive (each copy points it at its own disc
// folder); a crashing program shows no crash dialog; no window is left to a window manager
// (none runs, and wine would wait for one whenever a window hides); documents ending in .txt
// open with the recording program C:\Document Opener\opener.exe and those ending in .html with
// the recording program C:\Page Opener\browser.exe, which each copy puts there. Nothing of the
// host is reached but the folders each copy maps: drive Z: (the host's root) is removed, so that
// a launcher sees only C: and its disc and no search of a drive walks the host, and the user's
// folders are plain folders of the prefix instead of links to the home folder.
//
// The 32-bit Launcher.exe runs on either kind of Windows: an administrator's template is a
// 64-bit Windows with wine's 32-bit part (WoW64, wine's default), a standard user's a 32-bit
// Windows (WINEARCH=win32), so that one run shows it on both. A standard user's template is
// booted as that user, since wine refuses a prefix that is not its user's and names the profile
// folder C:\users\NAME after the user at wineboot; everything of it and of its copies that wine
// may write is that user's.
inline constexpr const char* DocumentOpenerFolder = "Document Opener";  // in C:
inline constexpr const char* DocumentOpenerProgram = "opener.exe";
inline constexpr const char* PageOpenerFolder = "Page Opener";  // in C:
inline constexpr const char* PageOpenerProgram = "browser.exe";

struct TPrefixTemplate {
  // The template's folder. Its lock, its log and the folders it is made in sit beside it; the
  // folder that holds them is made when missing, and is the user's for a standard user.
  std::filesystem::path Folder;
  TWindowsAccount Account = TWindowsAccount::Administrator;
};

// Copies the template to the new folder To, making the template first when it is missing
// (test programs started together make it once: the others wait on a lock beside it). The
// platform's program files are hard links to the template's, everything that wine may write is
// copied, and made the user's of the template's account.
void CopyPrefixTemplate(const TPrefixTemplate& Template, const std::filesystem::path& To);

// Makes the template anew, replacing an older one: the first step of a test run.
void RebuildPrefixTemplate(const TPrefixTemplate& Template);

}  // namespace launcher::end_to_end
