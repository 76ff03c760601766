/*
 * Answers message boxes without a user: it takes the next queued answer or a default, fits it to
 * the box's buttons, logs the box together with its answer, and then lets the answer's delay pass
 * on the virtual clock. The log line is written before the delay, so it precedes whatever timers
 * write during the wait.
 */
#include "platform/headless/headless_message_boxes.h"

namespace launcher::platform::headless {

namespace {

const char* KindName(TMessageKind Kind) {
  switch (Kind) {
    case TMessageKind::Error:
      return "error";
    case TMessageKind::Warning:
      return "warning";
    case TMessageKind::Plain:
      break;
  }
  return "plain";
}

const char* ButtonsName(TMessageButtons Buttons) {
  switch (Buttons) {
    case TMessageButtons::OKCancel:
      return "OKCancel";
    case TMessageButtons::RetryCancel:
      return "RetryCancel";
    case TMessageButtons::OK:
      break;
  }
  return "OK";
}

const char* AnswerName(TMessageAnswer Answer) {
  switch (Answer) {
    case TMessageAnswer::Cancel:
      return "Cancel";
    case TMessageAnswer::Retry:
      return "Retry";
    case TMessageAnswer::OK:
      break;
  }
  return "OK";
}

bool Offers(TMessageButtons Buttons, TMessageAnswer Answer) {
  switch (Buttons) {
    case TMessageButtons::OK:
      return Answer == TMessageAnswer::OK;
    case TMessageButtons::OKCancel:
      return Answer != TMessageAnswer::Retry;
    case TMessageButtons::RetryCancel:
      return Answer != TMessageAnswer::OK;
  }
  return false;
}

}  // namespace

TMessageAnswer THeadlessMessageBoxes::Show(TMessageKind Kind, const std::string& Caption,
                                           const std::string& Text, TMessageButtons Buttons) {
  const TMessageAnswer Default =
      Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::Cancel;
  THeadlessAnswer Answer{Default, 0};
  if (!FAnswers.empty()) {
    Answer = FAnswers.front();
    FAnswers.pop_front();
    // The unsuitable answer is used up and its delay still counts: Retry after 500 ms, given to a
    // box with only OK, becomes OK after 500 ms.
    if (!Offers(Buttons, Answer.Button)) Answer.Button = Default;
  }
  FTranscript.Write("msgbox", {{"kind", KindName(Kind)},
                               {"caption", TTranscript::Text(Caption)},
                               {"text", TTranscript::Text(Text)},
                               {"buttons", ButtonsName(Buttons)},
                               {"answer", AnswerName(Answer.Button)}});
  // Without a delay the box never counts as open, so a mouse capture survives it and no timer
  // runs.
  if (Answer.DelayMs > 0) {
    FDesktop.BoxOpened();
    // The destructor closes the box even when an exception leaves the wait; a count stuck above
    // zero would keep pointer input from the windows.
    struct TClosesBox {
      THeadlessDesktop& FDesktop;
      ~TClosesBox() { FDesktop.BoxClosed(); }
    } const Closes{FDesktop};
    FApplication.WaitUntil(FApplication.Now() + Answer.DelayMs);
  }
  return Answer.Button;
}

}  // namespace launcher::platform::headless
