// The interpreter driven directly on the headless platform, for what transcripts cannot show.

#include "interpreter/interpreter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "interpreter/variables.h"

namespace launcher::interpreter {
namespace {

namespace fs = std::filesystem;

class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() {
    std::string Pattern = (fs::temp_directory_path() / "interpreter-test-XXXXXX").string();
    FDisc = ::mkdtemp(Pattern.data());
    backends::headless::THeadlessOptions Options;
    Options.Drives.Add('D', FDisc, backends::posix::TDriveKind::CdRom);
    Options.IniFile = FDisc / "Zelk_Run.ini";
    FPlatform = std::make_unique<backends::headless::THeadlessPlatform>(std::move(Options), FOut);
    FInterpreter = std::make_unique<TInterpreter>(*FPlatform);
  }
  ~InterpreterTest() override {
    FInterpreter.reset();
    fs::remove_all(FDisc);
  }

  void Load(const std::string& Script) {
    std::ofstream(FDisc / "s.kdm", std::ios::binary) << Script;
    FInterpreter->LoadScript("D:\\s.kdm");
  }
  bool Run(const char* Name) {
    return FInterpreter->RunProcedure(FInterpreter->FindProcedure(Name), true);
  }

  fs::path FDisc;
  std::ostringstream FOut;
  std::unique_ptr<backends::headless::THeadlessPlatform> FPlatform;
  std::unique_ptr<TInterpreter> FInterpreter;
};

TEST_F(InterpreterTest, CutsSectionsIntoProcedures) {
  Load("before\n[A]\nx\n\n// c\n[B]\n[C] // not a header\ny\n[Last]");
  const struct {
    const char* Name;
    int FirstLine;
    int LineCount;
  } Expected[] = {{"A", 2, 3}, {"B", 6, 2}, {"Last", 9, 0}};
  for (const auto& Want : Expected) {
    TScriptProcedure* Procedure = FInterpreter->FindProcedure(Want.Name);
    ASSERT_NE(Procedure, nullptr) << Want.Name;
    EXPECT_EQ(Procedure->FFirstLine, Want.FirstLine) << Want.Name;
    EXPECT_EQ(Procedure->FLineCount, Want.LineCount) << Want.Name;
  }
  EXPECT_EQ(FInterpreter->Names().Count(), 3);
}

TEST_F(InterpreterTest, AnObjectThatLostItsNameStaysValidForWhatRefersToIt) {
  Load("[Start]\nRef=Helper\n[Helper]\nMESSAGE \"helper\"\n[Make]\nHelper=1");
  ASSERT_TRUE(Run("Start"));
  auto* Ref = dynamic_cast<TObjectVariable*>(FInterpreter->FindObject("REF"));
  ASSERT_NE(Ref, nullptr);
  TNamedObject* Helper = Ref->FObject;
  // A new object takes the name over; the variable's object lives on, still a procedure.
  FInterpreter->AddNamedObject("Helper", std::make_shared<TNumericVariable>("HELPER", 1));
  EXPECT_EQ(FInterpreter->FindProcedure("Helper"), nullptr);
  EXPECT_EQ(Ref->FObject, Helper);
  auto* Procedure = dynamic_cast<TScriptProcedure*>(Ref->FObject);
  ASSERT_NE(Procedure, nullptr);
  EXPECT_EQ(Procedure->FName, "Helper");
  EXPECT_TRUE(FInterpreter->RunProcedure(Procedure, true));
  EXPECT_NE(FOut.str().find("\"text\":\"helper\""), std::string::npos);
}

TEST_F(InterpreterTest, LoadingAScriptDisposesOfTheOldOne) {
  Load("[Start]\nX=1\n[Old]");
  ASSERT_TRUE(Run("Start"));
  Load("[New]");
  EXPECT_EQ(FInterpreter->FindObject("X"), nullptr);
  EXPECT_EQ(FInterpreter->FindProcedure("Old"), nullptr);
  EXPECT_NE(FInterpreter->FindProcedure("New"), nullptr);
}

TEST_F(InterpreterTest, AScriptThatCannotBeReadIsAFileErrorWithAnEmptyTable) {
  Load("[Start]");
  EXPECT_THROW(FInterpreter->LoadScript("D:\\missing.kdm"), platform::EFileError);
  EXPECT_EQ(FInterpreter->Names().Count(), 0);
}

TEST_F(InterpreterTest, ACloseRequestStopsNestedRunsAndOnlyTheOutermostCallsTheHandler) {
  int Closes = 0;
  FInterpreter->OnClose = [&Closes] { ++Closes; };
  Load("[Start]\nInner\nX=1\n[Inner]\nCLOSELAUNCHER\nY=1");
  EXPECT_TRUE(Run("Start"));
  EXPECT_EQ(Closes, 1);
  EXPECT_FALSE(FInterpreter->CloseRequested());
  EXPECT_EQ(FInterpreter->FindObject("X"), nullptr);
  EXPECT_EQ(FInterpreter->FindObject("Y"), nullptr);

  // A run that is not outermost leaves the request for the outermost run.
  FInterpreter->RequestClose();
  EXPECT_TRUE(FInterpreter->RunProcedure(nullptr, false));
  EXPECT_TRUE(FInterpreter->CloseRequested());
  EXPECT_EQ(Closes, 1);
  EXPECT_TRUE(FInterpreter->RunProcedure(nullptr, true));
  EXPECT_EQ(Closes, 2);
}

TEST_F(InterpreterTest, GetProcedureLineRefusesIndexesOutsideTheProcedure) {
  Load("[A]\none\n[B]");
  TScriptProcedure& A = *FInterpreter->FindProcedure("A");
  EXPECT_EQ(FInterpreter->GetProcedureLine(A, 0), "one");
  EXPECT_THROW(FInterpreter->GetProcedureLine(A, 1), std::logic_error);
  EXPECT_THROW(FInterpreter->GetProcedureLine(A, -1), std::logic_error);
}

TEST_F(InterpreterTest, TenThousandProceduresAndGarbageLoad) {
  std::string Script;
  // Bytes of every value before the first section: never run, but read and cut like the rest.
  for (int I = 1; I < 256; ++I) Script += static_cast<char>(I);
  Script += '\n';
  for (int I = 0; I < 10000; ++I)
    Script += "[P" + std::to_string(I) + "]\nX" + std::to_string(I) + "=1\n";
  Load(Script);
  EXPECT_EQ(FInterpreter->Names().Count(), 10000);
  EXPECT_TRUE(Run("P9999"));
}

}  // namespace
}  // namespace launcher::interpreter
