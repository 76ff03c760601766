// kdm check: faulty scripts give their FILE:LINE: kind: reports, correct ones none (the sample
// disc and every fixture that runs without a script error).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as given. The stream is a temporary that closes at the end of
// the statement, so the file is complete before a command reads it.
void WriteText(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

// Appends the value as four bytes, lowest first: 300 becomes 2C 01 00 00.
void AppendInt(std::string& Bytes, std::int32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8) {
    Bytes += static_cast<char>((static_cast<std::uint32_t>(Value) >> Shift) & 0xFF);
  }
}

// A compound file whose entries hold their own names as data.
void WriteContainer(const fs::path& Path, const std::vector<std::string>& Entries) {
  std::string Bytes;
  // An entry is name length, name, data length, data, with nothing before the first or after the
  // last. A.bmp thus takes 4 + 5 + 4 + 5 = 18 bytes.
  for (const std::string& Name : Entries) {
    AppendInt(Bytes, static_cast<std::int32_t>(Name.size()));
    Bytes += Name;
    AppendInt(Bytes, static_cast<std::int32_t>(Name.size()));
    Bytes += Name;
  }
  WriteText(Path, Bytes);
}

// The reports without their messages: "LINE: kind".
std::vector<std::string> Kinds(const TKdmResult& Result, const std::string& Script) {
  std::vector<std::string> Found;
  for (const std::string& Line : Result.Lines()) {
    // EXPECT, since ASSERT works only in functions that return void. The path has to go before the
    // search for colons below, as it may hold colons of its own.
    EXPECT_TRUE(Line.starts_with(Script + ":")) << Line;
    const std::string Rest = Line.substr(Script.size() + 1);
    // The first colon ends the line number, and the search goes on two characters later, at the
    // kind. In "3: error: text" the colon is at 1, the search starts at 3 and finds the next ": "
    // at 8, which leaves "3: error".
    const std::size_t Kind = Rest.find(": ", Rest.find(':') + 2);
    Found.push_back(Rest.substr(0, Kind));
  }
  return Found;
}

struct TFaultCase {
  const char* Title;
  const char* Script;
  std::vector<std::string> Expected;  // "LINE: error" or "LINE: warning", in line order
};

TEST(CheckCommandTest, ReportsTheFaultsOfEachScriptAtItsLine) {
  const std::vector<TFaultCase> Cases = {
      {"odd quotes; lines before the first header never run",
       "FOO \"\n[Start]\nMESSAGE \"hi\nMESSAGE \"a \"\"b\"\"\"\n",
       {"3: error"}},
      {"IF without ENDIF, ENDIF without IF, indented IF and ENDIF",
       "[Start]\nX=1\nIF X=1 THEN\nMESSAGE \"a\"\n[Next]\nENDIF\nX=1\nIF X=1 THEN\n  IF X=1 "
       "THEN\n  ENDIF\nENDIF\n",
       {"3: error", "6: warning", "9: warning", "10: warning"}},
      {"spaces around = in property writes and assignments",
       "[Start]\nNEWWINDOW W\nW.LEFT =10\nW.TOP= 10\nX =1\nY= 1\nW.WIDTH=10\n",
       {"3: error", "4: error", "5: error", "6: warning"}},
      {"spacing of comparisons and connectors",
       "[Start]\nX=1\nIF X = 1 THEN\nENDIF\nIF X=1  AND X=1 THEN\nENDIF\nIF X=1 AN X=1 THEN\n"
       "ENDIF\nIF X=1 AND\nENDIF\nIF X=1 AND X=1 XOR X<>1 THEN\nENDIF\nIF X THEN\nENDIF\n",
       {"3: error", "5: error", "7: error", "9: error", "13: warning"}},
      {"spaces between parameters",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G, W\nNEWGRAPHIC H ,W\nNEWGRAPHIC K,W\nMESSAGE  \"a\"\n",
       {"3: error", "4: error", "6: error"}},
      {"commands, methods and properties the object's kind lacks",
       "[Start]\nNEWWINDOW W\nNEWSOUND S\nNEWGRAPHIC G,W\nNEWHOTSPOT H,255,G\nW.PLAY\nS.LEFT=1\n"
       "FOO\nH.SHOW\nG.LEFT=W.CURRENTNO\nW.VISIBLE=1\nS.PLAY\nIF G.COLOUR=1 THEN\nENDIF\n",
       {"6: error", "7: error", "8: error", "9: error", "10: error", "13: error"}},
      {"parameter counts",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nW.CENTER 1\nG.LOADFRAME 1\nG.SCROLL 1,2,3,4\n"
       "NEWSCROLLTOLIST L,G,G\nL.NEXT 1,2\nMESSAGE \"a\",\"b\"\nG.STOPANIMATION\nW.SHOW 1,2\n",
       {"4: error", "5: error", "6: error", "8: warning", "9: error"}},
      {"procedures that no section defines, or called with parameters; names in use",
       "[Start]\nGo\nStart X\nStart\nNEWWINDOW START\nNEWWINDOW W\n[Again]\nNEWWINDOW W\n",
       {"2: error", "3: error", "5: error", "8: warning"}},
      {"a variable set to values of two types: certain on one straight path, else maybe",
       "[Start]\nX=1\nIF X=1 THEN\nX=\"s\"\nENDIF\nSetY\n[Other]\nY=\"t\"\n[SetY]\nY=2\n"
       "IF X=1 THEN\nZ=1\nENDIF\nZ=\"u\"\n",
       {"4: error", "10: warning", "14: warning"}},
      {"headers that are none, padded names, duplicates",
       "[Start] // begin\n[ Go ]\n[Start]// begin\n[START]\n",
       {"1: error", "2: warning", "4: warning"}},
      {"event procedures of objects the script never creates",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWSCROLLTOLIST L,G,G\n[W_Show]\n[ghost_Click]\n"
       "[W_Change]\n[L_Change]\n[g_MouseEnter]\n",
       {"6: warning", "7: warning"}},
      {"variables: types, object variables, unknown names",
       "[Start]\nNEWWINDOW "
       "W\nV=W\nX=V.LEFT\nN=1\nN=\"a\"\nV.LEFT=5\nV.SHOW\nN.SHOW\nW=1\nM=NOTHING\n"
       "Z=99999999999\n",
       {"4: error", "6: error", "9: error", "10: error", "11: error", "12: error"}},
      {"property writes of the wrong kind",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWAPPLICATION APP\nS=\"t\"\nW.LEFT=\"x\"\n"
       "APP.DESCRIPTION=5\nG.FRAME=W\nW.VISIBLE=S\nAPP.DIRECTFROMCD=1\nAPP.CDID=S\nV=W\n"
       "G.LEFT=V\nG.TOP=W.LEFT\n",
       {"6: error", "7: error", "8: error", "9: error", "13: error"}},
      {"parameters of the wrong kind; an object variable's object is not known",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWSOUND SND\nNEWGRAPHIC G9,SND\n"
       "NEWHOTSPOT H,\"red\",G\nNEWANIMATION A,G,\"Sideways\",1,1,100\n"
       "NEWANIMATION B,G,\"PingPong\",1,1,100,\"x\"\nG.PLAYANIMATION W\nMESSAGE 5\nSETTITLE W\n"
       "SND.LOAD 5\nREQUESTDISC 1,\"x\"\nLOADFROMINI \"k\",W\nNEWSCROLLTOLIST L,G,G\n"
       "L.NEXT \"x\"\nL.SCROLLTO \"x\"\nL.SCROLLTO G,100\nSAVETOINI 1,W\nV=G\nNEWGRAPHIC G2,V\n"
       "L.SCROLLTO V\n",
       {"5: error", "6: error", "7: error", "8: warning", "9: error", "10: error", "11: error",
        "12: error", "13: error", "14: error", "16: error", "17: error"}},
      {"comparisons of different kinds, and of objects by order",
       "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nA=1\nIF A=\"1\" THEN\nENDIF\nIF W<G THEN\nENDIF\n"
       "IF W<>G AND A<W.LEFT THEN\nENDIF\nV=W\nIF A=1 AND V>=G THEN\nENDIF\n"
       "IF V=W OR V>=G THEN\nENDIF\n",
       {"5: error", "7: error", "12: error", "14: warning"}},
  };
  for (const TFaultCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    TScratchFolder Folder;
    const std::string Script = (Folder.Path() / "launcher.kdm").string();
    WriteText(Script, Case.Script);
    const TKdmResult Result = RunKdm({"check", Script});
    // The lists are compared whole, so an extra report fails as much as a missing one.
    EXPECT_EQ(Kinds(Result, Script), Case.Expected) << Result.Out;
    // Warnings alone leave the exit code at 0, as in the row on event procedures, which gives two
    // of them.
    const bool AnyError = Result.Out.find(": error: ") != std::string::npos;
    EXPECT_EQ(Result.ExitCode, AnyError ? 1 : 0);
  }
}

TEST(CheckCommandTest, NamesTheParameterOrPropertyAndTheKinds) {
  TScratchFolder Folder;
  const std::string Script = (Folder.Path() / "launcher.kdm").string();
  WriteText(Script,
            "[Start]\nNEWWINDOW W\nNEWSOUND SND\nMESSAGE 5\nW.LEFT=\"x\"\nNEWGRAPHIC G,SND\nN=1\n"
            "IF N=\"1\" THEN\nENDIF\n");
  const std::string Out = RunKdm({"check", Script}).Out;
  EXPECT_NE(Out.find("MESSAGE takes a string as parameter 1, not a number"), std::string::npos)
      << Out;
  EXPECT_NE(Out.find("property \"LEFT\" of \"W\" takes a number, not a string"), std::string::npos)
      << Out;
  EXPECT_NE(Out.find("NEWGRAPHIC takes a window or a graphic as parameter 2, not a sound"),
            std::string::npos)
      << Out;
  EXPECT_NE(Out.find("of a number with a string"), std::string::npos) << Out;
}

TEST(CheckCommandTest, LooksForLoadedFilesBesideTheScriptAndInItsContainers) {
  TScratchFolder Folder;
  // The disc has Pictures and Here.BMP where the script writes both in lower case with a backslash
  // between, so a file must be found regardless of case and separator.
  fs::create_directory(Folder.Path() / "Pictures");
  WriteText(Folder.Path() / "Pictures" / "Here.BMP", "x");
  WriteText(Folder.Path() / "menu.rgn", "x");
  WriteContainer(Folder.Path() / "pics.dat", {"A.bmp", "splash.rgn", "click.wav"});
  const std::string Script = (Folder.Path() / "launcher.kdm").string();
  WriteText(Script,
            "[Start]\n"
            "NEWWINDOW W\n"
            "NEWGRAPHIC G,W\n"
            "G.LOADFRAME 1,\"pictures\\here.bmp\",\"missing.bmp\"\n"   // 4
            "G.LOADMASK 1,\"PICS.DAT:a.BMP\",\"pics.dat:b.bmp\"\n"     // 5
            "G.LOADHOTSPOT 1,\"none.dat:c.bmp\",\"none.dat:d.bmp\"\n"  // 6: said once
            "W.LOADSHAPE \"menu.rgn\"\n"
            "W.LOADSHAPE \"pics.dat:splash.rgn\"\n"
            "W.LOADSHAPE \"shape.rgn\"\n"  // 9
            "NEWSOUND S\n"
            "S.LOAD \"pics.dat:click.wav\"\n"
            "S.LOAD \"click.wav\"\n"         // 12
            "G.LOADFRAME 1,\"E:\\x.bmp\"\n"  // another drive: not looked at
            "F=\"gone.bmp\"\n"
            "G.LOADFRAME 1,F\n");  // not a literal: not looked at
  const TKdmResult Result = RunKdm({"check", Script});
  EXPECT_EQ(Kinds(Result, Script),
            (std::vector<std::string>{"4: error", "5: error", "6: error", "9: error", "12: error"}))
      << Result.Out;
  // The kinds do not say which of the two files in a line was meant, so the message must name the
  // missing one.
  EXPECT_NE(Result.Out.find("missing.bmp"), std::string::npos);
  EXPECT_NE(Result.Out.find("holds no entry \"b.bmp\""), std::string::npos);
  EXPECT_EQ(Result.ExitCode, 1);
}

TEST(CheckCommandTest, UnreadableScriptsAndUsage) {
  TScratchFolder Folder;
  const std::string Good = (Folder.Path() / "good.kdm").string();
  WriteText(Good, "[Start]\nMESSAGE \"hi\"\n");
  EXPECT_EQ(RunKdm({"check", Good}).ExitCode, 0);
  // One readable script does not make up for one that cannot be read. Exit code 2 is kept apart
  // from 1, which stands for errors found in a script.
  const TKdmResult Missing = RunKdm({"check", Good, (Folder.Path() / "none.kdm").string()});
  EXPECT_EQ(Missing.ExitCode, 2);
  EXPECT_NE(Missing.Err.find("none.kdm"), std::string::npos);
  EXPECT_EQ(RunKdm({"check"}).ExitCode, 2);
}

TEST(CheckCommandTest, TheSampleDiscHasNoFault) {
  const fs::path Script = fs::path(DEMO_DISC_DIR) / "launcher.kdm";
  // A wrong path stops the test here instead of showing up as an odd result of the check.
  ASSERT_TRUE(fs::is_regular_file(Script));
  const TKdmResult Result = RunKdm({"check", Script.string()});
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.ExitCode, 0);
}

TEST(CheckCommandTest, FixturesThatRunWithoutScriptErrorsHaveNoFault) {
  int Checked = 0;
  for (const auto& Entry : fs::recursive_directory_iterator(SCRIPT_CASES_DIR)) {
    std::string Extension = Entry.path().extension().string();
    // The extension is put in lower case so that .KDM counts too. The cast is needed because
    // tolower is undefined for negative values other than EOF, and a char may be negative.
    for (char& Ch : Extension) Ch = static_cast<char>(std::tolower(static_cast<unsigned char>(Ch)));
    if (!Entry.is_regular_file() || Extension != ".kdm") continue;
    // A fixture meant to show a script error shows it in an error box "... of procedure".
    fs::path Case = Entry.path().parent_path();
    while (!fs::exists(Case / "expected.jsonl")) Case = Case.parent_path();
    std::ifstream Expected(Case / "expected.jsonl");
    const std::string Transcript((std::istreambuf_iterator<char>(Expected)), {});
    // The transcript is JSON, where a quote inside a string has a backslash before it, hence the
    // backslash in the text searched for.
    if (Transcript.find("of procedure \\\"") != std::string::npos) continue;
    SCOPED_TRACE(Entry.path().string());
    const TKdmResult Result = RunKdm({"check", Entry.path().string()});
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.ExitCode, 0);
    ++Checked;
  }
  // Without this the test would pass unnoticed if the filters above skipped every script.
  EXPECT_GT(Checked, 0);
}

TEST(CheckCommandTest, TheHeadersFixtureShowsItsFaults) {
  // This fixture has errors, so it could not pass the test above; its findings are listed here
  // instead.
  const std::string Script = std::string(SCRIPT_CASES_DIR) + "/headers/launcher.kdm";
  EXPECT_EQ(
      Kinds(RunKdm({"check", Script}), Script),
      (std::vector<std::string>{"1: error", "3: warning", "7: warning", "11: error", "16: error"}));
}

}  // namespace
}  // namespace launcher::testing
