// Scripted input: reading the events file, and delivery on the virtual loop (before the timers
// due at the same time, inside nested loops, as an event handler).

#include "backends/headless/input_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headless_fixture.h"

namespace launcher::backends::headless::testing {
namespace {

using Strings = std::vector<std::string>;

// Parses from memory; "ev.txt" is just the name that error messages will show.
std::vector<TInputEvent> Parse(const std::string& Text) {
  std::istringstream In(Text);
  return ParseInputEvents(In, "ev.txt");
}

TEST(InputEvents, ReadsEveryKindWithCommentsBlankLinesAndWindowsLineEnds) {
  const auto Events = Parse(
      "# a drag, then a click\n"
      "\n"
      "0 move 10 20\r\n"
      "  100\tdown -5 7 right   # the right button\n"
      "100 up -5 7 RIGHT\n"
      "250 Click 3 4\n"
      "250 down 1 2 middle\n");
  // Seven lines give six events: the comment and the blank line give none, and the click becomes a
  // press and a release at the same time. Words match in either case, and a button left out means
  // the left one.
  EXPECT_EQ(Events, (std::vector<TInputEvent>{
                        {0, TInputKind::Move, 10, 20},
                        {100, TInputKind::Down, -5, 7, platform::TMouseButton::Right},
                        {100, TInputKind::Up, -5, 7, platform::TMouseButton::Right},
                        {250, TInputKind::Down, 3, 4},
                        {250, TInputKind::Up, 3, 4},
                        {250, TInputKind::Down, 1, 2, platform::TMouseButton::Middle}}));
}

TEST(InputEvents, ABadLineIsAnErrorNamingTheFileAndTheLine) {
  // Each line is paired with a part of the message it must cause. The 99999999999 consists of
  // digits but does not fit the 32-bit coordinate, and "left" after a move is refused because a
  // move takes no button.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"x move 1 2", "the time must be"},
      {"-1 move 1 2", "the time must be"},
      {"10", "expected MS move|down|up|click"},
      {"10 jump 1 2", "unknown event \"jump\""},
      {"10 move 1", "needs X and Y"},
      {"10 move 1 y", "X and Y must be whole numbers"},
      {"10 move 1 99999999999", "X and Y must be whole numbers"},
      {"10 move 1 2 left", "unexpected \"left\""},
      {"10 down 1 2 left now", "unexpected \"now\""},
      {"10 click 1 2 side", "unknown button \"side\""},
  };
  for (const auto& [Line, Message] : Cases) {
    try {
      // The bad line comes third, after a good one and a comment, so the prefix checked below also
      // proves that comment lines are counted.
      Parse("0 move 0 0\n# fine\n" + Line + "\n");
      ADD_FAILURE() << Line << ": accepted";
    } catch (const EBadInputEvents& Error) {
      const std::string What = Error.what();
      // rfind from position 0 can match only at the start, so this checks the beginning of the
      // message.
      EXPECT_EQ(What.rfind("ev.txt:3: ", 0), 0U) << What;
      EXPECT_NE(What.find(Message), std::string::npos) << What;
    }
  }
  // Times may repeat but must not go back: 20, 20 is accepted and 20, 20, 10 is not.
  EXPECT_THROW(Parse("20 move 1 1\n20 move 2 2\n10 move 3 3\n"), EBadInputEvents);
  EXPECT_NO_THROW(Parse("20 move 1 1\n20 move 2 2\n"));
}

TEST(InputEvents, AFileThatCannotBeReadIsAnError) {
  const std::filesystem::path Missing =
      std::filesystem::temp_directory_path() / "kdm-no-such-events-file.txt";
  try {
    ReadInputEvents(Missing);
    ADD_FAILURE() << "no error";
  } catch (const EBadInputEvents& Error) {
    EXPECT_NE(std::string(Error.what()).find(Missing.string()), std::string::npos);
  }
  // On Linux a folder can be opened for reading and fails only at the read, so checking the open
  // alone would miss this case.
  EXPECT_THROW(ReadInputEvents(std::filesystem::temp_directory_path()), EBadInputEvents);
}

class InputDelivery : public HeadlessScreen {
 protected:
  InputDelivery()
      : HeadlessScreen({{100, TInputKind::Move, 1, 1},
                        {120, TInputKind::Move, 2, 2},
                        {130, TInputKind::Down, 3, 3},
                        {130, TInputKind::Up, 3, 3},
                        {400, TInputKind::Move, 4, 4}},
                       500) {}

  // Writes into the same log as the windows, so timer notes and input lines form one sequence; the
  // notes add the virtual time.
  void Note(const std::string& What) { FLog.push_back(What + "@" + std::to_string(FLoop.Now())); }
};

TEST_F(InputDelivery, InputComesBeforeTheTimersOfItsTimeAndInsideNestedLoops) {
  auto Screen = Window("S", 0, 0, 640, 480);
  auto Tick = FLoop.CreateTimer();
  Tick->SetInterval(100);
  Tick->SetOnTimer([this] { Note("tick"); });
  auto Modal = FLoop.CreateTimer();
  Modal->SetInterval(110);
  Modal->SetOnTimer([&] {
    // Switched off before waiting, or the timer would come due again at 220 inside the nested loop
    // and enter this handler a second time.
    Modal->SetEnabled(false);
    Note("wait");
    // The clock goes from 110 to 300 within this call, which delivers the input of 120 and 130 and
    // the ticks of 200 and 300 before it returns.
    FLoop.WaitUntil(300);  // a message box answered after a delay
    Note("waited");
  });
  auto Animation = FLoop.CreateTimer();
  // Due at 399, one millisecond before the last input, so that single message steps can be told
  // apart.
  Animation->SetInterval(399);
  Animation->SetOnTimer([&] {
    Animation->SetEnabled(false);
    FLoop.ProcessMessages();  // nothing due: one millisecond passes
    FLoop.ProcessMessages();  // the input at 400 comes, then the tick
    Note("animated");
  });
  FLoop.Run();
  // At 100 the move precedes the tick. The shift state is the one after the event: L on the press,
  // none on the release. The tick at 500 shows that timers due exactly at the end still run.
  EXPECT_EQ(TakeLog(),
            (Strings{"S move - 1,1", "tick@100", "wait@110", "S move - 2,2", "S down left L 3,3",
                     "S up left - 3,3", "tick@200", "tick@300", "waited@300", "S move - 4,4",
                     "tick@400", "animated@400", "tick@500"}));
}

TEST_F(InputDelivery, AnInputHandlerIsAnEventHandler) {
  auto Screen = Window("S", 0, 0, 640, 480);
  bool Released = false;
  Screen.Events->OnDown = [&] {
    // Asked for inside the handler of the press at 130, so the release has to wait until that
    // handler has ended.
    FLoop.DeferRelease([&] { Released = true; });
    FLoop.WaitUntil(135);  // a nested loop: the release waits for the outermost handler
    EXPECT_FALSE(Released);
    throw std::runtime_error("Sprite index out of bounds");
  };
  FLoop.Run();
  // The release still happens although the handler ended with an exception, and Run returns
  // normally.
  EXPECT_TRUE(Released);
  // The exception becomes a report line, stamped 135 because the nested wait had moved the clock
  // on from 130.
  EXPECT_NE(
      FOut.str().find("{\"t\":135,\"ev\":\"report\",\"text\":\"Sprite index out of bounds\"}\n"),
      std::string::npos);
}

}  // namespace
}  // namespace launcher::backends::headless::testing
