#include "interpreter/application_launch.h"

#include "interpreter/disc_request.h"
#include "interpreter/installation_records.h"
#include "interpreter/placeholders.h"
#include "interpreter/tree_search.h"
#include "support/relative_path.h"
#include "support/shell_folders.h"
#include "support/shell_paths.h"
#include "support/shortcut_readers.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

using platform::TMessageAnswer;
using platform::TMessageButtons;
using platform::TMessageKind;
using support::ExtractFilePath;
using support::UpperCaseAscii;

// The two texts that name Retry belong with the RetryCancel buttons; the others are shown with OK
// alone.
constexpr const char* ProgramNotFound =
    "The application you have selected could not be found.  If you have removed the disc from "
    "the drive please insert it again and click Retry.";
constexpr const char* InstallerNotFound =
    "The installer for the application you have selected could not be found.  If you have "
    "removed the disc from the drive please insert it again and click Retry.";
constexpr const char* ProgramRefused =
    "There was an unexpected error accessing the application you have selected.";
constexpr const char* InstallerRefused =
    "There was an unexpected error launching the installer for the application you have "
    "selected.";
constexpr const char* NoCDNumber =
    "No appropriate value has been assigned to the \"CDNumber\" variable, application could not "
    "be launched";

// The shell's answers above 32 mean the program was started.
constexpr std::int32_t ShellSuccessAbove = 32;

// NotFound is the one result that leads to another try. GaveUp means the user has already answered
// a message with something other than Retry, so callers add no message of their own.
enum class TRunResult { Started, NotFound, Refused, GaveUp };

// The busy pointer over every script window while a launch lasts, however it ends.
class TBusyCursor {
 public:
  explicit TBusyCursor(TInterpreter& Interpreter) : FInterpreter(Interpreter) {
    Set(sprites::crHourGlass);
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  // A destructor is noexcept by default, so a failure that escaped from here would end the whole
  // program.
  ~TBusyCursor() {
    try {
      Set(sprites::crArrow);
    } catch (...) {
      // The pending messages run script procedures, whose failures were reported already.
    }
  }

 private:
  void Set(sprites::TCursorId Cursor) {
    // The windows are asked for at each call, so the arrow goes to those open at the end of the
    // launch, which may differ from those that got the hourglass.
    const std::vector<sprites::TWindow*> Windows = FInterpreter.Windows();
    for (sprites::TWindow* Window : Windows) Window->SetViewCursor(Cursor);
    // The change shows at once.
    FInterpreter.Platform().Application().ProcessMessages();
  }

  TInterpreter& FInterpreter;
};

// The first file named Name in the folders, then on the fixed drives, or nothing. A folder
// searched whole is not searched again on its drive.
std::string FindUniqueFile(platform::TFileSystem& Files, const std::vector<std::string>& Folders,
                           const std::string& Name) {
  TTreeSearch Search(Files);
  std::string Found;
  const auto Take = [&Found](const std::string& Path) {
    Found = Path;
    return true;
  };
  for (const std::string& Folder : Folders) {
    if (Search.Walk(Folder, Name, Take)) return Found;
    Search.Skip(Folder);
  }
  for (char Letter = 'A'; Found.empty() && Letter <= 'Z'; ++Letter) {
    if (Files.DriveKind(Letter) != platform::TDriveKind::Fixed) continue;
    try {
      Search.Walk(std::string(1, Letter) + ":\\", Name, Take);
    } catch (const std::exception&) {
      // A drive that fails is left out; the next one is tried.
    }
  }
  return Found;
}

// One run of LAUNCH: the entry's settings and the steps that use them.
class TLaunch {
 public:
  TLaunch(TScriptApplication& Entry, TScriptProcedure& Caller, int LineNumber)
      : FEntry(Entry),
        FInterpreter(Entry.FInterpreter),
        FPlatform(Entry.FInterpreter.Platform()),
        FCaller(Caller),
        FLineNumber(LineNumber),
        FLauncherExe(FPlatform.Application().ExeName()),
        FLauncherDrive(support::ExtractFileDrive(FLauncherExe)) {}

  void Run();

 private:
  bool CheckDisc();
  TRunResult RunFile(const std::string& Path, const std::string& Parameters);
  // Runs a file of the disc, asking for the disc again while the file is missing.
  TRunResult RunFromDiscRetrying(const std::string& Path, const std::string& Parameters,
                                 const char* NotFoundMessage);
  void RunFromDisc();
  void RunInstaller();
  void SearchForUniqueFile();
  void RunInstalled(const std::string& UniqueFile);
  bool RunFromStartMenu(std::string Rest);
  bool SearchAndOpen(const std::string& Folder, const std::string& Name);
  bool OpenStartMenuItem(const std::string& Path);
  bool RunShortcut(const std::string& Path);
  void CloseLauncher();
  bool IsOpened(const platform::TShellRequest& Request);
  TMessageAnswer ShowError(const char* Text, TMessageButtons Buttons);

  TScriptApplication& FEntry;
  TInterpreter& FInterpreter;
  platform::TPlatform& FPlatform;
  TScriptProcedure& FCaller;
  int FLineNumber;
  // Members are initialised in the order of declaration: FPlatform has to come before
  // FLauncherExe, and FLauncherExe before FLauncherDrive, which is cut from it.
  const std::string FLauncherExe;
  const std::string FLauncherDrive;
};

void TLaunch::Run() {
  // Declared first so that every return below restores the arrow.
  const TBusyCursor Busy(FInterpreter);
  if (!CheckDisc()) return;
  if (FEntry.FDirectFromCD) {
    RunFromDisc();
    return;
  }
  // The prefix is 11 characters long in any letter case: "Start Menu:\Programs\Tool.lnk" passes on
  // "\Programs\Tool.lnk". A shorter text simply fails the comparison, so substr(11) is never out
  // of range.
  if (UpperCaseAscii(FEntry.FFileToRun.substr(0, 11)) == "START MENU:") {
    if (RunFromStartMenu(FEntry.FFileToRun.substr(11))) {
      if (FEntry.FCloseLauncherAfterRunning) CloseLauncher();
    } else {
      RunInstaller();
    }
    return;
  }
  // Only this route needs the CD number, because the record of an installed copy is looked up with
  // it; the routes above work without one.
  const auto CD = GetCDNumber(FInterpreter);
  if (!CD) {
    ShowError(NoCDNumber, TMessageButtons::OK);
    return;
  }
  // A remembered path is taken while it still names the entry's unique file; otherwise a new
  // search refreshes it.
  const std::string Remembered = LookupInstalled(FInterpreter, FEntry, *CD);
  if (!Remembered.empty() &&
      support::SameTextAscii(support::ExtractFileName(Remembered), FEntry.FUniqueFileName)) {
    RunInstalled(Remembered);
    return;
  }
  SearchForUniqueFile();
}

bool TLaunch::CheckDisc() {
  // An entry whose disc identifier is blank needs no particular disc.
  if (support::TrimSpacesAndControls(FEntry.FCDID).empty()) return true;
  return RequestDisc(FPlatform, FEntry.FCDID, FEntry.FInsertCDMessage, false);
}

TRunResult TLaunch::RunFile(const std::string& Path, const std::string& Parameters) {
  platform::TFileSystem& Files = FPlatform.Files();
  // Tested before the shell is asked, so that a missing file, which inserting the disc may cure,
  // is told apart from a refusal, which is not retried.
  if (!Files.FileExists(Path)) return TRunResult::NotFound;
  const std::string Folder = ExtractFilePath(Path);
  // The launcher stays in the program's folder afterwards.
  Files.SetCurrentDirectory(Folder);
  return IsOpened({"Open", Path, Parameters, Folder, platform::TShowMode::Normal})
             ? TRunResult::Started
             : TRunResult::Refused;
}

TRunResult TLaunch::RunFromDiscRetrying(const std::string& Path, const std::string& Parameters,
                                        const char* NotFoundMessage) {
  TRunResult Result = RunFile(Path, Parameters);
  while (Result == TRunResult::NotFound) {
    if (ShowError(NotFoundMessage, TMessageButtons::RetryCancel) != TMessageAnswer::Retry) {
      return TRunResult::GaveUp;
    }
    Result = RunFile(Path, Parameters);
  }
  return Result;
}

// A file of the disc is named on the launcher's own drive, whatever drive the script gives.
std::string OnDrive(const std::string& Drive, std::string Name, bool AddBackslash) {
  // With drive "D:", the name "C:\Setup\a.exe" loses "C:" and becomes "D:\Setup\a.exe";
  // "Setup\a.exe" gives the same. Both values of AddBackslash lead to one backslash being put
  // after the drive when the name has none, and an empty name gives "D:\".
  if (const std::size_t Colon = Name.find(':'); Colon != std::string::npos)
    Name.erase(0, Colon + 1);
  if (AddBackslash) {
    if (Name.empty() || Name.front() != '\\') Name.insert(0, "\\");
    return Drive + Name;
  }
  if (!Name.empty() && Name.front() == '\\') Name.erase(0, 1);
  return Drive + "\\" + Name;
}

void TLaunch::RunFromDisc() {
  const std::string Path = OnDrive(FLauncherDrive, FEntry.FDirectFromCDFileName, false);
  const TRunResult Result =
      RunFromDiscRetrying(Path, FEntry.FDirectFromCDParameters, ProgramNotFound);
  if (Result == TRunResult::Refused) {
    ShowError(ProgramRefused, TMessageButtons::OK);
  } else if (Result == TRunResult::Started && FEntry.FCloseLauncherAfterRunning) {
    CloseLauncher();
  }
}

void TLaunch::RunInstaller() {
  // Run has checked the disc once already, but searches and message boxes may lie between that
  // check and this one.
  if (!CheckDisc()) return;
  const std::string Path = OnDrive(FLauncherDrive, FEntry.FInstallerFileName, true);
  // An installer never closes the launcher.
  if (RunFromDiscRetrying(Path, "", InstallerNotFound) == TRunResult::Refused) {
    ShowError(InstallerRefused, TMessageButtons::OK);
  }
}

void TLaunch::SearchForUniqueFile() {
  // A folder the system does not have is not searched (an empty path would name the root of
  // the current drive, the disc itself).
  std::vector<std::string> Folders;
  for (const std::uint8_t Id : {support::sfStartMenu, support::sfProgramFiles}) {
    std::string Folder = support::GetSpecialFolder(FPlatform.Shell(), Id);
    if (!Folder.empty()) Folders.push_back(std::move(Folder));
  }
  std::string Found;
  // The walk may cover whole drives: the windows keep painting meanwhile, and no script
  // procedure runs until it ends.
  FPlatform.Application().RunKeepingWindowsPainted(
      [&Files = FPlatform.Files(), &Folders, &Name = FEntry.FUniqueFileName, &Found] {
        Found = FindUniqueFile(Files, Folders, Name);
      });
  if (Found.empty()) {
    RunInstaller();
    return;
  }
  RememberInstalled(FInterpreter, FEntry, Found);
  RunInstalled(Found);
}

void TLaunch::RunInstalled(const std::string& UniqueFile) {
  std::string Relative = FEntry.FFileToRun;
  // "SHORTCUT:" is 9 characters; "Shortcut:bin\a.lnk" leaves "bin\a.lnk", resolved from the unique
  // file's folder.
  const bool Shortcut = UpperCaseAscii(Relative.substr(0, 9)) == "SHORTCUT:";
  if (Shortcut) Relative.erase(0, 9);
  const std::string Target = support::ResolveRelativePath(ExtractFilePath(UniqueFile), Relative);
  // The unique file can still be there when the program itself is gone; the installer is then
  // offered instead of an error.
  if (!FPlatform.Files().FileExists(Target)) {
    RunInstaller();
    return;
  }
  const std::string Parameters =
      ExpandPlaceholders(FEntry.FFileToRunParameters, FLauncherExe, Target);
  // The expanded parameters reach only a program started directly; a shortcut brings its own
  // arguments.
  const bool Started =
      Shortcut ? RunShortcut(Target) : RunFile(Target, Parameters) == TRunResult::Started;
  if (!Started) {
    ShowError(ProgramRefused, TMessageButtons::OK);
  } else if (FEntry.FCloseLauncherAfterRunning) {
    CloseLauncher();
  }
}

bool TLaunch::RunFromStartMenu(std::string Rest) {
  if (!Rest.empty() && Rest.front() == '\\') Rest.erase(0, 1);
  platform::TShell& Shell = FPlatform.Shell();
  platform::TFileSystem& Files = FPlatform.Files();
  const std::string StartMenu = support::GetSpecialFolder(Shell, support::sfStartMenu);
  const std::string AllPrograms = support::GetSpecialFolder(Shell, support::sfAllUsersPrograms);
  const std::string UserPrograms = support::GetSpecialFolder(Shell, support::sfUserPrograms);

  // Folder and Rest are joined without a separator, so the special folders must end in a
  // backslash; that is why a leading one was taken off Rest.
  if (!StartMenu.empty() && Files.FileExists(StartMenu + Rest) &&
      OpenStartMenuItem(StartMenu + Rest)) {
    return true;
  }
  // The Programs folders already stand for this 9-character prefix: "Programs\Tool\a.lnk" is tried
  // as "Tool\a.lnk" below each, all users first.
  if (UpperCaseAscii(Rest.substr(0, 9)) == "PROGRAMS\\") {
    for (const std::string* Programs : {&AllPrograms, &UserPrograms}) {
      const std::string Path = *Programs + Rest.substr(9);
      if (!Programs->empty() && Files.FileExists(Path) && OpenStartMenuItem(Path)) return true;
    }
  }
  // Anywhere in the menus, by its file name.
  const std::string Name = support::ExtractFileName(StartMenu + Rest);
  bool Opened = false;
  for (const std::string* Folder : {&StartMenu, &AllPrograms, &UserPrograms}) {
    if (Folder->empty()) continue;
    Opened = SearchAndOpen(*Folder, Name);
    if (Opened) break;
  }
  return Opened;
}

// True means that a match was opened, not merely found.
bool TLaunch::SearchAndOpen(const std::string& Folder, const std::string& Name) {
  TTreeSearch Search(FPlatform.Files());
  // A match that fails to open does not end the search.
  return Search.Walk(Folder, Name,
                     [this](const std::string& Path) { return OpenStartMenuItem(Path); });
}

bool TLaunch::OpenStartMenuItem(const std::string& Path) {
  // A shortcut is followed to its target here, and the entry's parameters are used as written in
  // place of the shortcut's own. RunShortcut does the opposite.
  const std::string Target = UpperCaseAscii(support::ExtractFileExt(Path)) == ".LNK"
                                 ? support::ShortcutTarget(FPlatform.Shell(), Path, true)
                                 : Path;
  // A shortcut that cannot be read names nothing to open.
  if (Target.empty()) return false;
  return IsOpened({"open", Target, FEntry.FFileToRunParameters, support::ExtractFileDir(Target),
                   platform::TShowMode::Normal});
}

bool TLaunch::RunShortcut(const std::string& Path) {
  platform::TShell& Shell = FPlatform.Shell();
  const std::string Target = support::ShortcutTarget(Shell, Path, false);
  // A missing target and a refusal both give false, and RunInstalled shows the same message for
  // either.
  if (!FPlatform.Files().FileExists(Target)) return false;
  return IsOpened({"Open", Target, support::ShortcutArguments(Shell, Path),
                   support::ShortcutWorkingDirectory(Shell, Path), platform::TShowMode::Normal});
}

void TLaunch::CloseLauncher() {
  // The script's closing procedure runs first, reported against the line that called LAUNCH; only
  // then is the close requested.
  FInterpreter.RunLauncherClose(FCaller, FLineNumber);
  FInterpreter.RequestClose();
}

bool TLaunch::IsOpened(const platform::TShellRequest& Request) {
  // An answer of 33 counts as started, 32 as refused.
  return FPlatform.Shell().Open(Request) > ShellSuccessAbove;
}

TMessageAnswer TLaunch::ShowError(const char* Text, TMessageButtons Buttons) {
  return FPlatform.MessageBoxes().Show(TMessageKind::Error, "Error", Text, Buttons);
}

}  // namespace

// Entry must be owned by a shared_ptr, or shared_from_this throws. The TLaunch temporary holds
// plain references and is gone before KeepAlive lets go.
void LaunchApplication(TScriptApplication& Entry, TScriptProcedure& Caller, int LineNumber) {
  // The entry stays alive while the launch's message boxes let other procedures run, even if
  // one of them disposes of everything.
  const std::shared_ptr<TNamedObject> KeepAlive = Entry.shared_from_this();
  TLaunch(Entry, Caller, LineNumber).Run();
}

}  // namespace launcher::interpreter
