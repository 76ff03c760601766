// What one short script shows: the texts of its message boxes and top-level reports, in order.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "kdm_runner.h"

namespace launcher::testing {
namespace {

// Feeds short scripts to kdm as the launcher.kdm of an otherwise empty disc and compares what the
// user would be shown. ShownTexts does the run and reduces the JSON transcript to a list of texts;
// the table below pairs scripts with the list they must give, and Of completes the wording that
// script errors share. One test stands outside the table because its script is generated and its
// error names a place that is not pinned down. Other events, such as window titles, are dropped,
// so the table says nothing about them.
struct TMessageCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, as GoogleTest demands.
  const char* Name;
  const char* Script;                 // the whole launcher.kdm, lines separated by \n
  // Faults in the script come as message boxes that name line and procedure, while run-time
  // failures come as reports without a place. X=Y gives the first kind, X=2147483648 the second,
  // since it looks like a number but does not fit 32 bits. A box with no text is an element "",
  // which is not the same as no element.
  std::vector<std::string> Expected;  // msgbox and report texts, "report: " marks a report
};

// Each call gets a disc of its own, so nothing one script leaves there can reach the next. The
// exit status is not looked at: a run that printed no events gives an empty list, and no case in
// the table expects that.
std::vector<std::string> ShownTexts(const std::string& Script) {
  TScratchFolder Disc;
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before kdm starts. Some cases name this file again, for example as a bitmap that is
  // not valid.
  std::ofstream(Disc.Path() / "launcher.kdm", std::ios::binary) << Script;
  // No script is named, so the run starts launcher.kdm from the drive. No screen size is given
  // either, and the cases on window sizes rely on the default of 1024 by 768: 25 percent of the
  // width is 256, and 50 percent of the height is 384.
  TKdmResult Result = RunKdm({"run", "--drive", "D=" + Disc.Path().string()});
  std::vector<std::string> Texts;
  for (const std::string& Line : Result.Lines()) {
    // Every output line must be a JSON object of its own. A line that does not parse throws, which
    // fails the test instead of being passed over.
    auto Event = nlohmann::json::parse(Line);
    // Boxes from MESSAGE, ERROR and WARNING and those for script faults all arrive as this event,
    // so a case cannot tell them apart except by their text.
    if (Event["ev"] == "msgbox") Texts.push_back(Event["text"]);
    // The conversion is spelled out because operator+ for strings is a template, and its deduction
    // does not consider implicit conversions from a JSON value.
    if (Event["ev"] == "report") Texts.push_back("report: " + Event["text"].get<std::string>());
  }
  return Texts;
}

// Of("Start") gives the text ' of procedure "Start".', ready to follow a line number. It returns a
// std::string, which is what lets the table join it to plain literals with +.
const std::string Of(const char* Procedure) {
  return std::string(" of procedure \"") + Procedure + "\".";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TMessageCase and keep this name. Without it a failing case would be described by the raw bytes
// of the struct.
void PrintTo(const TMessageCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Procedures that each call the next twice would run for ages: the run stops after two million
// statements with one error box, its callers end as after any error, and the next run goes on.
TEST(ScriptMessagesOfLongRuns, ARunOfTooManyStatementsStops) {
  // [First] runs before [Start]. Its MESSAGE stands after the call that is stopped, so it would
  // appear if the stop ended the called procedures and not their caller too.
  std::string Script = "[First]\nP1\nMESSAGE \"not shown\"\n";
  // Plain assignments show nothing, and repeating them raises no error because the type of X stays
  // the same. They add statements without adding calls, which keeps the script short and the
  // nesting shallow.
  const std::string Body = [] {
    std::string Lines;
    for (int I = 0; I < 1000; ++I) Lines += "X=1\n";
    return Lines;
  }();
  // Each level doubles the number of runs: P1 runs once, P2 twice, and P13 would run 4096 times.
  // That makes 8191 procedure runs of at least 1000 statements, over eight million and well past
  // the limit of two million. The calls go only 13 deep, far from the 1000 at which nesting is
  // stopped, so the statement limit is the one that is met.
  for (int Level = 1; Level <= 12; ++Level) {
    const std::string Next = "P" + std::to_string(Level + 1);
    Script += "[P" + std::to_string(Level) + "]\n" + Body + Next + "\n" + Next + "\n";
  }
  // P13 ends the chain: level 12 calls it, and it calls nothing. [Start] belongs to the next run,
  // whose message can appear only if the count of the stopped run does not hold it back.
  Script += "[P13]\n" + Body + "[Start]\nMESSAGE \"the menu goes on\"\n";
  const std::vector<std::string> Shown = ShownTexts(Script);
  // The elements are indexed below, so a wrong count has to end the test here. Two texts also mean
  // that the twelve or so callers being unwound added no error boxes of their own.
  ASSERT_EQ(Shown.size(), 2u);
  // The line and procedure are left open, because they depend on just where in the generated text
  // the count runs out. The lack of a "report: " prefix shows that this is a message box.
  EXPECT_TRUE(Shown[0].starts_with("Procedure run stopped after 2000000 statements in line "))
      << Shown[0];
  EXPECT_EQ(Shown[1], "the menu goes on");
}

// The fixture holds no state; it only carries the parameter type that the table is instantiated
// with.
class ScriptMessages : public ::testing::TestWithParam<TMessageCase> {};

// The lists must agree in number, order and exact text. A message too many fails a case as surely
// as a missing one, which is why many scripts contain "not shown" after the point where they
// should stop.
TEST_P(ScriptMessages, ShowsWhatTheLanguageSays) {
  EXPECT_EQ(ShownTexts(GetParam().Script), GetParam().Expected);
}

const TMessageCase Cases[] = {
    // Statements
    {"TypeIsFixedByTheFirstValue",
     "[Start]\nX=5\nX=\"a\"",
     {"Variable (\"X\") previously set to a different type - line 2" + Of("Start")}},
    {"SpaceBeforeEqualsMakesANewName",
     "[Start]\nX = 5\nIF X=5 THEN\nENDIF",
     {"Expression not understood - line 2" + Of("Start")}},
    {"ObjectsAreNoVariables",
     "[Start]\nStart=1",
     {"Variable (\"START\") previously set to a "
      "different type - line 1" +
      Of("Start")}},
    {"UnterminatedQuote",
     "[Start]\n\n\nMESSAGE \"a",
     {"Unterminated quote in line 3" + Of("Start")}},
    {"MissingEndif",
     "[Start]\nIF 1=1 THEN\nMESSAGE \"x\"",
     {"Invalid IF...ENDIF structure starting at line 1" + Of("Start")}},
    {"ElseIsNoStatement",
     "[Start]\nELSE",
     {"Specified method or procedure not supported in line 1" + Of("Start")}},
    {"IfAloneIsACommand",
     "[Start]\nIF",
     {"Specified method or procedure not supported in line 1" + Of("Start")}},
    {"InvalidVariableName", "[Start]\nW.LEFT=5", {"Invalid variable name in line 1" + Of("Start")}},
    {"ValueThatIsNoValue", "[Start]\nX=Y", {"Expression not understood - line 1" + Of("Start")}},
    {"NameAlone",
     "[Start]\nX=1\nX",
     {"Procedure name or method call expected - line 2" + Of("Start")}},
    {"ProcedureTakesNoParameters",
     "[Start]\nSub 1\n[Sub]",
     {"Specified method or procedure not supported in line 1" + Of("Start")}},
    {"ProcedureCallIgnoresTheRestAfterADot",
     "[Start]\nSub.WHATEVER 1\n[Sub]\nMESSAGE \"sub\"",
     {"sub"}},
    {"MethodOfASimpleVariable",
     "[Start]\nWIN=1\nWIN.SHOW",
     {"Attempt to call methods of simple variable in line 2" + Of("Start")}},
    {"PropertyOfAnObjectWithoutProperties",
     "[Start]\nStart.LEFT=1",
     {"Unknown or read-only property, or wrong property type - line 1" + Of("Start")}},
    {"EmptyNameIsAVariable", "[Start]\n=5\nX=\"\"\nMESSAGE X", {""}},
    {"CommentsOutsideQuotesOnly",
     "[Start]\nMESSAGE \"a//b\" // note\nMESSAGE \"c\"//",
     {"a//b", "c"}},
    {"CaseOutsideQuotesDoesNotMatter",
     "[Start]\nmessage \"Keep Case\"\nx=1\nIF X=1 then\nMessage \"yes\"\nendif",
     {"Keep Case", "yes"}},
    {"ErrorEndsTheWholeChain",
     "[Start]\nA\nMESSAGE \"not shown\"\n[A]\nB\nMESSAGE \"not shown\"\n[B]\nNOPE",
     {"Specified method or procedure not supported in line 1" + Of("B")}},
    {"ErrorEndsOnlyItsOwnStartProcedure",
     "[First]\nNOPE\n[Start]\nMESSAGE \"start\"",
     {"Specified method or procedure not supported in line 1" + Of("First"), "start"}},
    {"EndlessRecursionStops",
     "[Start]\nLoop\n[Loop]\nLoop",
     {"Procedure calls nested more than 1000 deep in line 1" + Of("Loop")}},

    // Blocks
    {"BlockRunsOrIsSkipped",
     "[Start]\nX=1\nIF X=1 THEN\nMESSAGE \"one\"\nENDIF\nIF X=2 THEN\nMESSAGE "
     "\"two\"\nENDIF\nMESSAGE \"after\"",
     {"one", "after"}},
    {"ThenIsOptional", "[Start]\nIF 1=1\nMESSAGE \"yes\"\nENDIF", {"yes"}},
    {"NestedColumnOneBlocks",
     "[Start]\nIF 1=2 THEN\nIF 1=1 THEN\nMESSAGE \"inner\"\nENDIF\nMESSAGE "
     "\"outer\"\nENDIF\nMESSAGE \"end\"",
     {"end"}},
    {"IndentedInnerIfIsNotCounted",
     "[Start]\nIF 1=2 THEN\n  IF 1=1 THEN\n  ENDIF\nMESSAGE \"between\"\nENDIF\nMESSAGE \"end\"",
     {"end"}},
    {"IndentedIfMatchesTheFirstColumnOneEndif",
     "[Start]\n  IF 1=2 THEN\n  MESSAGE \"a\"\n  ENDIF\nMESSAGE \"b\"\nENDIF\nMESSAGE \"c\"",
     {"c"}},
    {"EndifsCountsAsEndif", "[Start]\nIF 1=2 THEN\nMESSAGE \"a\"\nENDIFS\nMESSAGE \"b\"", {"b"}},

    // Conditions
    {"AndOrXorWithoutPrecedence",
     "[Start]\nX=1\nY=3\nZ=3\nIF X=1 AND Y=2 THEN\nMESSAGE \"and\"\nENDIF\nIF X=1 OR Y=2 AND Z=3 "
     "THEN\nMESSAGE \"or-and\"\nENDIF\n"
     "IF X=1 XOR X=1 THEN\nMESSAGE \"xor-same\"\nENDIF\nIF X=1 XOR X=2 THEN\nMESSAGE "
     "\"xor\"\nENDIF",
     {"or-and", "xor"}},
    {"OperatorsAndStrings",
     "[Start]\nN=\"A B\"\nL=\"ab\"\nIF N=\"A B\" THEN\nMESSAGE \"spaces\"\nENDIF\nIF L=\"AB\" "
     "THEN\nMESSAGE \"case\"\nENDIF\n"
     "IF L<\"abc\" THEN\nMESSAGE \"prefix\"\nENDIF\nIF -3<2 AND 2<=2 AND 3>=4 THEN\nMESSAGE "
     "\"no\"\nENDIF\nIF 1<>2 THEN\nMESSAGE \"ne\"\nENDIF\n"
     "IF \"a=b\"=\"a=b\" THEN\nMESSAGE \"quoted operator\"\nENDIF",
     {"spaces", "prefix", "ne", "quoted operator"}},
    {"NoComparisonHolds",
     "[Start]\nX=1\nIF X THEN\nMESSAGE \"x\"\nENDIF\nIF THEN\nMESSAGE \"empty\"\nENDIF\nIF X=1 AND "
     "Y= THEN\nMESSAGE \"last\"\nENDIF",
     {"x", "empty", "last"}},
    {"SpaceAroundOperator",
     "[Start]\nX=1\nIF X = 1 THEN\nENDIF",
     {"Expression not understood - line 2" + Of("Start")}},
    {"ConnectorAtTheEndLosesItsLastCharacter",
     "[Start]\nX=1\nIF X=1 AND\nENDIF",
     {"Operator not understood - \"AN\" - line 2" + Of("Start")}},
    {"UnknownConnector",
     "[Start]\nIF 1=1 NOR 2=2 THEN\nENDIF",
     {"Operator not understood - \"NOR\" - line 1" + Of("Start")}},
    {"UnknownObject",
     "[Start]\nIF W.LEFT=1 THEN\nENDIF",
     {"Unknown object - line 1" + Of("Start")}},
    {"MixedKinds",
     "[Start]\nIF \"1\"=1 THEN\nENDIF",
     {"Comparison not valid - line 1" + Of("Start")}},
    {"ObjectsCompareByIdentity",
     "[Start]\nP=Start\nIF P=Start THEN\nMESSAGE \"same\"\nENDIF\nIF P<>Other THEN\nMESSAGE "
     "\"differ\"\nENDIF\nIF P<Start THEN\nENDIF\n[Other]",
     {"same", "differ", "Comparison not valid - line 8" + Of("Start")}},
    {"ObjectOrderingFailureIsIgnoredWhenTheConditionHolds",
     "[Start]\nIF Start<Start OR 1=1 THEN\nMESSAGE \"held\"\nENDIF",
     {"held"}},

    // Values that pass the digit test but are no number: run-time failures
    {"NumberBeyond32Bits",
     "[Start]\nX=2147483648\nMESSAGE \"not shown\"",
     {"report: \"2147483648\" is not a valid integer value"}},
    {"EmptyValue",
     "[Start]\nX=\nMESSAGE \"not shown\"",
     {"report: \"\" is not a valid integer value"}},
    {"LoneMinus", "[Start]\nX=-", {"report: \"-\" is not a valid integer value"}},
    {"SmallestNumber",
     "[Start]\nX=-2147483648\nIF X<-2147483647 THEN\nMESSAGE \"min\"\nENDIF",
     {"min"}},
    {"UnknownObjectInAValue", "[Start]\nX=W.LEFT", {"report: Object \"W\" does not exist"}},
    {"RuntimeFailureEndsTheStartSequence",
     "[First]\nX=-\n[Start]\nMESSAGE \"not shown\"",
     {"report: \"-\" is not a valid integer value"}},

    // Commands without windows
    {"MessageKinds",
     "[Start]\nSETTITLE \"Title\"\nT=\"from variable\"\nMESSAGE T\nERROR \"e\"\nWARNING \"w\"",
     {"from variable", "e", "w"}},
    {"MessageOfANumber",
     "[Start]\nX=1\nMESSAGE X",
     {"Error in parameters in line 2" + Of("Start")}},
    {"MessageCount",
     "[Start]\nMESSAGE \"a\",\"b\"",
     {"Incorrect number of parameters in line 1" + Of("Start")}},
    {"SpaceAfterCommaMakesNoValue", "[Start]\nSAVETOINI \"a\", 1\nMESSAGE \"silent\"", {"silent"}},
    {"CommasInQuotes", "[Start]\nMESSAGE \"a,b\"", {"a,b"}},
    {"TrailingCommaAddsNoParameter", "[Start]\nMESSAGE \"a\",", {"a"}},
    {"EmptyParameterBeforeAComma",
     "[Start]\nSAVETOINI ,\"a\"",
     {"report: \"\" is not a valid integer value"}},
    {"QuotesInsideStrings", "[Start]\nMESSAGE \"say \"\"hi\"\"\"", {"say \"hi\""}},
    {"EndifTakesAnything", "[Start]\nENDIF whatever,1\nMESSAGE \"ok\"", {"ok"}},
    {"LoadFromIniOfAnUnknownVariable",
     "[Start]\nLOADFROMINI \"k\",NOPE",
     {"Error in parameters in line 1" + Of("Start")}},
    {"LoadFromIniIsSilentAfterTheVariable",
     "[Start]\nX=3\nLOADFROMINI 5,X\nMESSAGE \"silent\"",
     {"silent"}},
    {"SaveToIniOfAnObjectIsSilent",
     "[Start]\nSAVETOINI \"k\",Start\nMESSAGE \"silent\"",
     {"silent"}},
    {"SaveToIniCount",
     "[Start]\nSAVETOINI \"k\"",
     {"Incorrect number of parameters in line 1" + Of("Start")}},
    {"CloseLauncherInsideLauncherCloseDoesNotRunItAgain",
     "[Start]\nCLOSELAUNCHER\n[Launcher_Close]\nMESSAGE \"closing\"\nCLOSELAUNCHER\nMESSAGE \"not "
     "shown\"",
     {"closing"}},
    {"UnknownCommand",
     "[Start]\nFROB MENU",
     {"Specified method or procedure not supported in line 1" + Of("Start")}},

    // Creating objects
    {"WindowNameInUse",
     "[Start]\nNEWWINDOW MENU\nNEWWINDOW MENU",
     {"Error in parameters in line 2" + Of("Start")}},
    {"GraphicTakesOverAName",
     "[Start]\nNEWWINDOW MENU\nNEWGRAPHIC MENU2,MENU\nNEWGRAPHIC MENU,MENU2\nIF MENU.WIDTH=32 "
     "THEN\nMESSAGE \"graphic\"\nENDIF",
     {"graphic"}},
    {"SpaceAfterCommaInNewGraphic",
     "[Start]\nNEWWINDOW MENU\nNEWGRAPHIC LOGO, MENU",
     {"Error in parameters in line 2" + Of("Start")}},
    {"GraphicOfANonWindow",
     "[Start]\nNEWGRAPHIC LOGO,Start",
     {"Error in parameters in line 1" + Of("Start")}},
    {"AnimationWithFiveParameters",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWANIMATION A,G,\"FORWARD\",1,1",
     {"Specified method or procedure not supported in line 3" + Of("Start")}},
    {"AnimationNameInUse",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWANIMATION G,G,\"FORWARD\",1,1,100",
     {"Incorrect number of parameters in line 3" + Of("Start")}},
    {"AnimationMode",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWANIMATION A,G,\"SIDEWAYS\",1,1,100",
     {"Error in parameters in line 3" + Of("Start")}},
    {"AnimationLastParameterWithoutPartnerIsIgnored",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWANIMATION A,G,\"pingpong\",1,1,100,2\nMESSAGE "
     "\"ok\"",
     {"ok"}},
    {"HotSpotOfANonGraphicIsNotSupported",
     "[Start]\nNEWHOTSPOT H,5,Start",
     {"Specified method or procedure not supported in line 1" + Of("Start")}},
    {"HotSpotStaysAfterAFault",
     "[First]\nNEWHOTSPOT H,\"red\",Start\n[Start]\nIF H=H THEN\nMESSAGE \"kept\"\nENDIF",
     {"Error in parameters in line 1" + Of("First"), "kept"}},
    {"HotSpotsHaveNoMethods",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nNEWHOTSPOT HOT,1,G\nHOT.SHOW",
     {"Specified method or procedure not supported in line 4" + Of("Start")}},
    {"OpenFileWithFourParametersDoesNothing",
     "[Start]\nOPENFILE \"a\",\"b\",\"c\",\"d\"\nOPENFILE 5\nMESSAGE \"silent\"",
     {"silent"}},

    // The deepest nesting holds however the runs nest: windows showing and hiding each other
    // through their events, a list whose change moves it again.
    {"ShowAndHideWithoutEnd",
     "[Start]\nNEWWINDOW W\nW.SHOW\n[W_Show]\nW.HIDE\n[W_Hide]\nW.SHOW",
     {"report: Procedure runs nested more than 1000 deep: \"W_Hide\" was not run"}},
    // Methods
    {"LoadFrameWithoutFiles",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1",
     {"Incorrect number of parameters in line 3" + Of("Start")}},
    {"LoadFrameSkipsWhatIsNoFile",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,5,G\nMESSAGE \"silent\"",
     {"silent"}},
    {"LoadFrameOfAMissingFile",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"none.bmp\"\nMESSAGE \"not shown\"",
     {"report: Cannot open file \"D:\\none.bmp\""}},
    {"LoadFrameOfAFileThatIsNoPicture",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"launcher.kdm\"",
     {"report: D:\\launcher.kdm: Bitmap image is not valid"}},
    {"LoadFrameOfAMissingContainer",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LOADFRAME 1,\"none.dat:a.bmp\"",
     {"report: Cannot open file \"D:\\none.dat\""}},
    {"StopAnimationTakesNothing",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.STOPANIMATION 1",
     {"Incorrect number of parameters in line 3" + Of("Start")}},
    {"PlayAnimationOfANonAnimation",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.PLAYANIMATION G",
     {"Error in parameters in line 3" + Of("Start")}},
    {"ScrollCount",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.SCROLL 1",
     {"Incorrect number of parameters in line 3" + Of("Start")}},
    {"ScrollClampsToTheRectangle",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.FRAMEWIDTH=132\nG.SCROLL 10,0\nG.SCROLL "
     "-150,\"x\"\nMESSAGE \"silent\"",
     {"silent"}},
    {"CenterAndDragWithParametersDoNothing",
     "[Start]\nNEWWINDOW W\nW.CENTER 1\nW.DRAG 1\nW.KEEPCENTRED=1\nW.DRAG\nMESSAGE \"silent\"",
     {"silent"}},
    {"LoadShapeFaultsAreSilent",
     "[Start]\nNEWWINDOW W\nW.LOADSHAPE\nW.LOADSHAPE 5\nMESSAGE \"silent\"",
     {"silent"}},
    {"ShapeOfAMissingFile",
     "[Start]\nNEWWINDOW W\nW.LOADSHAPE \"none.rgn\"",
     {"report: Cannot open file \"D:\\none.rgn\""}},
    {"SoundOfAMissingFileIsSilent",
     "[Start]\nNEWSOUND S\nS.LOAD \"none.wav\"\nS.PLAY\nS.CLEAR\nMESSAGE \"silent\"",
     {"silent"}},
    {"SoundOfAMissingEntry",
     "[Start]\nNEWSOUND S\nS.LOAD \"none.dat:a.wav\"",
     {"report: Cannot open file \"D:\\none.dat\""}},
    {"SoundLoadTakesAString",
     "[Start]\nNEWSOUND S\nS.LOAD 5",
     {"Error in parameters in line 2" + Of("Start")}},

    // Scroll lists
    {"ScrollListMoves",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWGRAPHIC A,F\nNEWGRAPHIC B,F\nNEWGRAPHIC "
     "C,F\nNEWSCROLLTOLIST L,F,A,B,C\nL.PREVIOUS\nL.SCROLLTO 0\nL.SCROLLTO 4\nL.LAST\nL.NEXT\nL."
     "SCROLLTO B\nL.SCROLLTO B\nL.FIRST 100\n[L_Change]\nMESSAGE \"change\"",
     {"change", "change", "change"}},
    {"ScrollListReadsItsCurrentItem",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWGRAPHIC A,F\nNEWGRAPHIC B,F\nNEWSCROLLTOLIST "
     "L,F,A,B\nIF L.CURRENT=A THEN\nMESSAGE \"first\"\nENDIF\nIF L.CURRENTNO=0 "
     "THEN\nMESSAGE \"none\"\nENDIF\nL.SCROLLTO 2\nIF L.CURRENT=B THEN\nMESSAGE "
     "\"second\"\nENDIF",
     {"first", "none", "second"}},
    {"ScrollToWithoutTarget",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWGRAPHIC A,F\nNEWSCROLLTOLIST L,F,A\nL.SCROLLTO",
     {"Incorrect number of parameters in line 5" + Of("Start")}},
    {"NextWithAString",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWGRAPHIC A,F\nNEWSCROLLTOLIST L,F,A\nL.NEXT \"x\"",
     {"Error in parameters in line 5" + Of("Start")}},
    {"CurrentOfAListWithoutItems",
     "[First]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWSCROLLTOLIST L,F,5\n[Start]\nX=L.CURRENT",
     {"Error in parameters in line 3" + Of("First"), "report: Scroll list \"L\" has no items"}},

    // Properties
    {"GraphicPropertyOfTheWrongKind",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.LEFT=\"a\"",
     {"Unknown or read-only property, or wrong property type - line 3" + Of("Start")}},
    {"ReadOnlyProperty",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC F,W\nNEWGRAPHIC A,F\nNEWSCROLLTOLIST L,F,A\nL.CURRENTNO=1",
     {"Unknown or read-only property, or wrong property type - line 5" + Of("Start")}},
    {"UniqueNumberWithAMinus",
     "[Start]\nNEWAPPLICATION APP\nAPP.UNIQUENUMBER=\"12\"\nAPP.UNIQUENUMBER=\"1-2\"",
     {"An application's unique number may not contain the \"-\" character. - line 3" +
      Of("Start")}},
    {"ApplicationFields",
     "[Start]\nNEWAPPLICATION APP\nAPP.DESCRIPTION=\"Game\"\nAPP.DIRECTFROMCD=-4\nMESSAGE "
     "APP.DESCRIPTION\nIF APP.DIRECTFROMCD=1 THEN\nMESSAGE \"flag\"\nENDIF",
     {"Game", "flag"}},
    {"FrameAndCurrentFrame",
     "[Start]\nNEWWINDOW W\nNEWGRAPHIC G,W\nG.FRAME=3\nIF G.CURRENTFRAME=3 THEN\nMESSAGE "
     "\"frame\"\nENDIF\nG.CURRENTFRAME=1\nIF G.CURRENTFRAME=1 THEN\nMESSAGE \"current\"\nENDIF",
     {"frame", "current"}},
    {"KeepCenteredBlocksLeftAndTop",
     "[Start]\nNEWWINDOW W\nW.KEEPCENTERED=1\nW.LEFT=100\nIF W.LEFT=0 THEN\nMESSAGE "
     "\"kept\"\nENDIF\nIF W.KEEPCENTRED=1 THEN\nMESSAGE \"same flag\"\nENDIF",
     {"kept", "same flag"}},
    {"Percentages",
     "[Start]\nNEWWINDOW W\nW.LEFTASPERCENTAGEOFSCREENWIDTH=25\nIF W.LEFT=256 THEN\nMESSAGE "
     "\"quarter\"\nENDIF\nW.LEFTASPERCENTAGEOFSCREENWIDTH=-10\nIF W.LEFT=-102 THEN\nMESSAGE "
     "\"negative\"\nENDIF\nW.HEIGHTASPERCENTAGEOFSCREENHEIGHT=50\nIF W.HEIGHT=384 "
     "THEN\nMESSAGE \"half\"\nENDIF",
     {"quarter", "negative", "half"}},
    {"ObjectVariableWritesButDoesNotRead",
     "[Start]\nNEWWINDOW W\nV=W\nV.LEFT=100\nIF W.LEFT=100 THEN\nMESSAGE \"moved\"\nENDIF\nX=V."
     "LEFT",
     {"moved", "Expression not understood - line 7" + Of("Start")}},
    {"WindowFlags",
     "[Start]\nNEWWINDOW W\nIF W.VISIBLE=0 THEN\nMESSAGE \"hidden\"\nENDIF\nW.ENABLED=0\nW."
     "STAYONTOP=7\nIF W.ENABLED=0 AND W.STAYONTOP=1 THEN\nMESSAGE \"flags\"\nENDIF\nIF "
     "W.WIDTH=1024 AND W.HEIGHT=768 THEN\nMESSAGE \"whole screen\"\nENDIF",
     {"hidden", "flags", "whole screen"}},
};

// ValuesIn takes its own copy of the table. The function after it replaces the default numbering,
// so a failure is listed under its case name, and adding a row in the middle does not rename the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptMessages, ::testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace launcher::testing
