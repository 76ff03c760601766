/*
 * Runs the script checker over the scripts given and turns the outcome into a report and an exit
 * status. Execute reads and checks the scripts one by one, collects their findings, and writes the
 * report once at the end, so that JSON and SARIF come out as a single document. A script that
 * cannot be read is left out of the report and named on Err.
 */
#include "tools/kdm/check_command.h"

#include <cstdint>
#include <exception>
#include <filesystem>

#include "interpreter/script_text.h"
#include "tools/kdm/check_report.h"
#include "tools/kdm/host_files.h"
#include "tools/kdm/script_checker.h"

namespace launcher::tools {

// CLI11 keeps references to the fields bound here, so the object must stay in place until the
// command line is parsed.
TCheckCommand::TCheckCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand(
      "check", "Report what in a script will fail or may go wrong when the launcher runs it");
  FCommand
      ->add_option("SCRIPT", FScripts,
                   "The scripts; the files they load are looked for in the disc's folder")
      ->required();
  FCommand
      ->add_option("--format", FFormat,
                   "text: FILE:LINE: error|warning: MESSAGE lines; json: one document "
                   "{\"findings\": [{\"file\", \"line\", \"column\" (0: the whole line), "
                   "\"severity\": \"error\"|\"warning\", \"rule\", \"message\"}]}; "
                   "sarif: a SARIF 2.1.0 log, for code-scanning services")
      ->check(CLI::IsMember({"text", "json", "sarif"}))
      ->option_text("text|json|sarif (text)");
  FCommand
      ->add_option("--disc", FDiscFolder,
                   "The disc's root folder, where the files the scripts load are looked for "
                   "and opened (default: each script's own folder)")
      ->type_name("FOLDER");
  FCommand->add_flag("--werror", FWarningsFail, "Warnings fail the exit status as errors do");
  FCommand->footer(
      "Exit status: 0 when no script has an error (nor, with --werror, a warning), 1 when one "
      "has, 2 when a script cannot be read or the command line is wrong.");
}

int TCheckCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  bool Failed = false;
  bool Unreadable = false;
  std::vector<TCheckedScript> Checked;
  for (const std::string& Script : FScripts) {
    std::vector<std::uint8_t> Bytes;
    // One unreadable script does not stop the others from being checked.
    try {
      Bytes = ReadHostFile(Script);
    } catch (const std::exception& Fault) {
      Err << "kdm check: " << Fault.what() << '\n';
      Unreadable = true;
      continue;
    }
    const std::string Text(Bytes.begin(), Bytes.end());
    TCheckedScript Result{Script, {}};
    try {
      // The path is made absolute first because a bare "menu.txt" has an empty parent path.
      const std::filesystem::path Disc = FDiscFolder.empty()
                                             ? std::filesystem::absolute(Script).parent_path()
                                             : std::filesystem::path(FDiscFolder);
      Result.Findings = CheckScript(Text, Disc);
    } catch (const interpreter::EScriptTooLong& Fault) {
      // The launcher would not run it at all.
      Result.Findings = {{1, TCheckFinding::TSeverity::Error, Fault.what(), 0, "script-too-long"}};
    }
    for (const TCheckFinding& Finding : Result.Findings) {
      // With --werror the mere presence of a finding is enough; otherwise it takes an error.
      Failed = Failed || FWarningsFail || Finding.Severity == TCheckFinding::TSeverity::Error;
    }
    Checked.push_back(std::move(Result));
  }
  // Text is the fallback here; the IsMember check on the option has already turned away other
  // words.
  const TReportFormat Format = FFormat == "json"    ? TReportFormat::Json
                               : FFormat == "sarif" ? TReportFormat::Sarif
                                                    : TReportFormat::Text;
  WriteCheckReport(Out, Format, Checked);
  // An unreadable script outranks findings: with both, the status is 2, not 1.
  if (Unreadable) return 2;
  return Failed ? 1 : 0;
}

}  // namespace launcher::tools
