// `kdm run` beyond single transcripts: its options, and what survives from one run to the next.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "scripts/kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

TEST(KdmRunOptions, RefusesOptionsThatCannotBeUsedWithExitStatusTwo) {
  TScratchFolder Disc;
  const std::string Drive = "D=" + Disc.Path().string();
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

TEST(KdmRunStorage, SavedValuesReachALaterRunAndTheRestOfTheFileStays) {
  TScratchFolder Disc;
  TScratchFolder Home;
  const fs::path Ini = Home.Path() / "Zelk_Run.ini";
  const std::string Before =
      "; kept as it is\r\n[Apps]\r\nTool=C:\\Tool\\tool.exe\r\n\r\n[storage]\r\nOld=1\r\n";
  WriteFile(Ini, Before);

  WriteFile(Disc.Path() / "save.kdm",
            "[Start]\r\nSAVETOINI \"Score\",5\r\nSAVETOINI \"Name\",\"Ann Lee\"\r\n"
            "SAVETOINI \"Old\",\"0x1F\"\r\n");
  WriteFile(Disc.Path() / "load.kdm",
            "[Start]\r\nX=0\r\nS=\"none\"\r\nH=0\r\nM=7\r\n"
            "LOADFROMINI \"SCORE\",X\r\nLOADFROMINI \"name\",S\r\nLOADFROMINI \"Old\",H\r\n"
            "LOADFROMINI \"Missing\",M\r\n"
            "IF X=5 AND S=\"Ann Lee\" AND H=31 AND M=7 THEN\r\nMESSAGE \"loaded\"\r\nENDIF\r\n");
  const std::vector<std::string> Common = {"run", "--drive", "D=" + Disc.Path().string(), "--ini",
                                           Ini.string()};

  auto Save = Common;
  Save.push_back("save.kdm");
  ASSERT_EQ(RunKdm(Save).ExitCode, 0);
  EXPECT_EQ(ReadFile(Ini),
            "; kept as it is\r\n[Apps]\r\nTool=C:\\Tool\\tool.exe\r\n\r\n"
            "[storage]\r\nOld=0x1F\r\nScore=5\r\nName=Ann Lee\r\n");

  auto Load = Common;
  Load.push_back("load.kdm");
  TKdmResult Result = RunKdm(Load);
  EXPECT_NE(Result.Out.find(R"("text":"loaded")"), std::string::npos) << Result.Out;
}

TEST(KdmRunStart, AScriptThatCannotBeReadIsReportedAndNothingRuns) {
  TScratchFolder Disc;
  // A pipe is found by the directory search but is no file that can be read.
  ASSERT_EQ(::mkfifo((Disc.Path() / "launcher.kdm").c_str(), 0600), 0);
  TKdmResult Result = RunKdm({"run", "--drive", "D=" + Disc.Path().string(), "--until", "500"});
  EXPECT_EQ(
      Result.Out,
      "{\"t\":0,\"ev\":\"title\",\"text\":\" \"}\n"
      "{\"t\":100,\"ev\":\"report\",\"text\":\"Cannot open file \\\"D:\\\\launcher.kdm\\\"\"}\n"
      "{\"t\":500,\"ev\":\"end\",\"reason\":\"until\"}\n");
}

}  // namespace
}  // namespace launcher::testing
