#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kdm/kdm_main.h"

namespace launcher::testing {

struct TKdmResult {
  int ExitCode = 0;
  std::string Out;
  std::string Err;

  std::vector<std::string> Lines() const {
    std::vector<std::string> Result;
    std::istringstream In(Out);
    // A last line without a line end still counts, and empty output gives no lines.
    for (std::string Line; std::getline(In, Line);) Result.push_back(Line);
    return Result;
  }
};

// The status `kdm run` ends a run with that printed Transcript: 1 when it shows an error box or
// a top-level report, else 0.
inline int RunStatusOf(const std::string& Transcript) {
  const bool Failed = Transcript.find(R"(,"ev":"msgbox","kind":"error",)") != std::string::npos ||
                      Transcript.find(R"(,"ev":"report",)") != std::string::npos;
  return Failed ? 1 : 0;
}

// Runs `kdm ARGUMENTS...` in this process.
inline TKdmResult RunKdm(const std::vector<std::string>& Arguments) {
  std::ostringstream Out;
  std::ostringstream Err;
  TKdmResult Result;
  Result.ExitCode = tools::KdmMain(Arguments, Out, Err);
  Result.Out = Out.str();
  Result.Err = Err.str();
  return Result;
}

// A new empty folder, removed with the object.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "launcher-test-XXXXXX").string();
    FPath = ::mkdtemp(Pattern.data());
  }
  // A copy would remove the same folder a second time, while the other object still uses it.
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  ~TScratchFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

}  // namespace launcher::testing
