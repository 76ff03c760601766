#pragma once

// A computer laid out for one headless run: drives as host folders, files on them by their
// Windows paths, special folders, mutexes other launchers own and the storage file; the run's
// transcript reduced to the lines a test asks about.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disc_builder.h"
#include "kdm_runner.h"

namespace launcher::testing {

class TMachineLayout {
 public:
  // D: is the disc (a CD-ROM drive) with the launcher at D:\Launcher.exe.
  TMachineLayout() { Drive('D', "cdrom"); }

  // Drive Letter of KIND (cdrom, removable, fixed, remote, ramdisk).
  std::filesystem::path Drive(char Letter, const std::string& Kind) {
    const std::filesystem::path Folder = FScratch.Path() / std::string(1, Letter);
    std::filesystem::create_directories(Folder);
    FDrives[Letter] = Kind;
    return Folder;
  }

  // The host path of a Windows path on one of the drives ("C:\Apps\x.exe").
  std::filesystem::path Host(const std::string& WindowsPath) const {
    std::filesystem::path Path = FScratch.Path() / std::string(1, WindowsPath.at(0));
    std::string Rest = WindowsPath.substr(3);
    for (std::size_t Cut; (Cut = Rest.find('\\')) != std::string::npos; Rest.erase(0, Cut + 1)) {
      Path /= Rest.substr(0, Cut);
    }
    return Rest.empty() ? Path : Path / Rest;
  }

  // Writes a file (its folders too) at a Windows path.
  void File(const std::string& WindowsPath, const std::string& Content = "") {
    std::filesystem::create_directories(Host(WindowsPath).parent_path());
    WriteFile(Host(WindowsPath), Content);
  }
  void Folder(const std::string& WindowsPath) {
    std::filesystem::create_directories(Host(WindowsPath));
  }

  void Special(int Id, const std::string& WindowsPath) {
    FOptions.push_back("--special");
    FOptions.push_back(std::to_string(Id) + "=" + WindowsPath);
  }
  void Option(const std::string& Name, const std::string& Value) {
    FOptions.push_back(Name);
    FOptions.push_back(Value);
  }

  std::filesystem::path Ini() const { return FScratch.Path() / "Zelk_Run.ini"; }

  // Runs the script as D:\launcher.kdm; the transcript lines whose "ev" is one of Events, each
  // as compact JSON without the time.
  std::vector<std::string> Run(const std::string& Script, const std::vector<std::string>& Events,
                               const std::vector<std::string>& Extra = {}) {
    File("D:\\launcher.kdm", Script);
    std::vector<std::string> Arguments = {"run", "--ini", Ini().string()};
    for (const auto& [Letter, Kind] : FDrives) {
      Arguments.push_back("--drive");
      Arguments.push_back(std::string(1, Letter) + "=" +
                          (FScratch.Path() / std::string(1, Letter)).string() + "," + Kind);
    }
    Arguments.insert(Arguments.end(), FOptions.begin(), FOptions.end());
    Arguments.insert(Arguments.end(), Extra.begin(), Extra.end());
    const TKdmResult Result = RunKdm(Arguments);
    FLastErr = Result.Err;
    std::vector<std::string> Lines;
    for (const std::string& Line : Result.Lines()) {
      nlohmann::ordered_json Json = nlohmann::ordered_json::parse(Line);
      const std::string Event = Json["ev"];
      for (const std::string& Wanted : Events) {
        if (Wanted == Event) {
          Json.erase("t");
          Lines.push_back(Json.dump());
        }
      }
    }
    return Lines;
  }

  const std::string& LastErr() const { return FLastErr; }

 private:
  TScratchFolder FScratch;
  std::map<char, std::string> FDrives;
  std::vector<std::string> FOptions;
  std::string FLastErr;
};

}  // namespace launcher::testing
