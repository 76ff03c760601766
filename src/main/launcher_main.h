#pragma once

#include "platform/platform.h"

namespace launcher::main {

// The program entry of the launcher on any platform: sets the title, creates the hidden main
// form, runs the message loop until the program ends. Returns the exit code.
int RunLauncher(platform::TPlatform& Platform);

}  // namespace launcher::main
