/*
 * Imitates the system shell without starting anything: an open request is only recorded. Shortcuts
 * are read from real host files, which the drive table finds from their Windows paths.
 */
#include "backends/headless/headless_shell.h"

#include "backends/headless/shortcut_file.h"

namespace launcher::backends::headless {

namespace {

const char* ShowName(platform::TShowMode Show) {
  switch (Show) {
    case platform::TShowMode::Maximized:
      return "maximized";
    case platform::TShowMode::Hidden:
      return "hidden";
    case platform::TShowMode::Normal:
      break;
  }
  return "normal";
}

}  // namespace

std::int32_t THeadlessShell::Open(const platform::TShellRequest& Request) {
  FTranscript.Write("shell", {{"verb", TTranscript::Text(Request.Verb)},
                              {"file", TTranscript::Text(Request.File)},
                              {"params", TTranscript::Text(Request.Parameters)},
                              {"dir", TTranscript::Text(Request.Directory)},
                              {"show", ShowName(Request.Show)},
                              {"result", FResult}});
  return FResult;
}

std::string THeadlessShell::SpecialFolder(std::uint8_t Id) {
  // Ids come unchecked from the caller: 15 is the last one stored, and 16 to 255 give an empty
  // path instead of reading past the array.
  return Id < SpecialFolderCount ? FSpecialFolders[Id] : std::string();
}

std::optional<platform::TShortcut> THeadlessShell::ReadShortcut(const std::string& Path,
                                                                bool Resolve) {
  const auto Host = FFiles.ToHostPath(Path);
  if (!Host) return std::nullopt;
  auto Shortcut = ReadShortcutFile(*Host);
  // Without Resolve the stored target is returned as it is, even if nothing exists there.
  if (!Shortcut || !Resolve) return Shortcut;
  const std::string& Target = Shortcut->Target;
  // The target is a Windows path, so it is looked up through the drive table and not on the host
  // directly.
  if (!FFiles.FileExists(Target) && !FFiles.FolderKey(Target)) return std::nullopt;
  return Shortcut;
}

}  // namespace launcher::backends::headless
