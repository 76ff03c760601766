#pragma once

#include <filesystem>

namespace launcher::end_to_end {

// The wine prefix that every test copies, made by wineboot once per test run (~10 s) and then
// set up for the tests: drive D: is a CD-ROM drive (each copy points it at its own disc
// folder); a crashing program shows no crash dialog; no window is left to a window manager
// (none runs, and wine would wait for one whenever a window hides); documents ending in .txt
// open with the recording program C:\Document Opener\opener.exe and those ending in .html with
// the recording program C:\Page Opener\browser.exe, which each copy puts there; the user's folders
// are plain folders of the prefix instead of links to the home folder. Drive Z: (the host's root)
// is removed, so that a launcher sees only C: and its disc and no search of a drive walks the host.
inline constexpr const char* DocumentOpenerFolder = "Document Opener";  // in C:
inline constexpr const char* DocumentOpenerProgram = "opener.exe";
inline constexpr const char* PageOpenerFolder = "Page Opener";  // in C:
inline constexpr const char* PageOpenerProgram = "browser.exe";

// Copies the template at Folder to the new folder To, making the template first when it is
// missing (test programs started together make it once: the others wait on a lock beside it).
// The platform's program files are hard links to the template's, everything that wine may
// write is copied.
void CopyPrefixTemplate(const std::filesystem::path& Folder, const std::filesystem::path& To);

// Makes the template at Folder anew, replacing an older one: the first step of a test run.
void RebuildPrefixTemplate(const std::filesystem::path& Folder);

}  // namespace launcher::end_to_end
