#include "main/main_form.h"

#include "main/script_choice.h"
#include "support/shell_paths.h"

namespace launcher::main {

using support::ExtractFilePath;

TMainForm::TMainForm(platform::TPlatform& Platform)
    : FPlatform(Platform), FStartTimer(Platform.Application().CreateTimer()) {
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
