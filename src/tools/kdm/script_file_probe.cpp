/*
 * Resolves a file name from a script against a drive table with one entry, the disc folder mounted
 * as D:, then tests for the file or opens it. Both public methods pass over names on a drive first
 * and let ResolveScriptPath split the rest into a plain file or a compound file and its entry.
 * Problem turns a failed lookup into message text, while Read turns it into an empty result.
 */
#include "tools/kdm/script_file_probe.h"

#include "interpreter/script_path.h"
#include "platform/file_system.h"
#include "support/compound_reader.h"

namespace launcher::tools {

namespace {

constexpr char ScriptDrive = 'D';

backends::posix::TDriveTable DiscDrive(const std::filesystem::path& DiscFolder) {
  // A relative folder is made absolute once, so a later change of the working directory does not
  // move the root.
  backends::posix::TDriveTable Drives;
  Drives.Add(ScriptDrive, std::filesystem::absolute(DiscFolder), platform::TDriveKind::Fixed);
  return Drives;
}

// Names on a drive are not looked at.
bool OnADrive(const std::string& FileName) {
  const std::size_t Colon = FileName.find(':');
  // In "pics.dat:logo.bmp" the colon is at 8, so the name is looked up; a compound file with a
  // one-letter name would count as a drive.
  return Colon != std::string::npos && Colon <= 1;
}

}  // namespace

TScriptFileProbe::TScriptFileProbe(const std::filesystem::path& DiscFolder)
    : FFiles(DiscDrive(DiscFolder), std::string(1, ScriptDrive) + ":\\"),
      FScriptFileName(std::string(1, ScriptDrive) + ":\\script.kdm") {}

std::optional<std::string> TScriptFileProbe::Problem(const std::string& FileName) {
  if (OnADrive(FileName)) return std::nullopt;
  const std::size_t Colon = FileName.find(':');
  const interpreter::TScriptPath Path =
      interpreter::ResolveScriptPath(FileName, FScriptFileName, FScriptFileName);
  if (Path.FromDisk) {
    if (FFiles.FileExists(Path.Path)) return std::nullopt;
    return "file \"" + FileName + "\" is not beside the script";
  }
  const std::string Container = FileName.substr(0, Colon);
  try {
    // Opening the entry is the whole test: the stream is dropped at once, and the exception type
    // tells a missing entry from a container that cannot be opened.
    support::TCompoundReaderStream Entry(FFiles, Path.CompoundFile, Path.Path);
  } catch (const support::EFileInCompoundFileNotFound&) {
    return "compound file \"" + Container + "\" holds no entry \"" + Path.Path + "\"";
  } catch (const platform::EFileError&) {
    return "compound file \"" + Container + "\" is not beside the script";
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> TScriptFileProbe::Read(const std::string& FileName) {
  if (OnADrive(FileName)) return std::nullopt;
  const interpreter::TScriptPath Path =
      interpreter::ResolveScriptPath(FileName, FScriptFileName, FScriptFileName);
  try {
    if (Path.FromDisk) {
      const std::string Data = FFiles.ReadFile(Path.Path);
      return std::vector<std::uint8_t>(Data.begin(), Data.end());
    }
    return support::TCompoundReaderStream(FFiles, Path.CompoundFile, Path.Path).ReadAll();
  } catch (const support::EFileInCompoundFileNotFound&) {
    return std::nullopt;
  } catch (const platform::EFileError&) {
    return std::nullopt;
  }
}

}  // namespace launcher::tools
