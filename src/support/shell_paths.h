#pragma once

#include <string>
#include <string_view>

// Small fixes and parts of Windows-form paths.
namespace launcher::support {

// Path with a backslash at its end: one is appended unless it ends in a backslash already.
// An empty path becomes "\".
std::string AddTrailingBackslash(std::string_view Path);

// The folder part of a path, up to and including its last backslash or colon; empty when it
// has neither.
std::string ExtractFilePath(std::string_view Path);

// The name part of a path, after its last backslash or colon.
std::string ExtractFileName(std::string_view Path);

// The folder of a path without a backslash at its end, except where the backslash follows the
// drive ("C:\" of "C:\x.exe", "C:\Apps" of "C:\Apps\x.exe").
std::string ExtractFileDir(std::string_view Path);

// The drive of a path ("D:" of "D:\Launcher.exe"); empty when it has none.
std::string ExtractFileDrive(std::string_view Path);

// The extension of a file name, from its last full stop, or empty.
std::string ExtractFileExt(std::string_view Name);

// Path of a shortcut file: ".lnk" is appended unless the path already ends in ".lnk" in any
// case of ASCII letters.
std::string EnsureShortcutExtension(std::string_view Path);

}  // namespace launcher::support
