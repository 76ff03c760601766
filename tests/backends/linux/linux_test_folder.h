#pragma once

// A fresh folder for one test, and the files the Linux system-service tests lay out in it.

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace launcher::backends::linux_system::testing {

// A new folder below the temporary folder, removed with the object.
class TTestFolder {
 public:
  TTestFolder() {
    std::string Template = (std::filesystem::temp_directory_path() / "linux_sys_XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = std::filesystem::canonical(Template);
  }
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;
  ~TTestFolder() {
    std::error_code Error;
    std::filesystem::remove_all(FPath, Error);
  }

  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::filesystem::path& Relative) const {
    return FPath / Relative;
  }

  // Writes a file below the folder, making the folders on the way; Mode is its permission.
  std::filesystem::path Write(const std::filesystem::path& Relative, std::string_view Content,
                              mode_t Mode = 0644) const {
    const std::filesystem::path File = FPath / Relative;
    std::filesystem::create_directories(File.parent_path());
    std::ofstream(File, std::ios::binary | std::ios::trunc) << Content;
    ::chmod(File.c_str(), Mode);
    return File;
  }

 private:
  std::filesystem::path FPath;
};

inline std::optional<std::string> ReadText(const std::filesystem::path& File) {
  std::ifstream Input(File, std::ios::binary);
  if (!Input) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>());
}

// The content of a file that a started program writes and then renames into place, once it is
// there; nothing when it does not come within a generous while.
inline std::optional<std::string> WaitForFile(const std::filesystem::path& File) {
  for (int Round = 0; Round < 1000; ++Round) {
    if (auto Text = ReadText(File)) return Text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// A program that writes its arguments, one a line, then its working folder to Out (written
// aside and renamed, so that the file appears whole).
inline std::string RecorderScript(const std::filesystem::path& Out) {
  return "#!/bin/sh\n"
         "printf '%s\\n' \"$@\" > '" +
         Out.string() +
         ".part'\n"
         "pwd >> '" +
         Out.string() +
         ".part'\n"
         "mv '" +
         Out.string() + ".part' '" + Out.string() + "'\n";
}

}  // namespace launcher::backends::linux_system::testing
