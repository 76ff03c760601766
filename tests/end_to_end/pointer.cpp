/*
 * Turns pointer moves and clicks into xdotool runs on one X display.
 */
#include "pointer.h"

#include "xdotool.h"

namespace launcher::end_to_end {

void TPointer::MoveTo(int X, int Y) const {
  // With --sync xdotool waits for the pointer to move, so a following click lands there.
  RunXdotool(FDisplayName, {"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
}

void TPointer::Click() const { RunXdotool(FDisplayName, {"click", "1"}); }

}  // namespace launcher::end_to_end
