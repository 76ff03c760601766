#pragma once

#include <memory>
#include <string>

#include "interpreter/interpreter.h"
#include "platform/platform.h"

namespace launcher::main {

// The hidden main form: owns the interpreter, picks and starts the script once the loop runs,
// and ends the program when the script asks to close.
class TMainForm {
 public:
  // With DecodePicturesAhead, the pictures the script loads are decoded while the start
  // sequence waits (interpreter/pictures_ahead.h).
  explicit TMainForm(platform::TPlatform& Platform, bool DecodePicturesAhead = false);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;
  ~TMainForm();

  // Shows the (zero-sized, never seen) form, which arms the start timer.
  void Show();
  // Closes the form: the close query disposes of the script's objects, then the program ends.
  void Close();

  // The script the start sequence runs, or empty when there is none (see ChooseScript).
  std::string ChooseScript();

 private:
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void StartTimerTimer();
  void PlanPicturesAhead();

  platform::TPlatform& FPlatform;
  std::unique_ptr<platform::TTimer> FStartTimer;
  const bool FDecodePicturesAhead;
  std::unique_ptr<platform::TTimer> FAheadTimer;  // a picture at each tick of the wait
  std::unique_ptr<interpreter::TInterpreter> FInterpreter;
  bool FVisible = false;
  bool FClosed = false;
};

}  // namespace launcher::main
