/*
 * Builds the headless platform from its options and ties the loop to the desktop and the recorder.
 * The constructor connects them once every member exists, and the destructor disconnects them
 * before any member goes.
 */
#include "platform/headless/headless_platform.h"

namespace launcher::platform::headless {

// Input and Renders are moved out of FOptions, so they must not be read from it afterwards. The
// transcript's clock reads FApplication, which is built after it.
THeadlessPlatform::THeadlessPlatform(THeadlessOptions Options, std::ostream& TranscriptOut)
    : FOptions(std::move(Options)),
      FTranscript(TranscriptOut, [this] { return FApplication.Now(); }),
      FApplication(FTranscript, FOptions.ExeName, FOptions.Arguments, FOptions.UntilMs),
      FMessageBoxes(FApplication, FTranscript, FOptions.Answers),
      FFiles(FTranscript, FOptions.Drives),
      FProfile(FOptions.IniFile),
      FDesktop(FApplication, FTranscript, FOptions.ScreenWidth, FOptions.ScreenHeight,
               std::move(FOptions.Input)),
      FShell(FTranscript, FOptions.ShellResult, FOptions.SpecialFolders, FFiles),
      FSound(FTranscript),
      FMutexes(FTranscript, FOptions.TakenMutexes),
      FRecorder(FDesktop, std::move(FOptions.Renders)) {
  FApplication.SetInputSource(&FDesktop);
  FApplication.SetClockWatcher(&FRecorder);
}

THeadlessPlatform::~THeadlessPlatform() {
  // Waiting releases run first, while the members their objects may still use are alive.
  FApplication.RunDeferredReleases();
  FApplication.SetInputSource(nullptr);
  FApplication.SetClockWatcher(nullptr);
}

void THeadlessPlatform::ProcedureRun(const std::string& Name, bool Outermost) {
  FTranscript.Write("proc", {{"name", TTranscript::Text(Name)}, {"outermost", Outermost}});
}

}  // namespace launcher::platform::headless
