// What one short script shows: the texts of its message boxes and top-level reports, in order.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "kdm_runner.h"

namespace launcher::testing {
namespace {

struct TMessageCase {
  const char* Name;
  const char* Script;                 // the whole launcher.kdm, lines separated by \n
  std::vector<std::string> Expected;  // msgbox and report texts, "report: " marks a report
};

std::vector<std::string> ShownTexts(const std::string& Script) {
  TScratchFolder Disc;
  std::ofstream(Disc.Path() / "launcher.kdm", std::ios::binary) << Script;
  TKdmResult Result = RunKdm({"run", "--drive", "D=" + Disc.Path().string()});
  std::vector<std::string> Texts;
  for (const std::string& Line : Result.Lines()) {
    auto Event = nlohmann::json::parse(Line);
    if (Event["ev"] == "msgbox") Texts.push_back(Event["text"]);
    if (Event["ev"] == "report") Texts.push_back("report: " + Event["text"].get<std::string>());
  }
  return Texts;
}

const std::string Of(const char* Procedure) {
  return std::string(" of procedure \"") + Procedure + "\".";
}

void PrintTo(const TMessageCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ScriptMessages : public ::testing::TestWithParam<TMessageCase> {};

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
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptMessages, ::testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace launcher::testing
