/*
 * Sends key presses to one X display through xdotool's key command.
 */
#include "keyboard.h"

#include "xdotool.h"

namespace launcher::end_to_end {

void TKeyboard::Press(const std::string& KeyName) const {
  RunXdotool(FDisplayName, {"key", KeyName});
}

}  // namespace launcher::end_to_end
