#pragma once

#include <string>

#include "backends/win32/win32_application.h"
#include "platform/message_boxes.h"

namespace launcher::backends::win32 {

// Shows a system message box and waits for the answer in the box's own loop, in which timers
// keep firing. The box is owned by the active window of the thread (a script window) or else
// by the application window, lies above stay-on-top windows, and keeps every script window
// from taking input while it is open. Caption and Text are in Windows-1252. A box closed
// without a button (Escape, its close box, the end of the application) answers Cancel when it
// has Cancel, else OK; so does a box asked for once the application is terminated, which is
// not shown.
platform::TMessageAnswer ShowMessageBox(TWin32Application& Application, platform::TMessageKind Kind,
                                        const std::string& Caption, const std::string& Text,
                                        platform::TMessageButtons Buttons);

// The message boxes of Windows.
class TWin32MessageBoxes final : public platform::TMessageBoxes {
 public:
  explicit TWin32MessageBoxes(TWin32Application& Application) : FApplication(Application) {}

  platform::TMessageAnswer Show(platform::TMessageKind Kind, const std::string& Caption,
                                const std::string& Text,
                                platform::TMessageButtons Buttons) override {
    return ShowMessageBox(FApplication, Kind, Caption, Text, Buttons);
  }

 private:
  TWin32Application& FApplication;
};

}  // namespace launcher::backends::win32
