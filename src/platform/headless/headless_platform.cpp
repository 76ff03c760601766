#include "platform/headless/headless_platform.h"

#include <stdexcept>

namespace launcher::platform::headless {

THeadlessPlatform::THeadlessPlatform(THeadlessOptions Options, std::ostream& TranscriptOut)
    : FOptions(std::move(Options)),
      FTranscript(TranscriptOut, [this] { return FApplication.Now(); }),
      FApplication(FTranscript, FOptions.ExeName, FOptions.Arguments, FOptions.UntilMs),
      FMessageBoxes(FApplication, FTranscript, FOptions.Answers),
      FFiles(FOptions.Drives),
      FProfile(FOptions.IniFile) {}

TDesktop& THeadlessPlatform::Desktop() { throw std::logic_error("no headless desktop yet"); }
TShell& THeadlessPlatform::Shell() { throw std::logic_error("no headless shell yet"); }
TSoundPlayer& THeadlessPlatform::Sound() { throw std::logic_error("no headless sound yet"); }

void THeadlessPlatform::ProcedureRun(const std::string& Name, bool Outermost) {
  FTranscript.Write("proc", {{"name", TTranscript::Text(Name)}, {"outermost", Outermost}});
}

}  // namespace launcher::platform::headless
