#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input.h"

namespace launcher::backends::headless {

enum class TInputKind : std::uint8_t { Move, Down, Up };

// One scripted pointer event at a virtual time, in screen coordinates.
struct TInputEvent {
  std::int64_t TimeMs = 0;
  TInputKind Kind = TInputKind::Move;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  platform::TMouseButton Button = platform::TMouseButton::Left;

  friend bool operator==(const TInputEvent&, const TInputEvent&) = default;
};

// A events file that cannot be used; the message names the file and the line.
class EBadInputEvents : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads an events file: one event a line, `MS move X Y`, `MS down X Y [BUTTON]`,
// `MS up X Y [BUTTON]` or `MS click X Y [BUTTON]` (a press and a release at MS), BUTTON being
// left (the default), right or middle. `#` starts a comment; blank lines are fine; times never
// go backwards. Name is the file's name in messages.
std::vector<TInputEvent> ParseInputEvents(std::istream& In, const std::string& Name);
std::vector<TInputEvent> ReadInputEvents(const std::filesystem::path& File);

}  // namespace launcher::backends::headless
