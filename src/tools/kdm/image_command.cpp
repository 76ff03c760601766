/*
 * Declares the options of the image subcommand and carries it out. The constructor binds each
 * option to a field that CLI11 fills while parsing, so Execute has to come after the parse.
 * Execute gathers the build time, label, Windows folder and added autorun.inf into one
 * TDiscImageOptions, hands that to MakeDiscImage and turns the outcome into an exit status. The
 * summary goes to Out; errors and notes go to Err.
 */
#include "tools/kdm/image_command.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "tools/kdm/autorun_inf.h"
#include "tools/kdm/host_files.h"
#include "tools/kdm/image_names.h"
#include "tools/kdm/image_progress.h"
#include "tools/kdm/image_writer.h"

namespace launcher::tools {

namespace {

// SOURCE_DATE_EPOCH, the build time that reproducible builds agree on, when it is set.
std::optional<std::int64_t> SourceDateEpoch() {
  // Unset and empty both count as no build time, so an empty variable does not fail the command.
  const char* Text = std::getenv("SOURCE_DATE_EPOCH");
  if (Text == nullptr || *Text == '\0') return std::nullopt;
  std::int64_t Seconds = 0;
  const std::string_view View(Text);
  const auto [End, Error] = std::from_chars(View.data(), View.data() + View.size(), Seconds);
  // from_chars stops at the first character that does not fit a number, so End must have reached
  // the end of the text: 12x is refused although 12 was read. A value too large for int64_t sets
  // Error, and from_chars takes a minus sign, hence the separate test for negative values.
  if (Error != std::errc() || End != View.data() + View.size() || Seconds < 0) {
    throw std::runtime_error("SOURCE_DATE_EPOCH=" + std::string(View) +
                             " is not a number of seconds since 1970");
  }
  return Seconds;
}

}  // namespace

TImageCommand::TImageCommand(CLI::App& Parent) {
  // CLI11 keeps references to the fields bound below, so this object must stay at its address
  // until parsing is done.
  FCommand = Parent.add_subcommand("image", "Make an ISO 9660 disc image of a disc folder");
  FCommand->add_option("DISC_FOLDER", FFolder, "The folder that becomes the disc's root")
      ->required();
  FCommand->add_option("OUT", FOutput, "The image to write (written beside, then renamed)")
      ->required();
  FCommand
      ->add_option("--label", FLabel,
                   "The volume label: A-Z, 0-9 and _, at most 32 characters (Windows shows the "
                   "first 16). Default: the folder's name in upper case, other characters as _")
      ->type_name("LABEL");
  FCommand->add_flag("--autorun", FAutorun,
                     "Put an autorun.inf into the image (the folder's own when it has one; "
                     "else made as `kdm autorun` makes it, without changing the folder)");
  FCommand
      ->add_option("--windows-folder", FWindowsFolder,
                   "The disc as Windows sees it, when it differs: DISC_FOLDER is then what "
                   "Linux sees; files alike in both are stored once")
      ->type_name("FOLDER");
  FCommand->footer(
      "Windows reads the Joliet names (long names, at most 64 characters), Linux the Rock "
      "Ridge ones (long names and the executable bit). Refused, with the files named: names "
      "that are one on Windows (differing in case only), names Windows cannot hold, paths over "
      "118 characters, files over 4294967295 bytes, links leading out of the folder, special "
      "and unreadable files. Files keep their modification times; with SOURCE_DATE_EPOCH set "
      "the volume has that time and later files are given it, so the same folder makes the "
      "same image.\n"
      "Exit status: 0 when the image is written, 1 when it is refused or cannot be written "
      "(OUT is then as it was), 2 when the command line is wrong.");
}

int TImageCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  TDiscImageOptions Options;
  try {
    Options.SourceDateEpoch = SourceDateEpoch();
  } catch (const std::exception& Fault) {
    Err << "kdm image: " << Fault.what() << '\n';
    return 1;
  }
  // The path is resolved first so that a folder given as a single dot still has a name: run inside
  // "My Game", it yields MY_GAME. The label must be settled before autorun.inf is composed, which
  // takes it too.
  Options.Label =
      FLabel.empty()
          ? VolumeLabelFromName(std::filesystem::weakly_canonical(FFolder).filename().string())
          : FLabel;
  if (!FWindowsFolder.empty()) Options.WindowsFolder = FWindowsFolder;
  // autorun.inf is Windows' business: it comes from, and names the launcher of, what Windows
  // sees.
  const std::string WindowsSees = FWindowsFolder.empty() ? FFolder : FWindowsFolder;
  if (FAutorun) {
    if (const auto Existing = ExistingAutorunInf(WindowsSees)) {
      Err << "kdm image: note: the image holds the disc folder's own "
          << Quoted(Existing->filename().string()) << '\n';
    } else {
      // A failure to compose autorun.inf ends the command here, before MakeDiscImage is called.
      try {
        Options.AddedFiles.push_back(
            {"autorun.inf", ComposeAutorunInf(WindowsSees, Options.Label)});
      } catch (const std::exception& Fault) {
        Err << "kdm image: " << Fault.what() << '\n';
        return 1;
      }
    }
  }
  Options.Progress = TerminalImageProgress(Err);

  const TDiscImageOutcome Outcome = MakeDiscImage(FFolder, FOutput, Options);
  if (!Outcome.Made()) {
    Err << "kdm image: " << Outcome.Error << '\n';
    return 1;
  }
  // This is a note only: the image is already made and the status stays 0.
  if (Outcome.Label.size() > JolietLabelLimit) {
    Err << "kdm image: note: Windows shows the label " << Quoted(Outcome.Label) << " as "
        << Quoted(Outcome.Label.substr(0, JolietLabelLimit)) << '\n';
  }
  // The folder count gets one added for the root, so 0 prints "1 folder" and 2 prints "3 folders".
  // That is why the singular depends on 0 here but on 1 for files.
  Out << FOutput << ": " << Outcome.Label << ", " << Outcome.Files
      << (Outcome.Files == 1 ? " file" : " files") << " in " << Outcome.Folders + 1
      << (Outcome.Folders == 0 ? " folder, " : " folders, ") << Outcome.Bytes << " bytes\n";
  return 0;
}

}  // namespace launcher::tools
