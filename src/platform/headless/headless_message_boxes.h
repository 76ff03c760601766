#pragma once

#include <cstdint>
#include <deque>

#include "platform/headless/headless_application.h"
#include "platform/headless/transcript.h"
#include "platform/message_boxes.h"

namespace launcher::platform::headless {

// A queued answer: the button, given after DelayMs of virtual time during which timers run.
struct THeadlessAnswer {
  TMessageAnswer Button = TMessageAnswer::OK;
  std::int64_t DelayMs = 0;
};

// Message boxes answered from a queue, in order. With the queue empty a box is answered at
// once with Cancel when it has that button, else OK. An answer the box does not offer falls
// back to that default too.
class THeadlessMessageBoxes final : public TMessageBoxes {
 public:
  THeadlessMessageBoxes(THeadlessApplication& Application, TTranscript& Transcript,
                        std::deque<THeadlessAnswer> Answers)
      : FApplication(Application), FTranscript(Transcript), FAnswers(std::move(Answers)) {}

  TMessageAnswer Show(TMessageKind Kind, const std::string& Caption, const std::string& Text,
                      TMessageButtons Buttons) override;

 private:
  THeadlessApplication& FApplication;
  TTranscript& FTranscript;
  std::deque<THeadlessAnswer> FAnswers;
};

}  // namespace launcher::platform::headless
