// Runs every disc under cases/ through `kdm run` and compares the whole transcript and the exit
// status (the case's expected_exit, else 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// The directory iterator gives entries in no fixed order, so sorting keeps the order of the cases
// stable. Loose files beside the case folders are skipped.
std::vector<std::string> CaseNames() {
  std::vector<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(SCRIPT_CASES_DIR)) {
    if (Entry.is_directory()) Names.push_back(Entry.path().filename().string());
  }
  std::sort(Names.begin(), Names.end());
  return Names;
}

std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The search resumes behind the inserted text, so a To that contains From is not expanded again.
// From must not be empty: an empty string is found at every position and the loop would not end.
void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
  for (std::size_t At = Text.find(From); At != std::string::npos;
       At = Text.find(From, At + To.size())) {
    Text.replace(At, From.size(), To);
  }
}

// A file that cannot be opened leaves Status at 0, and text that is no number also gives 0.
int ExpectedExit(const fs::path& Folder) {
  std::ifstream In(Folder / "expected_exit");
  int Status = 0;
  In >> Status;
  return Status;
}

class ScriptCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptCase, PrintsTheExpectedTranscript) {
  const fs::path Folder = fs::path(SCRIPT_CASES_DIR) / GetParam();
  TScratchFolder Scratch;
  std::vector<std::string> Arguments = {"run", "--drive", "D=" + Folder.string()};
  std::ifstream ArgsFile(Folder / "args");
  for (std::string Line; std::getline(ArgsFile, Line);) {
    // Each remaining line becomes one argument, spaces included.
    if (Line.empty() || Line[0] == '#') continue;
    ReplaceAll(Line, "{case}", Folder.string());
    ReplaceAll(Line, "{tmp}", Scratch.Path().string());
    Arguments.push_back(Line);
  }

  TKdmResult Result = RunKdm(Arguments);
  EXPECT_EQ(Result.ExitCode, ExpectedExit(Folder)) << Result.Err;

  const fs::path Expected = Folder / "expected.jsonl";
  // The temporary stream closes at the end of its statement, so the comparison below reads back
  // what was just written.
  if (std::getenv("UPDATE_TRANSCRIPTS") != nullptr) {
    std::ofstream(Expected, std::ios::binary) << Result.Out;
  }
  EXPECT_EQ(Result.Out, ReadText(Expected));
}

// The folder name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptCase, ::testing::ValuesIn(CaseNames()),
                         [](const auto& Info) { return Info.param; });

}  // namespace
}  // namespace launcher::testing
