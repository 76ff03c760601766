#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "child_process.h"
#include "menu_disc.h"
#include "pictures/colour.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {

// Waits until Point of Server's screen shows Pixel, for at most Timeout and no longer than
// Shower (the program that should show it) runs. The failure tells what the screen showed there,
// and that the program had ended if it had.
::testing::AssertionResult ScreenShows(TXvfbServer& Server, TChildProcess& Shower,
                                       TScreenPoint Point, pictures::TPixel Pixel,
                                       std::chrono::milliseconds Timeout = EffectTimeout);

}  // namespace launcher::end_to_end
