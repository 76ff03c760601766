#include "tools/kdm/sarif_check_report.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/cp1252.h"
#include "tools/kdm/artifact_uri.h"
#include "tools/kdm/check_rule_description.h"

namespace launcher::tools {

namespace {

using TJson = nlohmann::ordered_json;

constexpr const char* SchemaUri =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/os/schemas/sarif-schema-2.1.0.json";

// The rules the findings name, each with its place in the run's list of rules.
std::map<std::string, int> RuleIndexes(const std::vector<TCheckedScript>& Scripts) {
  std::map<std::string, int> Indexes;
  for (const TCheckedScript& Script : Scripts) {
    for (const TCheckFinding& Finding : Script.Findings) {
      if (!Finding.Rule.empty()) Indexes.emplace(Finding.Rule, 0);
    }
  }
  int Next = 0;
  for (auto& [Rule, Index] : Indexes) Index = Next++;
  return Indexes;
}

TJson Location(const TArtifactUri& Artifact, const TCheckFinding& Finding) {
  TJson ArtifactLocation = {{"uri", Artifact.Uri}};
  if (Artifact.Relative) ArtifactLocation["uriBaseId"] = "SRCROOT";
  TJson Physical = {{"artifactLocation", std::move(ArtifactLocation)}};
  // Lines count from 1; a finding about the file as a whole has no region.
  if (Finding.Line > 0) {
    TJson Region = {{"startLine", Finding.Line}};
    if (Finding.Column > 0) Region["startColumn"] = Finding.Column;
    Physical["region"] = std::move(Region);
  }
  return {{"physicalLocation", std::move(Physical)}};
}

TJson FindingResult(const TArtifactUri& Artifact, const TCheckFinding& Finding,
                    const std::map<std::string, int>& Rules) {
  TJson Result = TJson::object();
  if (!Finding.Rule.empty()) {
    Result["ruleId"] = Finding.Rule;
    Result["ruleIndex"] = Rules.at(Finding.Rule);
  }
  Result["level"] = Finding.Severity == TCheckFinding::TSeverity::Error ? "error" : "warning";
  Result["message"] = {{"text", support::Cp1252ToUtf8(Finding.Message)}};
  Result["locations"] = TJson::array({Location(Artifact, Finding)});
  return Result;
}

}  // namespace

void WriteSarifCheckReport(std::ostream& Out, const std::vector<TCheckedScript>& Scripts) {
  const std::map<std::string, int> Rules = RuleIndexes(Scripts);
  TJson RuleList = TJson::array();
  for (const auto& [Rule, Index] : Rules) {
    RuleList.push_back(
        {{"id", Rule}, {"shortDescription", {{"text", CheckRuleDescription(Rule)}}}});
  }
  TJson Results = TJson::array();
  for (const TCheckedScript& Script : Scripts) {
    const TArtifactUri Artifact = ArtifactUri(Script.Path);
    for (const TCheckFinding& Finding : Script.Findings) {
      Results.push_back(FindingResult(Artifact, Finding, Rules));
    }
  }
  const TJson Driver = {
      {"name", "kdm"}, {"version", PROJECT_VERSION}, {"rules", std::move(RuleList)}};
  // A script's text is one byte a character, so its columns count Unicode code points.
  const TJson Run = {{"tool", {{"driver", Driver}}},
                     {"columnKind", "unicodeCodePoints"},
                     {"results", std::move(Results)}};
  const TJson Log = {{"$schema", SchemaUri}, {"version", "2.1.0"}, {"runs", TJson::array({Run})}};
  // URIs are ASCII and messages UTF-8, so nothing here is replaced; the handler only keeps a
  // malformed text from ending the report.
  Out << Log.dump(2, ' ', false, TJson::error_handler_t::replace) << '\n';
}

}  // namespace launcher::tools
