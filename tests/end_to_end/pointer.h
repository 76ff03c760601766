#pragma once

#include <string>
#include <utility>

namespace launcher::end_to_end {

// The pointer of one X display, moved and clicked through xdotool (started directly with its
// argument vector). Each call returns once xdotool has ended, so the server has the event.
class TPointer {
 public:
  explicit TPointer(std::string DisplayName) : FDisplayName(std::move(DisplayName)) {}

  void MoveTo(int X, int Y) const;
  // Button 1 pressed and released where the pointer is.
  void Click() const;
  void ClickAt(int X, int Y) const {
    MoveTo(X, Y);
    Click();
  }

 private:
  std::string FDisplayName;
};

}  // namespace launcher::end_to_end
