/*
 * Reads single fields of a shortcut through the shell. The public readers share one loader, which
 * turns a failed read into nullopt, and they turn that into an empty text.
 */
#include "support/shortcut_readers.h"

#include "support/shell_paths.h"

namespace launcher::support {

namespace {

// Only exceptions derived from std::exception are absorbed; anything else still reaches the
// caller.
std::optional<platform::TShortcut> Load(platform::TShell& Shell, const std::string& Path,
                                        bool Resolve) {
  try {
    return Shell.ReadShortcut(EnsureShortcutExtension(Path), Resolve);
  } catch (const std::exception&) {
    // A reader never fails loudly: a shortcut that cannot be read has nothing in it.
    return std::nullopt;
  }
}

}  // namespace

std::string ShortcutTarget(platform::TShell& Shell, const std::string& Path, bool Resolve) {
  const auto Shortcut = Load(Shell, Path, Resolve);
  return Shortcut ? Shortcut->Target : std::string();
}

std::string ShortcutArguments(platform::TShell& Shell, const std::string& Path) {
  // Resolve stays false because the arguments do not depend on the target, so one that has moved
  // need not be looked for.
  const auto Shortcut = Load(Shell, Path, false);
  return Shortcut ? Shortcut->Arguments : std::string();
}

std::string ShortcutWorkingDirectory(platform::TShell& Shell, const std::string& Path) {
  const auto Shortcut = Load(Shell, Path, false);
  return Shortcut ? Shortcut->WorkingDirectory : std::string();
}

}  // namespace launcher::support
