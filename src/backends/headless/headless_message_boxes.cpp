/*
 * Answers message boxes without a user. Show settles the answer first, writes it with the box's
 * texts as one `msgbox` line, and only then lets virtual time pass, so that line stands before
 * whatever timers write during the wait. A script place left by NextBoxIsScriptError is used up by
 * the next box, whatever its kind.
 */
#include "backends/headless/headless_message_boxes.h"

namespace launcher::backends::headless {

namespace {

const char* KindName(platform::TMessageKind Kind) {
  switch (Kind) {
    case platform::TMessageKind::Error:
      return "error";
    case platform::TMessageKind::Warning:
      return "warning";
    case platform::TMessageKind::Plain:
      break;
  }
  return "plain";
}

const char* ButtonsName(platform::TMessageButtons Buttons) {
  switch (Buttons) {
    case platform::TMessageButtons::OKCancel:
      return "OKCancel";
    case platform::TMessageButtons::RetryCancel:
      return "RetryCancel";
    case platform::TMessageButtons::OK:
      break;
  }
  return "OK";
}

const char* AnswerName(platform::TMessageAnswer Answer) {
  switch (Answer) {
    case platform::TMessageAnswer::Cancel:
      return "Cancel";
    case platform::TMessageAnswer::Retry:
      return "Retry";
    case platform::TMessageAnswer::OK:
      break;
  }
  return "OK";
}

bool Offers(platform::TMessageButtons Buttons, platform::TMessageAnswer Answer) {
  switch (Buttons) {
    case platform::TMessageButtons::OK:
      return Answer == platform::TMessageAnswer::OK;
    case platform::TMessageButtons::OKCancel:
      return Answer != platform::TMessageAnswer::Retry;
    case platform::TMessageButtons::RetryCancel:
      return Answer != platform::TMessageAnswer::OK;
  }
  return false;
}

}  // namespace

platform::TMessageAnswer THeadlessMessageBoxes::Show(platform::TMessageKind Kind,
                                                     const std::string& Caption,
                                                     const std::string& Text,
                                                     platform::TMessageButtons Buttons) {
  const platform::TMessageAnswer Default = Buttons == platform::TMessageButtons::OK
                                               ? platform::TMessageAnswer::OK
                                               : platform::TMessageAnswer::Cancel;
  THeadlessAnswer Answer{Default, 0};
  if (!FAnswers.empty()) {
    Answer = FAnswers.front();
    FAnswers.pop_front();
    // An unsuitable answer still uses up its queue entry and keeps its delay: Retry after 500 ms
    // on an OKCancel box becomes Cancel after 500 ms.
    if (!Offers(Buttons, Answer.Button)) Answer.Button = Default;
  }
  nlohmann::ordered_json Fields = {{"kind", KindName(Kind)},
                                   {"caption", TTranscript::Text(Caption)},
                                   {"text", TTranscript::Text(Text)},
                                   {"buttons", ButtonsName(Buttons)},
                                   {"answer", AnswerName(Answer.Button)}};
  if (FNextPlace) {
    Fields["file"] = TTranscript::Text(FNextPlace->File);
    Fields["line"] = FNextPlace->Line;
    FNextPlace.reset();
  }
  // Once the transcript has stopped, a box is still answered but not counted, so the count matches
  // what a reader of the transcript can see.
  if (Kind == platform::TMessageKind::Error && !FTranscript.Stopped()) ++FErrorBoxesShown;
  FTranscript.Write("msgbox", std::move(Fields));
  if (Answer.DelayMs > 0) {
    FDesktop.BoxOpened();
    // The destructor pairs BoxClosed with BoxOpened even if the wait ends in an exception; a count
    // left above zero would keep pointer input from the windows for good.
    struct TClosesBox {
      THeadlessDesktop& FDesktop;
      ~TClosesBox() { FDesktop.BoxClosed(); }
    } const Closes{FDesktop};
    FApplication.WaitUntil(FApplication.Now() + Answer.DelayMs);
  }
  return Answer.Button;
}

}  // namespace launcher::backends::headless
