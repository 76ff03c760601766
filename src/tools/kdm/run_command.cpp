/*
 * Registers the run subcommand and carries it out. CLI11 fills the members that the constructor
 * binds; Execute turns their raw text into one THeadlessOptions through the small parsers, which
 * throw EBadOption with the option's name and the reason. Execute catches that, prints it and
 * returns status 2 before a platform exists. After a last check of the script argument, the
 * options move into a headless platform, the launcher runs on it with a large stack, and the
 * platform's verdict becomes the exit status.
 */
#include "tools/kdm/run_command.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "main/launcher_main.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_limits.h"
#include "support/cp1252.h"
#include "support/large_stack.h"
#include "support/text_helpers.h"
#include "tools/kdm/new_host_file.h"
#include "tools/kdm/script_argument.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// The stack of the launcher's thread: a thousand nested runs of window events cost a few MiB,
// several times that under the sanitizers.
constexpr std::size_t LauncherStackBytes = std::size_t{256} * 1024 * 1024;
using backends::headless::THeadlessAnswer;
using backends::headless::THeadlessOptions;
using backends::headless::TRenderRequest;
using backends::posix::TDriveKind;

// A fault in the options: the message says which option and why.
class EBadOption : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ignores case. No value means that the text is not a kind, which AddDrive takes as a sign that
// the comma belongs to the folder's name.
std::optional<TDriveKind> ParseDriveKind(const std::string& Text) {
  const std::string Kind = support::UpperCaseAscii(Text);
  if (Kind == "CDROM") return TDriveKind::CdRom;
  if (Kind == "REMOVABLE") return TDriveKind::Removable;
  if (Kind == "FIXED") return TDriveKind::Fixed;
  if (Kind == "REMOTE") return TDriveKind::Remote;
  if (Kind == "RAMDISK") return TDriveKind::RamDisk;
  return std::nullopt;
}

// L=DIR[,KIND]; an empty DIR is a drive without a medium.
void AddDrive(THeadlessOptions& Options, const std::string& Text) {
  // The size is tested first so that both indexes exist. The cast is needed because isalpha is
  // undefined for negative char values.
  if (Text.size() < 2 || Text[1] != '=' || !std::isalpha(static_cast<unsigned char>(Text[0]))) {
    throw EBadOption("--drive " + Text + ": expected L=DIR[,KIND]");
  }
  if (Options.Drives.Find(Text[0]) != nullptr) {
    throw EBadOption("--drive " + Text + ": drive " + Text.substr(0, 1) + " is given twice");
  }
  std::string Folder = Text.substr(2);
  TDriveKind Kind = TDriveKind::CdRom;
  // Only the text after the last comma can be a kind, and it is cut off only when it is one.
  // "D=/discs/a,b,fixed" gives the folder "/discs/a,b" and Fixed; "D=/discs/a,b" keeps its whole
  // name and stays CdRom.
  if (std::size_t Comma = Folder.rfind(','); Comma != std::string::npos) {
    if (auto Parsed = ParseDriveKind(Folder.substr(Comma + 1))) {
      Kind = *Parsed;
      Folder.resize(Comma);
    }
  }
  // Tested after the kind is cut off, so "E=" and "E=,removable" both give a drive without a
  // medium. Later, the empty path would fail the folder check.
  if (Folder.empty()) {
    Options.Drives.Add(Text[0], fs::path(), Kind);
    return;
  }
  std::error_code Error;
  if (!fs::is_directory(Folder, Error)) {
    // Tells a mistyped kind from a missing folder. For "D=/disc,cdrm" the whole text is no folder
    // but "/disc" is, so the message names "cdrm" as the unknown kind.
    std::size_t Comma = Folder.rfind(',');
    if (Comma != std::string::npos && fs::is_directory(Folder.substr(0, Comma), Error)) {
      throw EBadOption("--drive " + Text + ": unknown drive kind \"" + Folder.substr(Comma + 1) +
                       "\" (cdrom, removable, fixed, remote or ramdisk)");
    }
    throw EBadOption("--drive " + Text + ": no such folder: " + Folder);
  }
  Options.Drives.Add(Text[0], fs::absolute(Folder), Kind);
}

// BUTTON[@MS]
THeadlessAnswer ParseAnswer(const std::string& Text) {
  // Without an "@" the whole text is the button and the delay keeps its default. "retry@250" gives
  // Retry after 250 ms.
  std::string Button = Text;
  THeadlessAnswer Answer;
  if (std::size_t At = Text.find('@'); At != std::string::npos) {
    Button = Text.substr(0, At);
    std::string Delay = Text.substr(At + 1);
    char* End = nullptr;
    long long Value = std::strtoll(Delay.c_str(), &End, 10);
    // The empty test catches "OK@", for which strtoll returns 0 and leaves End at the terminator,
    // just as for a good number. The test of *End refuses trailing text such as "250ms".
    if (Delay.empty() || *End != '\0' || Value < 0) {
      throw EBadOption("--answer " + Text + ": the delay must be milliseconds");
    }
    Answer.DelayMs = Value;
  }
  const std::string Upper = support::UpperCaseAscii(Button);
  if (Upper == "OK") {
    Answer.Button = platform::TMessageAnswer::OK;
  } else if (Upper == "CANCEL") {
    Answer.Button = platform::TMessageAnswer::Cancel;
  } else if (Upper == "RETRY") {
    Answer.Button = platform::TMessageAnswer::Retry;
  } else {
    throw EBadOption("--answer " + Text + ": the button is OK, Cancel or Retry");
  }
  return Answer;
}

// MS=FILE
TRenderRequest ParseRender(const std::string& Text) {
  // The first "=" divides the text, so the file name may hold more of them: "100=a=b.png" saves
  // "a=b.png" at 100 ms.
  const std::size_t Equals = Text.find('=');
  TRenderRequest Request;
  if (Equals != std::string::npos) {
    const std::string Time = Text.substr(0, Equals);
    char* End = nullptr;
    const long long Value = std::strtoll(Time.c_str(), &End, 10);
    // Asking for a digit first refuses the signs and leading blanks that strtoll would accept. The
    // size test refuses an empty file name. Whatever fails here falls through to the one message
    // at the end.
    if (!Time.empty() && std::isdigit(static_cast<unsigned char>(Time[0])) && *End == '\0' &&
        Equals + 1 < Text.size()) {
      Request.TimeMs = Value;
      Request.File = Text.substr(Equals + 1);
      return Request;
    }
  }
  throw EBadOption("--render " + Text + ": expected MS=FILE.png, MS the virtual time in ms");
}

void ParseScreen(THeadlessOptions& Options, const std::string& Text) {
  int Width = 0;
  int Height = 0;
  char X = 0;
  std::istringstream In(Text);
  // Reading the height runs into the end of the text only when nothing follows the number, so eof
  // refuses "1024x768px" and also a trailing blank. A number too large for int makes the
  // extraction itself fail.
  if (!(In >> Width >> X >> Height) || (X != 'x' && X != 'X') || !In.eof() || Width <= 0 ||
      Height <= 0) {
    throw EBadOption("--screen " + Text + ": expected WIDTHxHEIGHT");
  }
  // The screen is a picture of its own (the renders, a full-screen window's frames).
  try {
    pictures::CheckBitmapSize(Width, Height);
  } catch (const pictures::EPictureTooLarge& Fault) {
    throw EBadOption("--screen " + Text + ": " + Fault.what());
  }
  Options.ScreenWidth = Width;
  Options.ScreenHeight = Height;
}

// A text of the command line in the core's Windows-1252. Command lines are UTF-8 here; one that
// is not (or holds characters Windows-1252 lacks) is taken byte for byte.
std::string CoreText(const std::string& HostText) { return support::HostTextToCp1252(HostText); }

// "C:\..." or "\\server\share...": what the system gives for a folder or a program.
bool IsAbsoluteWindowsPath(const std::string& Path) {
  // Only backslashes count: "C:/Menu" and the drive-relative "C:Menu" are both refused.
  const bool OnDrive = Path.size() >= 3 && std::isalpha(static_cast<unsigned char>(Path[0])) &&
                       Path[1] == ':' && Path[2] == '\\';
  return OnDrive || Path.starts_with("\\\\");
}

// ID=WINPATH
void AddSpecialFolder(THeadlessOptions& Options, const std::string& Text) {
  const std::size_t Equals = Text.find('=');
  // Without an "=" this is the whole text; the npos test below refuses that case before Equals is
  // used again.
  const std::string Id = Text.substr(0, Equals);
  char* End = nullptr;
  const long Value = std::strtol(Id.c_str(), &End, 10);
  // The range is checked before Value serves as an index. The digit test keeps out signs and
  // blanks that strtol would skip.
  if (Equals == std::string::npos || Id.empty() ||
      !std::isdigit(static_cast<unsigned char>(Id[0])) || *End != '\0' || Value < 0 ||
      Value >= static_cast<long>(Options.SpecialFolders.size())) {
    throw EBadOption("--special " + Text + ": expected ID=WINPATH, ID from 0 to 15");
  }
  std::string& Folder = Options.SpecialFolders[static_cast<std::size_t>(Value)];
  // An empty entry stands for an id not given yet. That works because the path check below refuses
  // empty text, so "7=" is an error and cannot pass as a folder.
  if (!Folder.empty()) throw EBadOption("--special " + Text + ": folder " + Id + " is given twice");
  Folder = CoreText(Text.substr(Equals + 1));
  if (!IsAbsoluteWindowsPath(Folder)) {
    throw EBadOption("--special " + Text + ": expected an absolute Windows path, such as C:\\Menu");
  }
}

// A new, empty storage file for one run, removed when the run ends.
class TTemporaryIni {
 public:
  TTemporaryIni() {
    std::random_device Random;
    int Handle = -1;
    // Only a name that is already taken leads to another try, up to 100 in all; a different error
    // would most likely repeat, so it ends the loop. errno has to be read straight after the
    // failed creation.
    for (int Try = 0; Try < 100 && Handle < 0; ++Try) {
      FPath = fs::temp_directory_path() / ("kdm-run-" + std::to_string(Random()) + ".ini");
      Handle = CreateNewHostFile(FPath);
      if (Handle < 0 && errno != EEXIST) break;
    }
    // As an EBadOption this reaches the user like a faulty option, with status 2. The destructor
    // does not run after a throw here, so no file is removed.
    if (Handle < 0) throw EBadOption("cannot create a temporary storage file");
    // Only the path is kept; the file stays behind, empty, and holds its name for the run.
    CloseHostFile(Handle);
  }
  TTemporaryIni(const TTemporaryIni&) = delete;
  TTemporaryIni& operator=(const TTemporaryIni&) = delete;
  ~TTemporaryIni() {
    // The error_code overload keeps the destructor from throwing. A lock file that was not made is
    // no error for remove.
    std::error_code Ignored;
    fs::remove(FPath, Ignored);
    fs::remove(FPath.string() + ".lock", Ignored);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

}  // namespace

// CLI11 keeps references to the members bound here and writes to them when the command line is
// parsed, so this object must stay in place until then.
TRunCommand::TRunCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("run",
                                   "Run the launcher on the headless platform and print "
                                   "what happens as JSON lines");
  // For a vector option, allow_extra_args(false) limits one use to one value. In "--drive D=/disc
  // Menu.txt" the second word therefore stays the launcher's argument instead of becoming another
  // drive.
  FCommand
      ->add_option("--drive", FDrives,
                   "Drive letter L is the host folder DIR (none: a drive without a medium); "
                   "KIND is cdrom, removable, fixed, remote or ramdisk (default: D is the "
                   "current folder, cdrom)")
      ->type_name("L=DIR[,KIND]")
      ->allow_extra_args(false);
  // capture_default_str takes the member's present value for the help text, so the defaults shown
  // are the initializers in the class.
  FCommand->add_option("--exe", FExe, "The launcher's own executable, as a Windows path")
      ->capture_default_str();
  FCommand->add_option("--ini", FIni,
                       "The host file that serves as Zelk_Run.ini (default: a new temporary "
                       "file, removed at exit)");
  FCommand->add_option("--screen", FScreen, "The screen size")
      ->type_name("WxH")
      ->capture_default_str();
  FCommand
      ->add_option("--answer", FAnswers,
                   "Answer the next message box with OK, Cancel or Retry, after MS "
                   "milliseconds of virtual time; repeatable, used in order")
      ->type_name("BUTTON[@MS]")
      ->allow_extra_args(false);
  FCommand->add_option("--until", FUntil, "Stop at this virtual time (ms)")
      ->type_name("MS")
      ->capture_default_str();
  FCommand
      ->add_option("--shell-result", FShellResult,
                   "What every shell open returns (greater than 32 is success)")
      ->type_name("N")
      ->capture_default_str();
  FCommand
      ->add_option("--events", FEvents,
                   "Input, one event a line: MS move X Y, MS down X Y [left|right|middle], "
                   "MS up X Y [button], MS click X Y [button] (down and up at MS); screen "
                   "coordinates; # starts a comment")
      ->type_name("FILE");
  FCommand
      ->add_option("--render", FRenders,
                   "Save the virtual screen (black, the windows in z-order, each clipped to "
                   "its shape) as a PNG file at virtual time MS; repeatable")
      ->type_name("MS=FILE.png")
      ->allow_extra_args(false);
  FCommand
      ->add_option("--special", FSpecialFolders,
                   "The special folder with that id, as a Windows path: 0 Windows, 7 the "
                   "user's programs, 8 all users' programs, 11 the Start menu, 15 program "
                   "files ...; repeatable (default: every id empty)")
      ->type_name("ID=WINPATH")
      ->allow_extra_args(false);
  FCommand
      ->add_option("--taken", FTaken,
                   "The system mutex of this name is owned by another process, such as "
                   "QUORVANTELIXIDMYDISC for a launcher identity MyDisc; repeatable")
      ->type_name("NAME")
      ->allow_extra_args(false);
  FCommand->add_option("ARGUMENT", FArgument,
                       "The launcher's own command-line argument: the script, a Windows path "
                       "relative to the launcher's folder (D:\\ by default)");
  FCommand->footer(
      "Exit status: 0 the run showed no error box and no top-level report; 1 the transcript "
      "shows an error box (\"ev\":\"msgbox\" of \"kind\":\"error\") or a top-level report "
      "(\"ev\":\"report\"); 2 the options cannot be used, or the argument names no script "
      "(nothing runs).");
}

// Works in three stages: build the options, refuse a missing script, run. The first two can return
// ExitBadOptions, and then nothing has been written to Out.
int TRunCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  THeadlessOptions Options;
  // Declared outside the try block so that the file lasts through the run and is removed when
  // Execute returns.
  std::optional<TTemporaryIni> TemporaryIni;
  try {
    for (const std::string& Drive : FDrives) AddDrive(Options, Drive);
    // The current folder becomes D only when no drive was given at all; "--drive E=/disc" alone
    // leaves the launcher without a D.
    if (Options.Drives.Find('D') == nullptr && FDrives.empty()) {
      Options.Drives.Add('D', fs::current_path(), TDriveKind::CdRom);
    }
    Options.ExeName = CoreText(FExe);
    if (!IsAbsoluteWindowsPath(Options.ExeName)) {
      throw EBadOption("--exe " + FExe +
                       ": expected an absolute Windows path, such as D:\\Launcher.exe");
    }
    ParseScreen(Options, FScreen);
    for (const std::string& Answer : FAnswers) Options.Answers.push_back(ParseAnswer(Answer));
    if (FUntil < 0)
      throw EBadOption("--until " + std::to_string(FUntil) + ": must not be negative");
    Options.UntilMs = FUntil;
    // The option is read as a long long so that a value outside 32 bits gets here and is refused,
    // not cut down by the cast below.
    if (FShellResult < std::numeric_limits<std::int32_t>::min() ||
        FShellResult > std::numeric_limits<std::int32_t>::max()) {
      throw EBadOption("--shell-result " + std::to_string(FShellResult) +
                       ": must be a 32-bit integer");
    }
    Options.ShellResult = static_cast<std::int32_t>(FShellResult);
    for (const std::string& Special : FSpecialFolders) AddSpecialFolder(Options, Special);
    for (const std::string& Name : FTaken) Options.TakenMutexes.insert(CoreText(Name));
    for (const std::string& Render : FRenders) Options.Renders.push_back(ParseRender(Render));
    if (!FEvents.empty()) {
      // Rethrown as an EBadOption so that the catch below reports a faulty events file like the
      // other options.
      try {
        Options.Input = backends::headless::ReadInputEvents(FEvents);
      } catch (const backends::headless::EBadInputEvents& Fault) {
        throw EBadOption(std::string("--events ") + Fault.what());
      }
    }
    for (const std::string& Argument : FArgument) Options.Arguments.push_back(CoreText(Argument));
    if (FIni.empty()) {
      TemporaryIni.emplace();
      Options.IniFile = TemporaryIni->Path();
    } else {
      Options.IniFile = FIni;
    }
  } catch (const EBadOption& Fault) {
    Err << "kdm run: " << Fault.what() << '\n';
    return ExitBadOptions;
  }
  // The launcher would only show its title and end: refused before the run, with the reason.
  if (!Options.Arguments.empty()) {
    // Only the first argument is checked as the script, though all of them go to the launcher. An
    // empty message lets the run go on.
    const std::vector<std::string> Message =
        MissingScriptMessage(Options.Drives, Options.ExeName, Options.Arguments.front());
    for (const std::string& Line : Message) Err << "kdm run: " << Line << '\n';
    if (!Message.empty()) return ExitBadOptions;
  }

  // The whole run, platform included, on one thread with room for the deepest nesting.
  bool ShowedFailures = false;
  // The lambda works on Execute's locals by reference and ShowedFailures is read after the call,
  // so the lambda must have finished when RunWithStack returns.
  support::RunWithStack(LauncherStackBytes, [&] {
    // Options is moved from here on and must not be read again.
    backends::headless::THeadlessPlatform Platform(std::move(Options), Out);
    main::RunLauncher(Platform);
    // Written once the launcher has returned, since only then is the reason for the loop's end
    // settled.
    Platform.Transcript().WriteEnd(Platform.Loop().EndReason());
    // Warnings go to Err, which keeps plain text out of the JSON lines on Out.
    for (const std::string& Warning : Platform.Warnings())
      Err << "kdm run: warning: " << Warning << '\n';
    // Copied out now because Platform is destroyed at the end of the lambda.
    ShowedFailures = Platform.ShowedFailures();
  });
  return ShowedFailures ? ExitShowedFailures : ExitClean;
}

}  // namespace launcher::tools
