#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "backends/headless/headless_application.h"
#include "backends/headless/headless_desktop.h"
#include "backends/headless/transcript.h"
#include "platform/message_boxes.h"

namespace launcher::backends::headless {

// A queued answer: the button, given after DelayMs of virtual time during which timers run.
struct THeadlessAnswer {
  platform::TMessageAnswer Button = platform::TMessageAnswer::OK;
  std::int64_t DelayMs = 0;
};

// Message boxes answered from a queue, in order. With the queue empty a box is answered at
// once with Cancel when it has that button, else OK. An answer the box does not offer falls
// back to that default too. While a box waits for its answer, timers run but pointer input
// reaches no window: the box is modal to them all. A box that tells of a script error also names
// the script's file and line.
class THeadlessMessageBoxes final : public platform::TMessageBoxes {
 public:
  THeadlessMessageBoxes(THeadlessApplication& Application, THeadlessDesktop& Desktop,
                        TTranscript& Transcript, std::deque<THeadlessAnswer> Answers)
      : FApplication(Application),
        FDesktop(Desktop),
        FTranscript(Transcript),
        FAnswers(std::move(Answers)) {}

  platform::TMessageAnswer Show(platform::TMessageKind Kind, const std::string& Caption,
                                const std::string& Text,
                                platform::TMessageButtons Buttons) override;

  // The next box tells of a script error at Line of File.
  void NextBoxIsScriptError(const std::string& File, int Line) { FNextPlace = {File, Line}; }
  // Error boxes the transcript shows.
  int ErrorBoxesShown() const { return FErrorBoxesShown; }

 private:
  struct TScriptPlace {
    std::string File;
    int Line = 0;
  };

  THeadlessApplication& FApplication;
  THeadlessDesktop& FDesktop;
  TTranscript& FTranscript;
  std::deque<THeadlessAnswer> FAnswers;
  std::optional<TScriptPlace> FNextPlace;
  int FErrorBoxesShown = 0;
};

}  // namespace launcher::backends::headless
