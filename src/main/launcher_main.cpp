#include "main/launcher_main.h"

#include "main/main_form.h"
#include "sprites/stopwatch.h"

namespace launcher::main {

int RunLauncher(platform::TPlatform& Platform, const TLauncherOptions& Options) {
  platform::TApplication& Application = Platform.Application();
  Application.SetTitle(" ");
  // The nudger outlives every stopwatch, which all belong to the main form's objects.
  sprites::TStopWatchNudgerScope Nudger(Application);
  {
    TMainForm MainForm(Platform, Options.DecodePicturesAhead);
    MainForm.Show();
    Application.Run();
  }
  return 0;
}

}  // namespace launcher::main
