// The interpreter driven directly on the headless platform, for what transcripts cannot show.

#include "interpreter/interpreter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "interpreter/hotspot_index.h"
#include "interpreter/script_window.h"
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
  sprites::TSprite& Graphic(const char* Name) {
    auto* Graphic = dynamic_cast<TScriptGraphic*>(FInterpreter->FindObject(Name));
    if (Graphic == nullptr) throw std::logic_error(std::string("no graphic ") + Name);
    return Graphic->Sprite();
  }
  // The name of the hotspot that a mouse event over Sprite's Colour goes to; "" for none.
  std::string HotSpotAt(const sprites::TSprite& Sprite, pictures::TColour Colour) const {
    const std::string* Name = FInterpreter->FindHotSpot(Sprite, Colour);
    return Name != nullptr ? *Name : "";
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
  // Assigning the bare name of a procedure gives a variable that refers to the object itself.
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

// Variables made by a run and procedures cut from the script share one table, so X must go as well
// as Old.
TEST_F(InterpreterTest, LoadingAScriptDisposesOfTheOldOne) {
  Load("[Start]\nX=1\n[Old]");
  ASSERT_TRUE(Run("Start"));
  Load("[New]");
  EXPECT_EQ(FInterpreter->FindObject("X"), nullptr);
  EXPECT_EQ(FInterpreter->FindProcedure("Old"), nullptr);
  EXPECT_NE(FInterpreter->FindProcedure("New"), nullptr);
}

// The first load puts a name into the table, so a count of 0 shows that the failed load dropped
// the old script too.
TEST_F(InterpreterTest, AScriptThatCannotBeReadIsAFileErrorWithAnEmptyTable) {
  Load("[Start]");
  EXPECT_THROW(FInterpreter->LoadScript("D:\\missing.kdm"), platform::EFileError);
  EXPECT_EQ(FInterpreter->Names().Count(), 0);
}

TEST_F(InterpreterTest, ACloseRequestStopsNestedRunsAndOnlyTheOutermostCallsTheHandler) {
  int Closes = 0;
  FInterpreter->OnClose = [&Closes] { ++Closes; };
  // The request comes up inside Inner: Y=1 after it is not run, and neither is X=1 in the calling
  // procedure. The outermost run then calls the handler once and clears the request.
  Load("[Start]\nInner\nX=1\n[Inner]\nCLOSELAUNCHER\nY=1");
  EXPECT_TRUE(Run("Start"));
  EXPECT_EQ(Closes, 1);
  EXPECT_FALSE(FInterpreter->CloseRequested());
  EXPECT_EQ(FInterpreter->FindObject("X"), nullptr);
  EXPECT_EQ(FInterpreter->FindObject("Y"), nullptr);

  // A run that is not outermost leaves the request for the outermost run.
  FInterpreter->RequestClose();
  // A null procedure has no lines to run, so only the handling of the pending request at the end
  // of a run is left to see.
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
  // Without this line end, [P0] would follow byte 255 on the same line and not be a header.
  Script += '\n';
  for (int I = 0; I < 10000; ++I)
    Script += "[P" + std::to_string(I) + "]\nX" + std::to_string(I) + "=1\n";
  Load(Script);
  EXPECT_EQ(FInterpreter->Names().Count(), 10000);
  EXPECT_TRUE(Run("P9999"));
}

TEST_F(InterpreterTest, TheHotSpotLookupAnswersForTheExactGraphicAndColour) {
  Load(
      "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWGRAPHIC Other,W\nNEWHOTSPOT Red,255,G\n"
      "NEWHOTSPOT Green,65280,G\nNEWHOTSPOT OtherRed,255,Other\n");
  ASSERT_TRUE(Run("Start"));
  sprites::TSprite& G = Graphic("G");
  EXPECT_EQ(HotSpotAt(G, 255), "RED");
  EXPECT_EQ(HotSpotAt(G, 65280), "GREEN");
  EXPECT_EQ(HotSpotAt(G, 254), "");
  EXPECT_EQ(HotSpotAt(Graphic("OTHER"), 255), "OTHERRED");
  EXPECT_EQ(HotSpotAt(Graphic("OTHER"), 65280), "");
}

TEST_F(InterpreterTest, HotSpotsOfOneGraphicAndColourAnswerInNameOrder) {
  // Made in an order that is neither their name order nor its reverse.
  Load(
      "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWHOTSPOT MIDDLE,255,G\n"
      "NEWHOTSPOT ALPHA,255,G\nNEWHOTSPOT ZED,255,G\n"
      "[TakeAlpha]\nNEWSOUND ALPHA\n"
      "[MakeAlpha]\nNEWHOTSPOT ALPHA,255,G\n"
      "[MoveAlpha]\nNEWHOTSPOT ALPHA,65280,G\n"
      "[TakeGraphic]\nNEWSOUND G\n");
  ASSERT_TRUE(Run("Start")) << FOut.str();
  sprites::TSprite& G = Graphic("G");
  EXPECT_EQ(HotSpotAt(G, 255), "ALPHA");

  // A hotspot whose name another object takes is found no more, though it lives on.
  ASSERT_TRUE(Run("TakeAlpha")) << FOut.str();
  EXPECT_EQ(HotSpotAt(G, 255), "MIDDLE");
  ASSERT_TRUE(Run("MakeAlpha")) << FOut.str();
  EXPECT_EQ(HotSpotAt(G, 255), "ALPHA");
  // A hotspot that takes the name from one of another colour.
  ASSERT_TRUE(Run("MoveAlpha")) << FOut.str();
  EXPECT_EQ(HotSpotAt(G, 255), "MIDDLE");
  EXPECT_EQ(HotSpotAt(G, 65280), "ALPHA");
  // The graphic outlives the loss of its name, and so do the hotspots on it.
  ASSERT_TRUE(Run("TakeGraphic")) << FOut.str();
  EXPECT_EQ(HotSpotAt(G, 255), "MIDDLE");
}

TEST_F(InterpreterTest, HotSpotsGoWithTheScript) {
  Load("[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWHOTSPOT H,255,G\nNEWHOTSPOT LOST,0,W\n");
  // A window is no graphic: the last hotspot stays in the table without one.
  EXPECT_FALSE(Run("Start"));
  EXPECT_NE(FOut.str().find("not supported"), std::string::npos) << FOut.str();
  ASSERT_NE(FInterpreter->FindObject("LOST"), nullptr);
  sprites::TSprite& G = Graphic("G");
  EXPECT_EQ(HotSpotAt(G, 0), "");
  ASSERT_EQ(HotSpotAt(G, 255), "H");
  // The old script's window is released now and freed after the event: its sprites are still
  // there to be asked about.
  Load("[Other]");
  EXPECT_EQ(HotSpotAt(G, 255), "");
}

// What scripts cannot do yet: a hotspot aimed before it is listed or aimed again, and names
// that differ in case.
TEST_F(InterpreterTest, TheHotSpotIndexFollowsEveryChangeOfAHotSpot) {
  Load("[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWGRAPHIC Other,W\n");
  ASSERT_TRUE(Run("Start"));
  sprites::TSprite& G = Graphic("G");
  sprites::TSprite& Other = Graphic("OTHER");
  THotSpotIndex Index;
  THotSpot Upper("B");
  THotSpot Lower("a");
  Index.Aim(Upper, 255, G);
  Index.List("B", Upper);
  Index.List("a", Lower);
  EXPECT_EQ(Index.Find(G, 255), &Upper);
  Index.Aim(Lower, 255, G);
  EXPECT_EQ(Index.Find(G, 255), &Lower);
  // Aimed again, the hotspot leaves its old target.
  Index.Aim(Lower, 255, Other);
  EXPECT_EQ(Index.Find(G, 255), &Upper);
  EXPECT_EQ(Index.Find(Other, 255), &Lower);
  Index.Unlist(Upper);
  Index.Unlist(Upper);
  EXPECT_EQ(Index.Find(G, 255), nullptr);
  // An unlisted hotspot is aimed but not found.
  Index.Aim(Upper, 65280, Other);
  EXPECT_EQ(Index.Find(Other, 65280), nullptr);
  EXPECT_EQ(Upper.Colour(), 65280);
  EXPECT_EQ(Upper.Sprite(), &Other);
}

}  // namespace
}  // namespace launcher::interpreter
