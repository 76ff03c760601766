// `kdm preview` on Linux: the desktop launcher, as the Launcher program runs it, on a disc folder.

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <cstddef>
#include <optional>
#include <vector>

#include "backends/gtk/gtk_platform.h"
#include "main/launcher_main.h"
#include "support/large_stack.h"
#include "tools/kdm/preview_launcher.h"
#include "tools/kdm/preview_reload.h"
#include "tools/kdm/preview_transcript.h"
#include "tools/kdm/scratch_folder.h"

namespace launcher::tools {

namespace {

// As the Launcher program: room for the deepest nesting a script can reach, reserved, not used.
constexpr std::size_t LauncherStackBytes = std::size_t{64} * 1024 * 1024;

// While it lives, SIGINT and SIGTERM end the launcher's loop as the script's end does, so that
// the preview ends by its own path (and its scratch folder goes) instead of dying. The signals
// are caught from the moment it is made; they are acted on by the launcher's loop, the only one
// that runs GLib's main context, once Serve has named the application.
class TEndOnSignals {
 public:
  TEndOnSignals()
      : FInterrupt(g_unix_signal_add(SIGINT, &End, this)),
        FTerminate(g_unix_signal_add(SIGTERM, &End, this)) {}
  ~TEndOnSignals() {
    g_source_remove(FInterrupt);
    g_source_remove(FTerminate);
  }
  TEndOnSignals(const TEndOnSignals&) = delete;
  TEndOnSignals& operator=(const TEndOnSignals&) = delete;

  // Application: what the signals end from now on; nullptr while there is none.
  void Serve(platform::TApplication* Application) { FApplication = Application; }

 private:
  static gboolean End(gpointer Data) {
    auto* Self = static_cast<TEndOnSignals*>(Data);
    if (Self->FApplication != nullptr) Self->FApplication->Terminate();
    return G_SOURCE_CONTINUE;
  }

  platform::TApplication* FApplication = nullptr;
  guint FInterrupt;
  guint FTerminate;
};

// Names Application to Signals for as long as it lives.
class TServedApplication {
 public:
  TServedApplication(TEndOnSignals& Signals, platform::TApplication& Application)
      : FSignals(Signals) {
    FSignals.Serve(&Application);
  }
  ~TServedApplication() { FSignals.Serve(nullptr); }
  TServedApplication(const TServedApplication&) = delete;
  TServedApplication& operator=(const TServedApplication&) = delete;

 private:
  TEndOnSignals& FSignals;
};

}  // namespace

int RunPreviewLauncher(const TPreviewRequest& Request) {
  TEndOnSignals Signals;
  backends::gtk::TGtkPlatformOptions Options{
      .DiscFolder = Request.DiscFolder, .DiscScript = Request.Script, .IniFile = Request.IniFile};
  // Trying a menu leaves the user's own storage file as it was.
  std::optional<TScratchFolder> Scratch;
  if (!Options.IniFile) {
    Scratch.emplace("kdm-preview-");
    Options.IniFile = Scratch->Path() / "Zelk_Run.ini";
  }
  std::optional<TPreviewTranscript> Transcript;
  if (Request.Transcript) {
    Transcript.emplace(*Request.Transcript);
    Options.Trace = &*Transcript;
  }
  std::optional<TPreviewReload> Reload;
  if (Request.Reload) {
    // The storage file changes with every value the menu stores: inside the folder (an --ini
    // there), that must not start the menu again, nor the transcript's lines.
    std::vector<std::filesystem::path> OwnFiles = {*Options.IniFile};
    if (Request.Transcript) OwnFiles.push_back(*Request.Transcript);
    Reload.emplace(Request.DiscFolder, OwnFiles);
  }
  int ExitCode = 0;
  bool Inspecting = Request.Inspect;
  support::RunWithStack(LauncherStackBytes, [&] {
    // Each run is a new launcher on the same disc and storage file: a reload closes every window
    // of the last one (with its platform) and starts the script from its start sequence.
    do {
      backends::gtk::TGtkPlatform Platform({}, Options);
      const TServedApplication Served(Signals, Platform.Application());
      if (Reload) Reload->Serve(&Platform.Application());
      // The inspector stays as the author left it from one run to the next.
      Platform.GtkDesktop().SetInspecting(Inspecting);
      ExitCode = main::RunLauncher(Platform, {.DecodePicturesAhead = true});
      Inspecting = Platform.GtkDesktop().Inspecting();
      if (Reload) Reload->Serve(nullptr);
      if (Transcript && Reload && Reload->Requested()) Transcript->Reloaded();
    } while (Reload && Reload->TakeRequest());
  });
  return ExitCode;
}

}  // namespace launcher::tools
