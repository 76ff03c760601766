/*
 * Keeps a set of named files in memory so that tests can run file-reading code without a disk. A
 * test fills the map, and whole-file reads and existence checks answer from it; the other queries
 * return fixed neutral results and don't consult it.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::sprites::testing {

// Files by name, for the loaders that read through the file system; no folders, no drives.
class TFakeFiles : public platform::TFileSystem {
 public:
  std::vector<platform::TFileEntry> Find(const std::string&) override { return {}; }
  std::unique_ptr<platform::TFolderListing> OpenFolder(const std::string&) override {
    return nullptr;
  }
  // Throws even for a path that is in the map: contents can be had only through ReadFile.
  std::unique_ptr<platform::TInputFile> OpenRead(const std::string& Path) override {
    throw platform::EFileError("Cannot open file \"" + Path + "\"");
  }
  std::string ReadFile(const std::string& Path) override {
    // The key must match exactly, with case and slashes: "d:\\a.bmp" does not find "D:\\a.bmp".
    const auto Found = Files.find(Path);
    if (Found == Files.end()) throw platform::EFileError("Cannot open file \"" + Path + "\"");
    return Found->second;
  }
  bool FileExists(const std::string& Path) const override { return Files.count(Path) != 0; }
  std::optional<platform::TFileStamp> FileStamp(const std::string&) const override { return {}; }
  std::optional<platform::TFolderKey> FolderKey(const std::string&) const override {
    return std::nullopt;
  }
  platform::TDriveKind DriveKind(char) const override { return platform::TDriveKind::None; }
  std::uint32_t SilenceDriveErrors() override { return 0; }
  void RestoreDriveErrors(std::uint32_t) override {}
  std::string CurrentDirectory() const override { return "D:\\"; }
  bool SetCurrentDirectory(const std::string&) override { return false; }

  std::map<std::string, std::string> Files;
};

}  // namespace launcher::sprites::testing
