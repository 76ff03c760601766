// kdm check and the launcher read script lines alike: one table of IF lines and one of statements
// run through the interpreter's grammar, through the checker and through the launcher itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "interpreter/condition_walk.h"
#include "interpreter/quoted_string.h"
#include "interpreter/script_reading.h"
#include "interpreter/statement_split.h"
#include "scripts/kdm_runner.h"
#include "tools/kdm/condition_scan.h"

namespace launcher::testing {
namespace {

using interpreter::TConditionComparison;
using interpreter::TConnector;

// Every script of this test begins with these lines: the line under test follows as line 6 of
// the file, line 5 of the procedure.
const std::string Prelude = "[Start]\nX=1\nS=\"a b\"\nQ=\"a\"\"b\"\nNEWWINDOW W\n";
constexpr int TestedLine = 6;

// The message boxes and reports of a run of Script, as their texts.
std::vector<std::string> Shown(const std::string& Script) {
  TScratchFolder Disc;
  std::ofstream(Disc.Path() / "launcher.kdm", std::ios::binary) << Script;
  const TKdmResult Result = RunKdm({"run", "--drive", "D=" + Disc.Path().string()});
  std::vector<std::string> Texts;
  for (const std::string& Line : Result.Lines()) {
    const auto Event = nlohmann::json::parse(Line);
    if (Event["ev"] == "msgbox" || Event["ev"] == "report") Texts.push_back(Event["text"]);
  }
  return Texts;
}

// What kdm check reports for the tested line: "error: ..." or "warning: ...".
std::vector<std::string> Checked(const std::string& Script) {
  TScratchFolder Folder;
  const std::string Path = (Folder.Path() / "launcher.kdm").string();
  std::ofstream(Path, std::ios::binary) << Script;
  const std::string Prefix = Path + ":" + std::to_string(TestedLine) + ": ";
  std::vector<std::string> Reports;
  for (const std::string& Line : RunKdm({"check", Path}).Lines()) {
    if (Line.starts_with(Prefix)) Reports.push_back(Line.substr(Prefix.size()));
  }
  return Reports;
}

std::string ScriptError(const std::string& Message) {
  return Message + " - line " + std::to_string(TestedLine - 1) + " of procedure \"Start\".";
}

// The comparisons of a condition as the grammar walks it, and what it left uncompared.
struct TWalked {
  std::vector<TConditionComparison> Comparisons;
  std::string Uncompared;
};

TWalked Walk(std::string_view Condition) {
  TWalked Walked;
  interpreter::TConditionWalk Walk(Condition);
  while (std::optional<TConditionComparison> Comparison = Walk.Next()) {
    Walked.Comparisons.push_back(*Comparison);
  }
  Walked.Uncompared = Walk.Uncompared();
  return Walked;
}

// The launcher's outcome for the prelude's values, worked out from the walked parts alone:
// "holds", "fails" or the text of the error box.
std::string OutcomeOfParts(const TWalked& Walked) {
  const std::map<std::string, std::string> Strings = {{"S", "a b"}, {"Q", "a\"b"}};
  struct TValue {
    bool Number = false;
    int Value = 0;
    std::string Text;
  };
  auto Evaluate = [&](std::string_view Operand) -> std::optional<TValue> {
    if (Operand == "X") return TValue{true, 1, {}};
    if (!Operand.empty() && Operand.find_first_not_of("0123456789") == std::string::npos) {
      return TValue{true, std::stoi(std::string(Operand)), {}};
    }
    if (interpreter::IsQuoted(Operand)) return TValue{false, 0, interpreter::Unquote(Operand)};
    if (auto Found = Strings.find(std::string(Operand)); Found != Strings.end()) {
      return TValue{false, 0, Found->second};
    }
    return std::nullopt;
  };
  bool Result = true;
  TConnector Connector = TConnector::And;
  for (const TConditionComparison& Comparison : Walked.Comparisons) {
    const std::optional<TValue> Left = Evaluate(Comparison.Left);
    const std::optional<TValue> Right = Evaluate(Comparison.Right);
    if (!Left || !Right) return ScriptError("Expression not understood");
    if (Left->Number != Right->Number) return ScriptError("Comparison not valid");
    const int Order = Left->Number ? (Left->Value > Right->Value) - (Left->Value < Right->Value)
                                   : Left->Text.compare(Right->Text);
    const std::string_view Op = Comparison.Operator;
    const bool Value = Op == "="    ? Order == 0
                       : Op == "<>" ? Order != 0
                       : Op == "<"  ? Order < 0
                       : Op == ">"  ? Order > 0
                       : Op == "<=" ? Order <= 0
                                    : Order >= 0;
    Result = Connector == TConnector::And  ? Result && Value
             : Connector == TConnector::Or ? Result || Value
                                           : Result != Value;
    if (Comparison.Then == TConnector::Unknown) {
      return ScriptError("Operator not understood - \"" + std::string(Comparison.ConnectorText) +
                         "\"");
    }
    Connector = Comparison.Then;
  }
  return Result ? "holds" : "fails";
}

TEST(CheckGrammarTest, ConditionsAreWalkedAlikeByTheLauncherAndTheChecker) {
  const std::pair<const char*, const char*> Cases[] = {
      // IF line, the launcher's outcome: "holds", "fails" or the error box
      {"IF X=1 THEN", "holds"},
      {"IF S=\"a b\" THEN", "holds"},        // a quoted space stays in the operand
      {"IF Q=\"a\"\"b\" THEN", "holds"},     // a doubled quote stands for one
      {"IF \"a=b\"=\"a=b\" THEN", "holds"},  // a quoted operator is no operator
      {"if x=1 and s<\"b\" then", "holds"},  // letter case outside quotes does not count
      {"IF X=1 XOR X=1 THEN", "fails"},
      {"IF X=2 OR X=1 AND S=\"x\" THEN", "fails"},  // no precedence: (X=2 OR X=1) AND S="x"
      {"IF X<>1 XOR S<\"b\" THEN", "holds"},
      {"IF X=1 AND Y THEN", "holds"},  // the incomplete last comparison is not made
      {"IF X=1 OR S=\"a b\" AND X= THEN", "holds"},
      {"IF X= THEN", "holds"},  // an operator at the last character is none
      {"IF \"X=1\" THEN", "holds"},
      {"IF X=1 ANDY THEN", "holds"},  // the connector loses its last character
      {"IF X=1 AND THEN", "Operator not understood - \"AN\""},
      {"IF X=1 NOR X=1 THEN", "Operator not understood - \"NOR\""},
      {"IF X=1  AND X=1 THEN", "Operator not understood - \"\""},
      {"IF X = 1 THEN", "Expression not understood"},
      {"IF X=1 AND  X=1 THEN", "Expression not understood"},
      {"IF X==1 THEN", "Expression not understood"},
      {"IF S=1 THEN", "Comparison not valid"},
  };
  for (const auto& [Line, Outcome] : Cases) {
    SCOPED_TRACE(Line);
    const std::string Statement = interpreter::NormaliseStatement(Line);
    const std::string_view Condition = interpreter::IfCondition(Statement);
    const TWalked Walked = Walk(Condition);
    const std::string Expected =
        std::string_view(Outcome) == "holds" || std::string_view(Outcome) == "fails"
            ? Outcome
            : ScriptError(Outcome);
    EXPECT_EQ(OutcomeOfParts(Walked), Expected);

    // The launcher: a condition that holds runs its block, an error box stops the procedure.
    const std::string Script = Prelude + Line + "\nMESSAGE \"holds\"\nENDIF\nMESSAGE \"after\"\n";
    const bool LauncherError = Expected != "holds" && Expected != "fails";
    std::vector<std::string> Texts = {Expected};
    if (Expected == "holds") Texts = {"holds", "after"};
    if (Expected == "fails") Texts = {"after"};
    EXPECT_EQ(Shown(Script), Texts);

    // The checker: the walk's operands, operators and connectors, as far as it reads them.
    const tools::TConditionScan Scan = tools::ScanCondition(Condition);
    ASSERT_LE(Scan.Operators.size(), Walked.Comparisons.size());
    ASSERT_EQ(Scan.Operands.size(), 2 * Scan.Operators.size());
    for (std::size_t I = 0; I < Scan.Operators.size(); ++I) {
      const TConditionComparison& Comparison = Walked.Comparisons[I];
      EXPECT_EQ(Scan.Operands[2 * I], Comparison.Left);
      EXPECT_EQ(Scan.Operators[I], Comparison.Operator);
      EXPECT_EQ(Scan.Operands[2 * I + 1], Comparison.Right);
      if (I < Scan.Connectors.size()) {
        EXPECT_EQ(Scan.Connectors[I], Comparison.Then);
      }
    }
    if (Scan.Errors.empty()) {
      EXPECT_EQ(Scan.Operators.size(), Walked.Comparisons.size());
    }

    // kdm check reports an error exactly where the launcher shows one, and warns of what the
    // launcher silently leaves uncompared.
    const std::vector<std::string> Reports = Checked(Script);
    auto Says = [&Reports](std::string_view Kind) {
      return std::any_of(Reports.begin(), Reports.end(),
                         [Kind](const std::string& Report) { return Report.starts_with(Kind); });
    };
    const bool Uncompared =
        Walked.Comparisons.empty() || Walked.Uncompared.find_first_not_of(' ') != std::string::npos;
    EXPECT_EQ(Says("error: "), LauncherError) << ::testing::PrintToString(Reports);
    EXPECT_EQ(Says("warning: "), Uncompared && !LauncherError) << ::testing::PrintToString(Reports);
  }
}

TEST(CheckGrammarTest, StatementsAreSplitAlikeByTheLauncherAndTheChecker) {
  // A probe after the line shows what the launcher made of it; the launcher shows one box.
  const std::string MessageM = "MESSAGE M";
  const std::string LeftProbe = "IF W.LEFT=7 THEN\nMESSAGE \"7\"\nENDIF";
  const struct {
    const char* Line;
    const char* Name;  // the parts the grammar gives
    const char* Property;
    const char* Value;
    std::string Probe;
    std::string Shown;
    const char* Report;  // what kdm check says of the line, if anything
  } Cases[] = {
      {"M=\"a.b=c\"", "M", "", "\"a.b=c\"", MessageM, "a.b=c", ""},
      {"M =\"a\"", "M ", "", "\"a\"", MessageM,
       "Error in parameters in line 6 of procedure \"Start\".",
       "error: space before \"=\": the variable's name becomes \"M \""},
      {"W.LEFT=7", "W", "LEFT", "7", LeftProbe, "7", ""},
      {"W.LEFT =7", "W", "LEFT ", "7", LeftProbe,
       ScriptError("Unknown or read-only property, or wrong property type"),
       "error: space before \"=\" in a property write: the property \"LEFT \" does not exist"},
      {"W.LEFT= 7", "W", "LEFT", " 7", LeftProbe, ScriptError("Expression not understood"),
       "error: space after \"=\" in a property write: the value is not understood"},
      {"MESSAGE \"x=1.5\"", "MESSAGE \"x=1.5\"", "", "", "", "x=1.5", ""},
      {"MESSAGE \"say \"\"hi\"\"\"", "MESSAGE \"say \"\"hi\"\"\"", "", "", "", "say \"hi\"", ""},
      {"MESSAGE \"a\" \"b\"", "MESSAGE \"a\" \"b\"", "", "", "", "a\" \"b", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    const std::string Statement = interpreter::NormaliseStatement(Case.Line);
    const interpreter::TStatementParts Parts = interpreter::SplitStatement(Statement);
    EXPECT_EQ(Parts.Name, Case.Name);
    EXPECT_EQ(Parts.Property, Case.Property);
    EXPECT_EQ(Parts.Value, Case.Value);

    const std::string Script = Prelude + Case.Line + "\n" + Case.Probe + "\n";
    EXPECT_EQ(Shown(Script), std::vector<std::string>{Case.Shown});
    const std::vector<std::string> Expected =
        *Case.Report == '\0' ? std::vector<std::string>{} : std::vector<std::string>{Case.Report};
    EXPECT_EQ(Checked(Script), Expected);
  }
}

}  // namespace
}  // namespace launcher::testing
