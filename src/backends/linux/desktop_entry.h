#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/linux/user_environment.h"

namespace launcher::backends::linux_system {

// A desktop entry file (the .desktop launcher files of freedesktop desktops) is refused unread
// above this size; a real one is a few kilobytes.
inline constexpr std::uintmax_t MaxDesktopEntrySize = std::uintmax_t{1024} * 1024;

// What an application's desktop entry says. Text is UTF-8.
struct TDesktopEntry {
  std::vector<std::string> Command;  // the program's words, Command[0] the program; never empty
  std::string Exec;                  // the Exec value, its key-file escapes undone
  std::string WorkingDirectory;      // the Path key; empty when it has none
  std::string TryExec;               // empty when it has none
  bool Hidden = false;               // the entry counts as deleted
  bool Terminal = false;             // the program wants a terminal
};

// The [Desktop Entry] group of a desktop entry text when it is an application (Type
// Application) with a command that is well formed; nothing otherwise. Whether it may be
// started is StartableDesktopEntry's business.
std::optional<TDesktopEntry> ParseDesktopEntry(std::string_view Text);

// The desktop entry file at HostFile; nothing when it is not a regular file, is larger than
// MaxDesktopEntrySize or does not parse. Never blocks on a FIFO or a device.
std::optional<TDesktopEntry> ReadDesktopEntry(const std::filesystem::path& HostFile);

// What starting a desktop entry runs.
struct TDesktopLaunch {
  std::filesystem::path Program;       // absolute
  std::vector<std::string> Arguments;  // the rest of the command, field codes removed
  std::string WorkingDirectory;        // the Path key; empty when it has none
  // The same command for a launcher that fills in the field codes itself and splits the result
  // as a POSIX shell does (GIO): Program and every word single-quoted, '%' doubled, the field
  // codes left where they stood (%k already filled in with HostFile).
  std::string ShellCommand;
};

// The one judgement of whether the desktop entry at HostFile may be started, and with what.
// Nothing when it does not read (ReadDesktopEntry), is Hidden, wants a terminal, names in
// TryExec a program that is not there (an absolute path, or a bare name looked up on
// Environment's PATH), or its program is neither absolute nor found on PATH, is there but no
// regular file, or is named with a field code. NoDisplay and the desktop lists (OnlyShowIn ...)
// only hide an entry from menus and do not stop it.
std::optional<TDesktopLaunch> ReadStartableDesktopEntry(const std::filesystem::path& HostFile,
                                                        const TUserEnvironment& Environment);

// The words of an Exec value (its key-file escapes already undone) under the desktop entry
// quoting rules: words are separated by spaces and tabs; a double-quoted part keeps its blanks,
// and a backslash in it makes the next '"', '`', '$' or '\' plain. Outside quotes "%%" is '%'
// and the field codes (%f %F %u %U %i %c %k and the old %d %D %n %N %v %m) are removed; a word
// that was nothing but field codes goes with them. Nothing for an unclosed quote, an unknown
// field code or a command without words.
std::optional<std::vector<std::string>> SplitExecCommand(std::string_view Exec);

// The Windows command-line text that splits (posix::SplitWindowsCommandLine) into Arguments
// again: a word with a blank or a double quote, and the empty word, are quoted, with the
// backslashes before a quote doubled and the quote escaped.
std::string JoinWindowsCommandLine(const std::vector<std::string>& Arguments);

}  // namespace launcher::backends::linux_system
