// kdm check --format json and sarif: the findings' files, lines, columns, severities, rules and
// messages as scripts and code-scanning services read them. That the SARIF log is valid against
// the SARIF schema is shown by the test labelled "sarif".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripts/kdm_runner.h"
#include "tools/kdm/artifact_uri.h"
#include "tools/kdm/check_report.h"

namespace launcher::testing {
namespace {

using tools::TCheckedScript;
using tools::TCheckFinding;
using tools::TReportFormat;
using TSeverity = TCheckFinding::TSeverity;

// The report is compared as parsed JSON, so white space and the order of keys within an object do
// not count, while the order of arrays does. The parser throws on malformed text and on bytes that
// are not UTF-8, so a raw 0xE9 copied from a finding's message would fail the test here.
nlohmann::json Report(TReportFormat Format, const std::vector<TCheckedScript>& Scripts) {
  std::ostringstream Out;
  tools::WriteCheckReport(Out, Format, Scripts);
  return nlohmann::json::parse(Out.str());
}

// Two scripts with findings (one of them with a column, one quoting a Windows-1252 "é"), one
// clean script between them.
const std::vector<TCheckedScript> Scripts = {
    {"disc/launcher.kdm",
     {{2, TSeverity::Error, "unknown command \"FOO\"", 0, "unknown-command"},
      {5, TSeverity::Warning, "caf\xE9", 7, "value-space"}}},
    {"clean.kdm", {}},
    {"/abs/other.kdm",
     {{1, TSeverity::Error, "unknown command \"BAR\"", 3, "unknown-command"},
      {9, TSeverity::Error, "too long", 0, "script-too-long"}}},
};

TEST(CheckReportTest, JsonHoldsEveryFindingInOrder) {
  const nlohmann::json Json = Report(TReportFormat::Json, Scripts);
  // The Windows-1252 byte 0xE9 must arrive as the UTF-8 "é". A column of 0 is written out as 0 in
  // this form, whereas SARIF leaves it out.
  const nlohmann::json Expected = nlohmann::json::parse(R"({"findings": [
    {"file": "disc/launcher.kdm", "line": 2, "column": 0, "severity": "error",
     "rule": "unknown-command", "message": "unknown command \"FOO\""},
    {"file": "disc/launcher.kdm", "line": 5, "column": 7, "severity": "warning",
     "rule": "value-space", "message": "café"},
    {"file": "/abs/other.kdm", "line": 1, "column": 3, "severity": "error",
     "rule": "unknown-command", "message": "unknown command \"BAR\""},
    {"file": "/abs/other.kdm", "line": 9, "column": 0, "severity": "error",
     "rule": "script-too-long", "message": "too long"}]})");
  EXPECT_EQ(Json, Expected);
  // With nothing found the array must still be there, and a script without findings is not named
  // anywhere.
  EXPECT_EQ(Report(TReportFormat::Json, {{"clean.kdm", {}}}),
            nlohmann::json::parse(R"({"findings": []})"));
}

TEST(CheckReportTest, SarifHasOneRunWithTheRulesUsedAndOneResultAFinding) {
  const nlohmann::json Log = Report(TReportFormat::Sarif, Scripts);
  EXPECT_EQ(Log["version"], "2.1.0");
  // Only the schema's file name is fixed here; the address in front of it may change.
  EXPECT_NE(Log["$schema"].get<std::string>().find("sarif-schema-2.1.0.json"), std::string::npos);
  ASSERT_EQ(Log["runs"].size(), 1u);
  const nlohmann::json& Run = Log["runs"][0];
  const nlohmann::json& Driver = Run["tool"]["driver"];
  EXPECT_EQ(Driver["name"], "kdm");
  EXPECT_EQ(Driver["version"], PROJECT_VERSION);

  // Each rule once, by name, each with a description.
  std::vector<std::string> RuleIds;
  // RuleIds keeps the order of the log, because the ruleIndex of each result is looked up in it
  // further down.
  for (const nlohmann::json& Rule : Driver["rules"]) {
    RuleIds.push_back(Rule["id"]);
    EXPECT_FALSE(Rule["shortDescription"]["text"].get<std::string>().empty()) << Rule;
  }
  // unknown-command is found twice but listed once. The findings come as unknown-command,
  // value-space, script-too-long, so this order also shows that the rules are sorted and not
  // listed as first met.
  EXPECT_EQ(RuleIds,
            (std::vector<std::string>{"script-too-long", "unknown-command", "value-space"}));
  EXPECT_EQ(Driver["rules"][2]["shortDescription"]["text"], "Value space");

  struct TExpectedResult {
    std::string RuleId;
    std::string Level;
    std::string Message;
    std::string Uri;
    bool Relative;
    int Line;
    int Column;  // 0: no startColumn
  };
  const std::vector<TExpectedResult> Expected = {
      {"unknown-command", "error", "unknown command \"FOO\"", "disc/launcher.kdm", true, 2, 0},
      {"value-space", "warning", "café", "disc/launcher.kdm", true, 5, 7},
      {"unknown-command", "error", "unknown command \"BAR\"", "file:///abs/other.kdm", false, 1, 3},
      {"script-too-long", "error", "too long", "file:///abs/other.kdm", false, 9, 0},
  };
  // This must stop the test on a mismatch, since indexing a const JSON array past its end is
  // undefined. The four results are two from disc/launcher.kdm, none from clean.kdm and two from
  // /abs/other.kdm.
  ASSERT_EQ(Run["results"].size(), Expected.size());
  for (std::size_t I = 0; I < Expected.size(); ++I) {
    SCOPED_TRACE(I);
    const nlohmann::json& Result = Run["results"][I];
    const TExpectedResult& Want = Expected[I];
    EXPECT_EQ(Result["ruleId"], Want.RuleId);
    // The index must lead to the same rule as the name: unknown-command is 1 in the list above and
    // script-too-long is 0. at() throws if the index lies beyond the list.
    EXPECT_EQ(RuleIds.at(Result["ruleIndex"].get<std::size_t>()), Want.RuleId);
    EXPECT_EQ(Result["level"], Want.Level);
    EXPECT_EQ(Result["message"]["text"], Want.Message);
    ASSERT_EQ(Result["locations"].size(), 1u);
    const nlohmann::json& Physical = Result["locations"][0]["physicalLocation"];
    EXPECT_EQ(Physical["artifactLocation"]["uri"], Want.Uri);
    // value() returns its default when the key is missing, so an absolute path passes without a
    // uriBaseId, while a relative one has to name SRCROOT.
    EXPECT_EQ(Physical["artifactLocation"].value("uriBaseId", ""), Want.Relative ? "SRCROOT" : "");
    EXPECT_EQ(Physical["region"]["startLine"], Want.Line);
    // The same default stands for a missing startColumn: the finding for FOO has column 0 and
    // carries none, the one for BAR must say 3.
    EXPECT_EQ(Physical["region"].value("startColumn", 0), Want.Column);
  }
}

TEST(CheckReportTest, SarifOfCleanScriptsHasNoRulesAndAnEmptyResultsArray) {
  // Run has to be a copy, because the parsed log is a temporary that is gone after this statement.
  const nlohmann::json Run = Report(TReportFormat::Sarif, {{"clean.kdm", {}}})["runs"][0];
  // An empty array does not equal null, so both keys must be written as arrays even when there is
  // nothing to put in them.
  EXPECT_EQ(Run["results"], nlohmann::json::array());
  EXPECT_EQ(Run["tool"]["driver"]["rules"], nlohmann::json::array());
}

TEST(CheckReportTest, ArtifactUrisArePercentEncodedWithForwardSlashes) {
  struct TCase {
    std::string Path;
    std::string Uri;
    bool Relative;
  };
  const std::vector<TCase> Cases = {
      {"launcher.kdm", "launcher.kdm", true},
      {"./disc/a-b_c~d.kdm", "./disc/a-b_c~d.kdm", true},
      {"../My Disc/launcher.kdm", "../My%20Disc/launcher.kdm", true},
      {"100%#?.kdm", "100%25%23%3F.kdm", true},
      // A colon of a relative path would read as the end of a scheme.
      {"c:menu.kdm", "c%3Amenu.kdm", true},
      // A name's UTF-8 bytes, each encoded; a backslash is a character of a name here.
      {"caf\xC3\xA9\\x.kdm", "caf%C3%A9%5Cx.kdm", true},
      {"/home/me/My Disc/launcher.kdm", "file:///home/me/My%20Disc/launcher.kdm", false},
      {"/a:b/x.kdm", "file:///a:b/x.kdm", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    const tools::TArtifactUri Uri = tools::ArtifactUri(Case.Path);
    EXPECT_EQ(Uri.Uri, Case.Uri);
    EXPECT_EQ(Uri.Relative, Case.Relative);
  }
}

TEST(CheckReportTest, TheFormatOptionChoosesTheFormAndKeepsTheExitStatus) {
  TScratchFolder Folder;
  const std::string Script = (Folder.Path() / "launcher.kdm").string();
  std::ofstream(Script, std::ios::binary) << "[Start]\nFOO\n";
  const TKdmResult Text = RunKdm({"check", Script});
  const TKdmResult Json = RunKdm({"check", "--format", "json", Script});
  // The option is given after the script here and before it in the JSON run; both places must
  // work.
  const TKdmResult Sarif = RunKdm({"check", Script, "--format", "sarif"});
  // Without the option the output is that of the text format.
  EXPECT_EQ(Text.Out, RunKdm({"check", "--format", "text", Script}).Out);
  EXPECT_EQ(Text.ExitCode, 1);
  EXPECT_EQ(Json.ExitCode, 1);
  EXPECT_EQ(Sarif.ExitCode, 1);
  const nlohmann::json Findings = nlohmann::json::parse(Json.Out)["findings"];
  ASSERT_EQ(Findings.size(), 1u);
  EXPECT_EQ(Findings[0]["file"], Script);
  EXPECT_EQ(Findings[0]["line"], 2);
  EXPECT_EQ(nlohmann::json::parse(Sarif.Out)["runs"][0]["results"].size(), 1u);
  // The same input gives the same bytes.
  EXPECT_EQ(Sarif.Out, RunKdm({"check", Script, "--format", "sarif"}).Out);
  // An unknown format ends with 2, so a caller can tell a wrong command line from a script with
  // errors, which ends with 1.
  EXPECT_EQ(RunKdm({"check", "--format", "xml", Script}).ExitCode, 2);
}

}  // namespace
}  // namespace launcher::testing
