#pragma once

#include "platform/platform.h"

namespace launcher::main {

// How the program entry runs the launcher beyond what the script asks.
struct TLauncherOptions {
  // Decode the pictures the script loads while the start sequence waits (the desktop programs;
  // a run on virtual time has nothing to gain from it).
  bool DecodePicturesAhead = false;
};

// The program entry of the launcher on any platform: sets the title, creates the hidden main
// form, runs the message loop until the program ends. Returns the exit code.
int RunLauncher(platform::TPlatform& Platform, const TLauncherOptions& Options = {});

}  // namespace launcher::main
