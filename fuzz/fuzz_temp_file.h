#pragma once

// A file of the given name in a private temporary folder made once per fuzzing process (in
// Parent, the system's temporary folder by default), for the readers that take a file rather
// than bytes. A folder in the system's temporary folder is left to its clean-up.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

inline std::filesystem::path MakeFuzzTempFile(
    const std::string& Prefix, const std::string& Name,
    const std::filesystem::path& Parent = std::filesystem::temp_directory_path()) {
  std::string Folder = (Parent / (Prefix + "-XXXXXX")).string();
  if (::mkdtemp(Folder.data()) == nullptr) std::abort();
  return std::filesystem::path(Folder) / Name;
}

// Replaces the file's content with Data.
inline void WriteFuzzFile(const std::filesystem::path& Path, std::span<const unsigned char> Data) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}
