#include "main/script_choice.h"

#include "main/file_exists_by_find.h"
#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace launcher::main {

namespace {

std::string LauncherFolder(const std::string& ExeName) {
  return support::AddTrailingBackslash(support::ExtractFilePath(ExeName));
}

}  // namespace

std::string ScriptNamedBy(const std::string& ExeName, const std::string& Argument) {
  if (Argument.find(':') != std::string::npos) return Argument;
  return LauncherFolder(ExeName) + Argument;
}

std::string ChooseScript(platform::TFileSystem& Files, const std::string& ExeName,
                         const std::vector<std::string>& Arguments) {
  const std::string Dir = LauncherFolder(ExeName);
  const std::string Name =
      Arguments.empty() ? Dir + "launcher.kdm" : ScriptNamedBy(ExeName, Arguments.front());
  if (FileExistsByFind(Files, Name)) return Name;

  // A given but missing script is never replaced by another one.
  if (!Arguments.empty()) return {};
  for (const platform::TFileEntry& Entry : Files.Find(Dir + "*.*")) {
    if (!Entry.Directory &&
        support::UpperCaseAscii(support::ExtractFileExt(Entry.Name)) == ".KDM") {
      return Dir + Entry.Name;
    }
  }
  return {};
}

}  // namespace launcher::main
