/*
 * Wires the parts of the machine to one transcript and one virtual clock. The application drives
 * the run: it takes input from the desktop and reports clock steps to the recorder, both through
 * plain pointers that the destructor clears again.
 */
#include "backends/headless/headless_platform.h"

namespace launcher::backends::headless {

namespace {

// The launcher starts in its own folder, as a disc's autorun starts it; a launcher on a drive
// the table lacks starts on the first drive.
std::string StartDirectory(const THeadlessOptions& Options) {
  // "D:\Games\Launcher.exe" has its last backslash at 8, so nine characters remain, "D:\Games\".
  // The backslash required at index 2 guarantees that the search finds one.
  const std::string Exe = Options.ExeName;
  const std::size_t Cut = Exe.find_last_of('\\');
  const bool OnKnownDrive =
      Exe.size() >= 3 && Exe[1] == ':' && Exe[2] == '\\' && Options.Drives.Find(Exe[0]) != nullptr;
  return OnKnownDrive ? Exe.substr(0, Cut + 1) : std::string();
}

}  // namespace

// The transcript's clock reads FApplication, which is constructed after it, so no line may ask for
// the time before then.
THeadlessPlatform::THeadlessPlatform(THeadlessOptions Options, std::ostream& TranscriptOut)
    : FOptions(std::move(Options)),
      FTranscript(TranscriptOut, [this] { return FApplication.Now(); }),
      FApplication(FTranscript, FOptions.ExeName, FOptions.Arguments, FOptions.UntilMs),
      FFiles(FTranscript, FOptions.Drives, StartDirectory(FOptions)),
      FProfile(FOptions.IniFile),
      FDesktop(FApplication, FTranscript, FOptions.ScreenWidth, FOptions.ScreenHeight,
               std::move(FOptions.Input)),
      FMessageBoxes(FApplication, FDesktop, FTranscript, FOptions.Answers),
      FShell(FTranscript, FOptions.ShellResult, FOptions.SpecialFolders, FFiles),
      FSound(FTranscript),
      FMutexes(FTranscript, FOptions.TakenMutexes),
      FRecorder(FDesktop, std::move(FOptions.Renders)) {
  FApplication.SetInputSource(&FDesktop);
  FApplication.SetClockWatcher(&FRecorder);
}

THeadlessPlatform::~THeadlessPlatform() {
  // Must run while the windows' desktop still exists, as members are destroyed right after this
  // body.
  FApplication.RunDeferredReleases();
  FApplication.SetInputSource(nullptr);
  FApplication.SetClockWatcher(nullptr);
}

void THeadlessPlatform::ProcedureRun(const std::string& Name, bool Outermost) {
  FTranscript.Write("proc", {{"name", TTranscript::Text(Name)}, {"outermost", Outermost}});
}

}  // namespace launcher::backends::headless
