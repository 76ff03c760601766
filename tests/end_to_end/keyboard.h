#pragma once

#include <string>
#include <utility>

namespace launcher::end_to_end {

// The keyboard of one X display, through xdotool. A key goes where the X server sends it: with
// no window manager, to the window under the pointer.
class TKeyboard {
 public:
  explicit TKeyboard(std::string DisplayName) : FDisplayName(std::move(DisplayName)) {}

  // Presses and releases the key of the X key name KeyName ("F12").
  void Press(const std::string& KeyName) const;

 private:
  std::string FDisplayName;
};

}  // namespace launcher::end_to_end
