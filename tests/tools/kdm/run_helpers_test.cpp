// `kdm run` beyond single transcripts: its options, and what survives from one run to the next.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "scripts/kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode writes the \r\n line ends as they stand. The temporary stream closes at the end of
// the statement, so the file is complete before a run reads it, and any earlier text is truncated.
void WriteFile(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

// Takes its argument by value and changes that copy: /tmp/x/launcher.kdm comes back as
// \tmp\x\launcher.kdm, the form in which a refusal quotes a host path.
std::string WindowsSeparators(std::string Path) {
  std::replace(Path.begin(), Path.end(), '/', '\\');
  return Path;
}

// Reads the bytes untranslated, so a comparison also checks the \r\n line ends.
std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Every case must end in status 2 with a message on standard error and nothing on standard output,
// where a run would write its transcript.
TEST(KdmRunOptions, RefusesOptionsThatCannotBeUsedWithExitStatusTwo) {
  TScratchFolder Disc;
  const std::string Drive = "D=" + Disc.Path().string();
  // From the fourth case to the last but one, a valid --drive comes first, so the refusal must
  // come from what follows it. Duplicates are refused as well, rather than the last one winning: D
  // and d are the same drive letter, and 11 is given to --special twice.
  const std::vector<std::vector<std::string>> Cases = {
      {"run", "--drive", "D"},
      {"run", "--drive", "1=" + Disc.Path().string()},
      {"run", "--drive", "D=/no/such/folder"},
      {"run", "--drive", Drive, "--answer", "Maybe"},
      {"run", "--drive", Drive, "--answer", "OK@soon"},
      {"run", "--drive", Drive, "--screen", "1024"},
      {"run", "--drive", Drive, "--screen", "100000x100000"},
      {"run", "--drive", Drive, "--events", (Disc.Path() / "none.txt").string()},
      {"run", "--drive", Drive, "--render", "soon=a.png"},
      {"run", "--drive", Drive, "--shell-result", "many"},
      {"run", "--drive", Drive, "--until", "-5"},
      {"run", "--drive", Drive, "--no-such-option"},
      {"run", "--drive", Drive, "--drive", "d=" + Disc.Path().string()},
      {"run", "--drive", Drive, "--special", "16=C:\\x"},
      {"run", "--drive", Drive, "--special", "C:\\x"},
      {"run", "--drive", Drive, "--special", "11=Menu"},
      {"run", "--drive", Drive, "--special", "11=C:\\A", "--special", "11=C:\\B"},
      {"run", "--drive", Drive, "--exe", "Launcher.exe"},
      {"frobnicate"},
  };
  for (const auto& Arguments : Cases) {
    TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Arguments.back();
    EXPECT_TRUE(Result.Out.empty()) << Arguments.back();
    EXPECT_FALSE(Result.Err.empty()) << Arguments.back();
  }
}

// The two runs are separate calls of RunKdm with different scripts, so the saved values can only
// pass between them through the ini file.
TEST(KdmRunStorage, SavedValuesReachALaterRunAndTheRestOfTheFileStays) {
  TScratchFolder Disc;
  TScratchFolder Home;
  const fs::path Ini = Home.Path() / "Zelk_Run.ini";
  // The comment line, the [Apps] section and the lower-case [storage] header must come through the
  // save unchanged; only the value of Old is replaced.
  const std::string Before =
      "; kept as it is\r\n[Apps]\r\nTool=C:\\Tool\\tool.exe\r\n\r\n[storage]\r\nOld=1\r\n";
  WriteFile(Ini, Before);

  WriteFile(Disc.Path() / "save.kdm",
            "[Start]\r\nSAVETOINI \"Score\",5\r\nSAVETOINI \"Name\",\"Ann Lee\"\r\n"
            "SAVETOINI \"Old\",\"0x1F\"\r\n");
  // The variables start with values other than the saved ones, so the message needs real loads: X
  // goes from 0 to 5, S from none to Ann Lee, and H from 0 to 31, since 0x1F is 16 + 15. SCORE and
  // name differ in case from the saved keys. Missing has no entry, so M must keep its 7.
  WriteFile(Disc.Path() / "load.kdm",
            "[Start]\r\nX=0\r\nS=\"none\"\r\nH=0\r\nM=7\r\n"
            "LOADFROMINI \"SCORE\",X\r\nLOADFROMINI \"name\",S\r\nLOADFROMINI \"Old\",H\r\n"
            "LOADFROMINI \"Missing\",M\r\n"
            "IF X=5 AND S=\"Ann Lee\" AND H=31 AND M=7 THEN\r\nMESSAGE \"loaded\"\r\nENDIF\r\n");
  const std::vector<std::string> Common = {"run", "--drive", "D=" + Disc.Path().string(), "--ini",
                                           Ini.string()};

  auto Save = Common;
  Save.push_back("save.kdm");
  // Stops the test here on failure, as the load below depends on what this run wrote.
  ASSERT_EQ(RunKdm(Save).ExitCode, 0);
  // Old keeps its place with the new value, while Score and Name are added after it in the order
  // they were saved. Strings are stored without their quotes.
  EXPECT_EQ(ReadFile(Ini),
            "; kept as it is\r\n[Apps]\r\nTool=C:\\Tool\\tool.exe\r\n\r\n"
            "[storage]\r\nOld=0x1F\r\nScore=5\r\nName=Ann Lee\r\n");

  auto Load = Common;
  Load.push_back("load.kdm");
  TKdmResult Result = RunKdm(Load);
  // The script shows this text only when all four comparisons hold, so one search covers every
  // load.
  EXPECT_NE(Result.Out.find(R"("text":"loaded")"), std::string::npos) << Result.Out;
}

TEST(KdmRunStart, AScriptThatCannotBeReadIsReportedAndNothingRuns) {
  TScratchFolder Disc;
  // A pipe is found by the directory search but is no file that can be read.
  ASSERT_EQ(::mkfifo((Disc.Path() / "launcher.kdm").c_str(), 0600), 0);
  // No script is named, so the launcher has to find launcher.kdm by itself. The limit of 500 gives
  // the closing event its time and reason.
  TKdmResult Result = RunKdm({"run", "--drive", "D=" + Disc.Path().string(), "--until", "500"});
  // The whole transcript is compared, so any further event would fail the test. The path is
  // escaped twice, once for C++ and once for JSON: the four backslashes here are two in the output
  // and one in the path.
  EXPECT_EQ(
      Result.Out,
      "{\"t\":0,\"ev\":\"title\",\"text\":\" \"}\n"
      "{\"t\":100,\"ev\":\"report\",\"text\":\"Cannot open file \\\"D:\\\\launcher.kdm\\\"\"}\n"
      "{\"t\":500,\"ev\":\"end\",\"reason\":\"until\"}\n");
}

// Each refusal must give status 2, leave the transcript empty and contain all the listed fragments
// of its message.
TEST(KdmRunStart, AnArgumentThatNamesNoScriptIsRefusedSayingHowTheLauncherReadsIt) {
  TScratchFolder Disc;
  fs::create_directories(Disc.Path() / "Menu");
  WriteFile(Disc.Path() / "launcher.kdm", "[Start]\r\n");
  WriteFile(Disc.Path() / "Menu" / "menu.kdm", "[Start]\r\n");
  const std::string Drive = "D=" + Disc.Path().string();
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Said;  // in the message on standard error
  };
  // In the --exe case launcher.kdm exists in the root but not in Menu, so the refusal shows that
  // the argument is resolved against the folder of the --exe path. Start.exe itself is not on the
  // disc. The last two cases tell a drive that was not mapped from one mapped with nothing after
  // the equals sign.
  const std::vector<TCase> Cases = {
      // The disc's folder named once in --drive and again in the argument.
      {{"--drive", Drive, "disc/launcher.kdm"},
       {"no script D:\\disc\\launcher.kdm", "relative to the launcher's folder, D:\\ (see --exe)",
        (Disc.Path() / "disc" / "launcher.kdm").string() + ", which does not exist"}},
      // A host path is a path below the launcher's folder too.
      {{"--drive", Drive, (Disc.Path() / "launcher.kdm").string()},
       {"no script D:" + WindowsSeparators((Disc.Path() / "launcher.kdm").string()),
        "relative to the launcher's folder"}},
      {{"--drive", Drive, "--exe", "D:\\Menu\\Start.exe", "launcher.kdm"},
       {"no script D:\\Menu\\launcher.kdm", "relative to the launcher's folder, D:\\Menu\\"}},
      {{"--drive", Drive, "Menu"}, {"no script D:\\Menu", "Menu, a folder"}},
      {{"--drive", Drive, "E:\\menu.kdm"},
       {"no script E:\\menu.kdm", "read as a Windows path\n", "drive E: is not mapped"}},
      {{"--drive", Drive, "--drive", "E=", "E:\\menu.kdm"}, {"drive E: has no medium"}},
  };
  for (const TCase& Case : Cases) {
    std::vector<std::string> Arguments = {"run"};
    Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
    const TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Case.Arguments.back();
    EXPECT_EQ(Result.Out, "") << Case.Arguments.back();
    for (const std::string& Said : Case.Said) {
      EXPECT_NE(Result.Err.find(Said), std::string::npos) << Said << " in\n" << Result.Err;
    }
  }
  // Named as the launcher sees the disc, each one runs.
  for (const char* Argument :
       {"launcher.kdm", "Menu\\menu.kdm", "menu/MENU.KDM", "D:\\launcher.kdm"}) {
    // The third spelling mixes a forward slash with the wrong letter case and must still find
    // Menu\menu.kdm.
    EXPECT_EQ(RunKdm({"run", "--drive", Drive, "--until", "200", Argument}).ExitCode, 0)
        << Argument;
  }
}

TEST(KdmRunExitStatus, TellsACleanRunFromOneThatShowedAnErrorBoxOrAReport) {
  TScratchFolder Disc;
  // The file exists but holds no bitmap, so LOADFRAME fails on its content and not on a missing
  // file.
  WriteFile(Disc.Path() / "bad.bmp", "not a picture");
  struct TCase {
    const char* Script;
    int Status;
    std::vector<std::string> Options;
  };
  // Message and warning boxes leave the status at 0. NEWGRAPHC lacks an I, which makes it a script
  // error, and 2147483648 is one more than a signed 32-bit integer holds. In the last case the
  // answer is due at 1000 but the run ends at 500, so the ERROR line is never reached.
  const std::vector<TCase> Cases = {
      {"[Start]\r\nMESSAGE \"hello\"\r\nWARNING \"careful\"\r\n", 0, {}},
      {"[Start]\r\nNEWWINDOW W\r\nNEWGRAPHC G,W\r\n", 1, {}},  // a script error's box
      {"[Start]\r\nERROR \"no disc\"\r\n", 1, {}},             // an error box the script shows
      {"[Start]\r\nNEWWINDOW W\r\nNEWGRAPHIC G,W\r\nG.LOADFRAME 1,\"bad.bmp\"\r\n", 1, {}},
      {"[Start]\r\nBIG=2147483648\r\n", 1, {}},  // a top-level report
      // The run ends while the first box waits: the second is in no transcript.
      {"[Start]\r\nMESSAGE \"wait\"\r\nERROR \"late\"\r\n", 0, {"--answer", "OK@1000"}},
  };
  for (const TCase& Case : Cases) {
    // Each case replaces the script of the one before it in the same folder.
    WriteFile(Disc.Path() / "launcher.kdm", Case.Script);
    std::vector<std::string> Arguments = {"run", "--drive", "D=" + Disc.Path().string(), "--until",
                                          "500"};
    Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
    const TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, Case.Status) << Case.Script << Result.Out;
  }
}

TEST(KdmVersion, IsTheProjectsVersion) {
  const TKdmResult Result = RunKdm({"--version"});
  EXPECT_EQ(Result.ExitCode, 0);
  // The left operand has to be a std::string, because two string literals cannot be joined with a
  // plus sign.
  EXPECT_EQ(Result.Out, std::string("kdm ") + PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace launcher::testing
