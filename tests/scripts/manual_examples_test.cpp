// Runs every example of docs/script-language.md through `kdm run`, so that none goes stale.
//
// An example is a fenced block marked kdm; it becomes launcher.kdm of a disc served as the
// CD-ROM drive D: (the launcher is D:\Launcher.exe), which also holds these files:
//   logo.bmp       80 x 60, blue
//   button1.bmp    40 x 30, green;  button2.bmp  40 x 30, yellow
//   mask.bmp       40 x 30, white on the left half, black on the right half
//   map.bmp        40 x 30, black, the left half red (script colour 255)
//   menu.rgn       a window shape: 200 x 120 without its top-left 20 x 20 corner
//   pics.dat       a compound file with the entries logo.bmp and map.bmp
//   click.wav      a short wave sound
//   DiscID.txt     the disc identity MYDISC
//   Programs\app.exe, Programs\setup.exe   empty files that stand for programs
// Leading comment lines of an example may say:
//   // shows: error "TEXT"   the run shows exactly this script-error box
//   // shows: report         the run ends in the launcher's top-level error report
//   // run: OPTIONS          more options of `kdm run`, separated by spaces
//   // events: MS KIND X Y   one line of pointer input (`kdm run --events`)
// Without a "shows" line the run must show no script-error box and no report, and `kdm check`
// must find nothing in the script. A fenced block
// marked jsonl right after an example lists transcript lines that must appear in that order;
// each matches a line that holds the same members (others, such as "t", may be left out).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "disc_builder.h"
#include "kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

struct TExample {
  int Line = 0;  // of the opening fence, counted from 1
  std::string Script;
  std::vector<std::string> Expected;
};

void PrintTo(const TExample& Example, std::ostream* Out) {
  *Out << "the example at line " << Example.Line;
}

std::vector<TExample> ReadExamples() {
  std::ifstream In(MANUAL_PATH);
  std::vector<TExample> Examples;
  std::string Line;
  int Number = 0;
  bool InKdm = false;
  bool InJsonl = false;
  bool JsonlBelongs = false;  // no other block since the last example
  while (std::getline(In, Line)) {
    ++Number;
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (InKdm || InJsonl) {
      if (Line == "```") {
        InKdm = InJsonl = false;
      } else if (InKdm) {
        Examples.back().Script += Line + "\r\n";
      } else if (JsonlBelongs && !Line.empty()) {
        Examples.back().Expected.push_back(Line);
      }
      continue;
    }
    if (Line == "```kdm") {
      InKdm = true;
      Examples.push_back({Number, {}, {}});
      JsonlBelongs = true;
    } else if (Line == "```jsonl") {
      InJsonl = true;
      EXPECT_TRUE(JsonlBelongs && !Examples.empty())
          << "line " << Number << ": a jsonl block follows no example";
    } else if (Line.rfind("```", 0) == 0) {
      InJsonl = true;  // another kind of block: skipped, and it ends the example's reach
      JsonlBelongs = false;
    }
  }
  return Examples;
}

// The leading comment lines of a script.
std::vector<std::string> Directives(const std::string& Script) {
  std::vector<std::string> Result;
  std::istringstream In(Script);
  for (std::string Line; std::getline(In, Line) && Line.rfind("//", 0) == 0;) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Result.push_back(Line);
  }
  return Result;
}

std::optional<std::string> After(const std::string& Line, const std::string& Prefix) {
  if (Line.rfind(Prefix, 0) != 0) return std::nullopt;
  return Line.substr(Prefix.size());
}

void BuildDisc(const fs::path& Disc) {
  constexpr pictures::TPixel Black = 0x000000;
  constexpr pictures::TPixel White = 0xFFFFFF;
  constexpr pictures::TPixel Red = 0xFF0000;
  fs::create_directories(Disc / "Programs");
  WriteFile(Disc / "logo.bmp", BmpOf(Picture(80, 60, 0x0000FF)));
  WriteFile(Disc / "button1.bmp", BmpOf(Picture(40, 30, 0x00FF00)));
  WriteFile(Disc / "button2.bmp", BmpOf(Picture(40, 30, 0xFFFF00)));
  WriteFile(Disc / "mask.bmp", BmpOf(Picture(40, 30, Black, {{0, 0, 20, 30, White}})));
  WriteFile(Disc / "map.bmp", BmpOf(Picture(40, 30, Black, {{0, 0, 20, 30, Red}})));
  WriteFile(Disc / "shape.bmp", BmpOf(Picture(200, 120, White, {{0, 0, 20, 20, Black}})));
  WriteFile(Disc / "click.wav", WaveOf(800));
  WriteFile(Disc / "DiscID.txt", std::string("MYDISC\r\n"));
  WriteFile(Disc / "Programs" / "app.exe", std::string());
  WriteFile(Disc / "Programs" / "setup.exe", std::string());
  ASSERT_EQ(RunKdm({"shape", (Disc / "shape.bmp").string(), (Disc / "menu.rgn").string()}).ExitCode,
            0);
  fs::remove(Disc / "shape.bmp");
  ASSERT_EQ(RunKdm({"pack", (Disc / "pics.dat").string(), (Disc / "logo.bmp").string(),
                    (Disc / "map.bmp").string()})
                .ExitCode,
            0);
}

// Whether every member of Expected is in Actual with the same value.
bool Holds(const nlohmann::json& Actual, const nlohmann::json& Expected) {
  if (!Actual.is_object()) return false;
  for (const auto& [Key, Value] : Expected.items()) {
    if (!Actual.contains(Key) || Actual[Key] != Value) return false;
  }
  return true;
}

bool IsScriptErrorBox(const nlohmann::json& Line) {
  static const std::regex Tail(" of procedure \".*\"\\.$");
  return Line.value("ev", "") == "msgbox" && Line.value("kind", "") == "error" &&
         std::regex_search(Line.value("text", ""), Tail);
}

class ManualExample : public ::testing::TestWithParam<TExample> {};

TEST_P(ManualExample, RunsAsTheManualSays) {
  const TExample& Example = GetParam();
  TScratchFolder Scratch;
  const fs::path Disc = Scratch.Path() / "disc";
  BuildDisc(Disc);
  WriteFile(Disc / "launcher.kdm", Example.Script);

  std::vector<std::string> Arguments = {"run", "--drive", "D=" + Disc.string() + ",cdrom"};
  std::optional<std::string> ShownError;
  bool ShowsReport = false;
  std::string Events;
  for (const std::string& Line : Directives(Example.Script)) {
    if (auto Text = After(Line, "// shows: error ")) {
      ShownError = nlohmann::json::parse(*Text).get<std::string>();
    } else if (Line == "// shows: report") {
      ShowsReport = true;
    } else if (auto Options = After(Line, "// run: ")) {
      std::istringstream Words(*Options);
      for (std::string Word; Words >> Word;) Arguments.push_back(Word);
    } else if (auto Event = After(Line, "// events: ")) {
      Events += *Event + "\n";
    }
  }
  if (!Events.empty()) {
    WriteFile(Scratch.Path() / "events.txt", Events);
    Arguments.push_back("--events");
    Arguments.push_back((Scratch.Path() / "events.txt").string());
  }

  const TKdmResult Result = RunKdm(Arguments);
  ASSERT_EQ(Result.ExitCode, RunStatusOf(Result.Out)) << Result.Err;
  std::vector<nlohmann::json> Transcript;
  for (const std::string& Line : Result.Lines()) Transcript.push_back(nlohmann::json::parse(Line));
  SCOPED_TRACE("transcript:\n" + Result.Out);

  std::vector<std::string> ErrorBoxes;
  bool Reported = false;
  for (const nlohmann::json& Line : Transcript) {
    if (IsScriptErrorBox(Line)) ErrorBoxes.push_back(Line["text"]);
    if (Line.value("ev", "") == "report") Reported = true;
  }
  if (ShownError) {
    EXPECT_EQ(ErrorBoxes, std::vector<std::string>{*ShownError});
  } else {
    EXPECT_TRUE(ErrorBoxes.empty()) << ErrorBoxes.front();
  }
  EXPECT_EQ(Reported, ShowsReport);

  std::size_t Next = 0;
  for (const std::string& Text : Example.Expected) {
    const nlohmann::json Wanted = nlohmann::json::parse(Text);
    while (Next < Transcript.size() && !Holds(Transcript[Next], Wanted)) ++Next;
    ASSERT_LT(Next, Transcript.size()) << "missing, in this order: " << Text;
    ++Next;
  }
}

// The examples that show on purpose a mistake that fails silently, by a line of theirs, and
// what kdm check says of them: "LINE: kind" (the lines of the example).
const std::map<std::string, std::vector<std::string>>& ShownMistakes() {
  static const std::map<std::string, std::vector<std::string>> Mistakes = {
      {"the inner IF matched the ENDIF below", {"4: warning", "6: warning"}},
  };
  return Mistakes;
}

// kdm check gives no false alarms: an example that runs without a script error has no finding
// (but those that show a silent mistake), with the disc's files opened.
TEST_P(ManualExample, HasNoCheckFinding) {
  const TExample& Example = GetParam();
  for (const std::string& Line : Directives(Example.Script)) {
    if (Line.rfind("// shows: ", 0) == 0) GTEST_SKIP() << "the example shows a fault";
  }
  std::vector<std::string> Expected;
  for (const auto& [Line, Findings] : ShownMistakes()) {
    if (Example.Script.find(Line) != std::string::npos) Expected = Findings;
  }
  TScratchFolder Scratch;
  const fs::path Disc = Scratch.Path() / "disc";
  BuildDisc(Disc);
  WriteFile(Disc / "launcher.kdm", Example.Script);
  const std::string Script = (Disc / "launcher.kdm").string();
  const TKdmResult Result = RunKdm({"check", Script});
  std::vector<std::string> Found;
  for (const std::string& Line : Result.Lines()) {
    const std::string Rest = Line.substr(Script.size() + 1);
    Found.push_back(Rest.substr(0, Rest.find(": ", Rest.find(':') + 2)));
  }
  EXPECT_EQ(Found, Expected) << Result.Out;
  EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
}

INSTANTIATE_TEST_SUITE_P(Manual, ManualExample, ::testing::ValuesIn(ReadExamples()),
                         [](const auto& Info) { return "Line" + std::to_string(Info.param.Line); });

}  // namespace
}  // namespace launcher::testing
