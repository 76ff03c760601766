#include "main/main_form.h"

#include <exception>
#include <vector>

#include "interpreter/script_text.h"
#include "main/script_choice.h"
#include "support/shell_paths.h"

namespace launcher::main {

using support::ExtractFilePath;

namespace {

// How long one turn of decoding pictures ahead may run before the loop has its turn.
constexpr std::uint32_t AheadSliceMilliseconds = 4;

}  // namespace

TMainForm::TMainForm(platform::TPlatform& Platform, bool DecodePicturesAhead)
    : FPlatform(Platform),
      FStartTimer(Platform.Application().CreateTimer()),
      FDecodePicturesAhead(DecodePicturesAhead) {
  FStartTimer->SetEnabled(false);
  FStartTimer->SetInterval(100);
  FStartTimer->SetOnTimer([this] { StartTimerTimer(); });
  FormCreate();
}

TMainForm::~TMainForm() {
  // The interpreter goes first: it disposes of the script's objects while the platform, and
  // the timers it hands out, are still there.
  FInterpreter.reset();
}

void TMainForm::FormCreate() {
  FPlatform.Files().SetCurrentDirectory(ExtractFilePath(FPlatform.Application().ExeName()));
  FInterpreter = std::make_unique<interpreter::TInterpreter>(FPlatform);
  FInterpreter->OnClose = [this] { Close(); };
}

void TMainForm::Show() {
  if (FVisible || FClosed) return;
  FVisible = true;
  FormShow();
}

void TMainForm::FormShow() {
  // The form has no size and is never seen; it only waits for the loop to start the script.
  FStartTimer->SetEnabled(true);
  if (FDecodePicturesAhead) PlanPicturesAhead();
}

// The wait is time the launcher has nothing else to do with: the pictures the script is going to
// load are decoded in it, one at each tick, so that the first window shows sooner. Nothing the
// script sees changes (a load takes a picture only if its file still holds the same bytes).
void TMainForm::PlanPicturesAhead() {
  const std::string Script = ChooseScript();
  if (Script.empty()) return;
  std::vector<std::string> Lines;
  try {
    Lines = interpreter::SplitScriptLines(FPlatform.Files().ReadFile(Script));
  } catch (const std::exception&) {
    return;  // the start sequence reports it
  }
  interpreter::TPicturesAhead& Ahead = FInterpreter->PicturesAhead();
  Ahead.Plan(Lines, Script, FPlatform.Application().ExeName());
  if (Ahead.Empty()) return;
  FAheadTimer = FPlatform.Application().CreateTimer();
  FAheadTimer->SetInterval(1);
  FAheadTimer->SetOnTimer([this] {
    // A few milliseconds at a time, so that the start timer fires on time whatever the disc's
    // speed; the loop then has its turn.
    platform::TTickSource& Ticks = FPlatform.Ticks();
    const std::uint32_t Began = Ticks.TickCount();
    bool More = true;
    while (More && Ticks.TickCount() - Began < AheadSliceMilliseconds)
      More = FInterpreter->PicturesAhead().DecodeNext(FPlatform);
    if (!More) FAheadTimer->SetEnabled(false);
  });
  FAheadTimer->SetEnabled(true);
}

bool TMainForm::FormCloseQuery() {
  FInterpreter->DisposeAll();
  return true;
}

void TMainForm::Close() {
  if (FClosed || !FormCloseQuery()) return;
  FClosed = true;
  FVisible = false;
  FStartTimer->SetEnabled(false);
  FPlatform.Application().MainFormClosed();
}

std::string TMainForm::ChooseScript() {
  platform::TApplication& Application = FPlatform.Application();
  return main::ChooseScript(FPlatform.Files(), Application.ExeName(), Application.Arguments());
}

void TMainForm::StartTimerTimer() {
  if (!FVisible) return;
  FStartTimer->SetEnabled(false);
  FAheadTimer.reset();
  // What the start procedures did not take is not kept, however they end.
  struct TDropPicturesAhead {
    interpreter::TPicturesAhead& Ahead;
    ~TDropPicturesAhead() { Ahead.Clear(); }
  } DropPicturesAhead{FInterpreter->PicturesAhead()};

  std::string Script = ChooseScript();
  if (Script.empty()) {
    FPlatform.Application().Terminate();
    return;
  }
  // A script that cannot be read, and a run-time failure of a start procedure, end the start
  // sequence here and reach the loop's top-level error report.
  FInterpreter->LoadScript(Script);
  for (const char* Name : {"First", "AutoCreate", "Start"}) {
    FInterpreter->RunProcedure(FInterpreter->FindProcedure(Name), true);
  }
}

}  // namespace launcher::main
