/*
 * Declares the preview subcommand's options, then turns the parsed strings into a checked request
 * for RunPreviewLauncher. Execute resolves the disc folder first, because the script is checked
 * against it, and leaves the optional paths unset when their text is empty. Standard exceptions
 * from the path checks and from the launcher meet in one handler, which prints the reason and
 * gives status 1.
 */
#include "tools/kdm/preview_command.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tools/kdm/preview_launcher.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// The disc's root as the launcher's drive holds it: absolute, without links.
fs::path DiscRoot(const std::string& Folder) {
  std::error_code Failure;
  // This follows links, so a link to a folder passes both checks below.
  const fs::file_status Status = fs::status(Folder, Failure);
  if (!fs::exists(Status)) throw std::runtime_error("no such folder: " + Folder);
  if (!fs::is_directory(Status)) throw std::runtime_error("not a folder: " + Folder);
  const fs::path Root = fs::canonical(Folder, Failure);
  if (Failure)
    throw std::runtime_error("cannot read the folder " + Folder + ": " + Failure.message());
  return Root;
}

// The script's path relative to the disc's root, where it is a file.
fs::path ScriptOnDisc(const fs::path& Root, const std::string& Script) {
  // Folding the dots first lets "a/../menu.kdm" pass as "menu.kdm", while "a/../../menu.kdm"
  // becomes "../menu.kdm" and is refused.
  const fs::path Relative = fs::path(Script).lexically_normal();
  // In a normalised relative path, any ".." left stands at the front, so the first component tells
  // enough. The empty test must come before begin() is read.
  if (Relative.is_absolute() || Relative.empty() || *Relative.begin() == "..") {
    throw std::runtime_error("the script " + Script +
                             " must be named relative to the disc folder, inside it");
  }
  std::error_code Ignored;
  // With an error code, a failed lookup gives false instead of throwing, so it ends in the same
  // message as a missing script.
  if (!fs::is_regular_file(Root / Relative, Ignored)) {
    throw std::runtime_error("no script " + Script + " in the disc folder " + Root.string());
  }
  return Relative;
}

}  // namespace

// The options write into this object's fields, so it must stay in place until parsing is done.
// Parent owns the subcommand and must outlive the use of FCommand.
TPreviewCommand::TPreviewCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand(
      "preview", "Try a disc folder in the desktop launcher, as if it were an inserted disc");
  FCommand
      ->add_option("DISC_FOLDER", FFolder,
                   "The folder that is the disc's root: a CD-ROM drive of its own, where the "
                   "launcher runs from")
      ->required();
  // Positionals fill in the order they are added, so this one must stay after DISC_FOLDER.
  FCommand->add_option("SCRIPT", FScript,
                       "The script to run, relative to DISC_FOLDER (default: the one the "
                       "launcher chooses on a disc)");
  FCommand
      ->add_option("--ini", FIni,
                   "The host file that serves as Zelk_Run.ini (default: a new temporary "
                   "one, removed when the preview ends; the user's own is left alone)")
      ->type_name("FILE");
  FCommand->add_flag("--no-reload", FNoReload,
                     "Keep the menu running when the disc's files change (by default a save "
                     "starts it again from its start sequence, every window closed first)");
  FCommand->add_flag("--inspect", FInspect,
                     "Start with the inspector on (F12 turns it on and off): each graphic's "
                     "outline, its hotspot map over it, and under the pointer the window, "
                     "graphic and hotspot with the window and screen coordinates");
  FCommand
      ->add_option("--transcript", FTranscript,
                   "Write the procedures the menu runs to FILE, a JSON line each as kdm run "
                   "writes them (t: milliseconds since the preview began), with a reload line "
                   "at each restart")
      ->type_name("FILE");
  FCommand->footer(
      "The launcher's drive is the first letter from D: that no mount uses (on Windows, no "
      "drive: it is defined for the preview and removed at its end; a folder that is a drive's "
      "root keeps its drive); the disc's programs, DiscID.txt and the disc checks work from the "
      "folder as from a disc. The preview ends when the script closes, or on Ctrl-C or SIGTERM "
      "(on Windows Ctrl-C, Ctrl-Break or the console's close). Needs a display on Linux; "
      "--inspect and --transcript are Linux's for now.\n"
      "Exit status: 0 once the launcher has ended, 1 when the folder or the script is refused "
      "or the launcher cannot run, 2 when the command line is wrong.");
}

int TPreviewCommand::Execute(std::ostream&, std::ostream& Err) const {
  try {
    TPreviewRequest Request;
    Request.DiscFolder = DiscRoot(FFolder);
    if (!FScript.empty()) Request.Script = ScriptOnDisc(Request.DiscFolder, FScript);
    // Unlike the script, this path is taken from the current folder, not the disc's root. It need
    // not exist yet, as nothing here checks it.
    if (!FIni.empty()) Request.IniFile = fs::absolute(FIni);
    // The flag is negative and the request's field positive: without --no-reload, false becomes
    // true.
    Request.Reload = !FNoReload;
    Request.Inspect = FInspect;
    if (!FTranscript.empty()) Request.Transcript = fs::absolute(FTranscript);
    return RunPreviewLauncher(Request);
  } catch (const std::exception& Fault) {
    Err << "kdm preview: " << Fault.what() << '\n';
    return 1;
  }
}

}  // namespace launcher::tools
