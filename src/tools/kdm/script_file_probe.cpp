#include "tools/kdm/script_file_probe.h"

#include "interpreter/script_path.h"
#include "platform/file_system.h"
#include "support/compound_reader.h"

namespace launcher::tools {

namespace {

constexpr char ScriptDrive = 'D';

backends::posix::TDriveTable ScriptFolderDrive(const std::filesystem::path& ScriptPath) {
  backends::posix::TDriveTable Drives;
  std::filesystem::path Folder = std::filesystem::absolute(ScriptPath).parent_path();
  Drives.Add(ScriptDrive, Folder, platform::TDriveKind::Fixed);
  return Drives;
}

}  // namespace

TScriptFileProbe::TScriptFileProbe(const std::filesystem::path& ScriptPath)
    : FFiles(ScriptFolderDrive(ScriptPath), std::string(1, ScriptDrive) + ":\\"),
      FScriptFileName(std::string(1, ScriptDrive) + ":\\script.kdm") {}

std::optional<std::string> TScriptFileProbe::Problem(const std::string& FileName) {
  const std::size_t Colon = FileName.find(':');
  if (Colon != std::string::npos && Colon <= 1) return std::nullopt;
  const interpreter::TScriptPath Path =
      interpreter::ResolveScriptPath(FileName, FScriptFileName, FScriptFileName);
  if (Path.FromDisk) {
    if (FFiles.FileExists(Path.Path)) return std::nullopt;
    return "file \"" + FileName + "\" is not beside the script";
  }
  const std::string Container = FileName.substr(0, Colon);
  try {
    support::TCompoundReaderStream Entry(FFiles, Path.CompoundFile, Path.Path);
  } catch (const support::EFileInCompoundFileNotFound&) {
    return "compound file \"" + Container + "\" holds no entry \"" + Path.Path + "\"";
  } catch (const platform::EFileError&) {
    return "compound file \"" + Container + "\" is not beside the script";
  }
  return std::nullopt;
}

}  // namespace launcher::tools
