#pragma once

#include <string>

#include "backends/gtk/gtk_application.h"
#include "platform/message_boxes.h"

namespace launcher::backends::gtk {

// Shows a modal message dialog above every other window, stay-on-top ones included, and waits
// for the answer in a nested loop in which timers keep firing. Caption and Text are in
// Windows-1252. Closing the dialog (Escape, the window's close) answers Cancel when the box has
// it, else OK; so does a box asked for once the application is terminated, which is not shown.
platform::TMessageAnswer ShowMessageDialog(TGtkApplication& Application,
                                           platform::TMessageKind Kind, const std::string& Caption,
                                           const std::string& Text,
                                           platform::TMessageButtons Buttons);

// The message boxes of the Linux desktop: GTK message dialogs.
class TGtkMessageBoxes final : public platform::TMessageBoxes {
 public:
  explicit TGtkMessageBoxes(TGtkApplication& Application) : FApplication(Application) {}

  platform::TMessageAnswer Show(platform::TMessageKind Kind, const std::string& Caption,
                                const std::string& Text,
                                platform::TMessageButtons Buttons) override {
    return ShowMessageDialog(FApplication, Kind, Caption, Text, Buttons);
  }

 private:
  TGtkApplication& FApplication;
};

}  // namespace launcher::backends::gtk
