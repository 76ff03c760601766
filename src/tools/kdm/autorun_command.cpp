/*
 * Turns the `autorun` subcommand into a written file: the constructor ties the options to the
 * fields, and Execute, once the command line is parsed, looks for an existing file, settles the
 * label, composes the text and writes it. What these steps throw as a std::exception ends as a
 * message on Err and status 1.
 */
#include "tools/kdm/autorun_command.h"

#include <filesystem>

#include "tools/kdm/autorun_inf.h"
#include "tools/kdm/host_files.h"
#include "tools/kdm/image_names.h"

namespace launcher::tools {

TAutorunCommand::TAutorunCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("autorun", "Write the autorun.inf of a disc folder");
  FCommand->add_option("DISC_FOLDER", FFolder, "The disc's root folder")->required();
  FCommand
      ->add_option("--label", FLabel,
                   "The label Windows shows for the disc (default: the folder's name as "
                   "`kdm image` makes its volume label)")
      ->type_name("LABEL");
  FCommand->add_flag("--force", FForce, "Replace an autorun.inf that is there");
  FCommand->footer(
      "open= names the .exe at the root (Launcher.exe among several), icon= an .ico at the "
      "root when there is one; the file is Windows-1252 with CRLF line ends.\n"
      "Exit status: 0 when written, 1 when refused or it cannot be written, 2 when the command "
      "line is wrong.");
}

int TAutorunCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  try {
    const std::filesystem::path Folder(FFolder);
    const auto Existing = ExistingAutorunInf(Folder);
    if (Existing && !FForce) {
      Err << "kdm autorun: " << Quoted(Existing->string())
          << " exists already and is kept; give --force to replace it\n";
      return 1;
    }
    // weakly_canonical comes first so that a folder given as "." yields its real name, not a dot.
    const std::string Label =
        FLabel.empty()
            ? VolumeLabelFromName(std::filesystem::weakly_canonical(Folder).filename().string())
            : FLabel;
    // Composed before anything is written, so a refusal leaves an existing file as it was.
    const std::string Text = ComposeAutorunInf(Folder, Label);
    // The path found is reused: AUTORUN.INF is overwritten and gains no lower-case twin where file
    // names are case-sensitive.
    const std::filesystem::path Target = Existing.value_or(Folder / "autorun.inf");
    WriteHostFile(Target.string(), std::vector<std::uint8_t>(Text.begin(), Text.end()));
    Out << Target.string() << '\n';
  } catch (const std::exception& Fault) {
    Err << "kdm autorun: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
