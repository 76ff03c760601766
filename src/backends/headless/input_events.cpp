/*
 * Turns the text of a scripted pointer run into a time-ordered list of events, and stops at the
 * first line it cannot accept. ReadInputEvents opens the file and hands the stream to
 * ParseInputEvents, which cuts each line into words and checks them from left to right: time,
 * kind, coordinates, button. Bad input leaves as EBadInputEvents, so a caller gets the full list
 * or none.
 */
#include "backends/headless/input_events.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "support/text_helpers.h"

namespace launcher::backends::headless {

namespace {

// The whole word must be the number: `12x` stops early at `x` and fails, as do a leading `+` and a
// value too large for TNumber.
template <typename TNumber>
bool ParseNumber(const std::string& Text, TNumber& Value) {
  const char* End = Text.data() + Text.size();
  auto [Stop, Error] = std::from_chars(Text.data(), End, Value);
  return Error == std::errc() && Stop == End;
}

bool ParseButton(const std::string& Text, platform::TMouseButton& Button) {
  const std::string Word = support::UpperCaseAscii(Text);
  if (Word == "LEFT") {
    Button = platform::TMouseButton::Left;
  } else if (Word == "RIGHT") {
    Button = platform::TMouseButton::Right;
  } else if (Word == "MIDDLE") {
    Button = platform::TMouseButton::Middle;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<TInputEvent> ParseInputEvents(std::istream& In, const std::string& Name) {
  std::vector<TInputEvent> Events;
  std::string Line;
  std::int64_t LineNumber = 0;
  std::int64_t Previous = 0;
  while (std::getline(In, Line)) {
    ++LineNumber;
    // Fail never returns, so the steps below may index Fields once its size has been tested.
    auto Fail = [&](const std::string& Why) {
      throw EBadInputEvents(Name + ":" + std::to_string(LineNumber) + ": " + Why);
    };
    if (std::size_t Hash = Line.find('#'); Hash != std::string::npos) Line.resize(Hash);
    // Splitting on whitespace also drops the `\r` that a CRLF line keeps when the file is opened
    // in binary mode.
    std::istringstream Words(Line);
    std::vector<std::string> Fields;
    for (std::string Word; Words >> Word;) Fields.push_back(Word);
    if (Fields.empty()) continue;

    TInputEvent Event;
    if (!ParseNumber(Fields[0], Event.TimeMs) || Event.TimeMs < 0) {
      Fail("the time must be a whole number of milliseconds, 0 or more: \"" + Fields[0] + "\"");
    }
    if (Event.TimeMs < Previous) {
      Fail("the time goes backwards (" + std::to_string(Event.TimeMs) + " after " +
           std::to_string(Previous) + ")");
    }
    if (Fields.size() < 2) Fail("expected MS move|down|up|click X Y [left|right|middle]");
    const std::string Kind = support::UpperCaseAscii(Fields[1]);
    const bool Click = Kind == "CLICK";
    if (Kind == "MOVE") {
      Event.Kind = TInputKind::Move;
    } else if (Kind == "DOWN" || Click) {
      Event.Kind = TInputKind::Down;
    } else if (Kind == "UP") {
      Event.Kind = TInputKind::Up;
    } else {
      Fail("unknown event \"" + Fields[1] + "\" (move, down, up or click)");
    }
    if (Fields.size() < 4) Fail("\"" + Fields[1] + "\" needs X and Y");
    if (!ParseNumber(Fields[2], Event.X) || !ParseNumber(Fields[3], Event.Y)) {
      Fail("X and Y must be whole numbers: \"" + Fields[2] + " " + Fields[3] + "\"");
    }
    const std::size_t MaxFields = Event.Kind == TInputKind::Move ? 4 : 5;
    if (Fields.size() > MaxFields) Fail("unexpected \"" + Fields[MaxFields] + "\"");
    if (Fields.size() == 5 && !ParseButton(Fields[4], Event.Button)) {
      Fail("unknown button \"" + Fields[4] + "\" (left, right or middle)");
    }
    Previous = Event.TimeMs;
    Events.push_back(Event);
    // `250 click 10 20 right` gives a Down and then an Up, both at 250 ms with the right button.
    if (Click) {
      Event.Kind = TInputKind::Up;
      Events.push_back(Event);
    }
  }
  return Events;
}

std::vector<TInputEvent> ReadInputEvents(const std::filesystem::path& File) {
  std::error_code Ignored;
  std::ifstream In(File, std::ios::binary);
  // On POSIX systems opening a folder for reading can succeed, so folders are ruled out
  // separately.
  if (!In || std::filesystem::is_directory(File, Ignored))
    throw EBadInputEvents(File.string() + ": cannot be read");
  std::vector<TInputEvent> Events = ParseInputEvents(In, File.string());
  // The parse loop ends alike at the end of the file and on a read error; without this test a
  // partly read file would pass as complete.
  if (In.bad()) throw EBadInputEvents(File.string() + ": cannot be read");
  return Events;
}

}  // namespace launcher::backends::headless
