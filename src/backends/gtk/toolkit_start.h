#pragma once

#include <gtk/gtk.h>

namespace launcher::backends::gtk {

// Starts GTK for the launcher: on X11 where both X11 and Wayland are offered (the launcher
// places its windows at absolute positions and reads the pointer's position on the screen,
// which only X11 allows), and without OpenGL, which the launcher never draws with and whose
// drivers take longer to load than the rest of the toolkit. The environment is as it was
// afterwards, so programs the launcher starts get the user's own settings. The command line is
// the script's alone, as on Windows: nothing of it is taken as an option of the toolkit. False
// when no display can be opened; true at once when the toolkit runs already.
bool StartToolkit();

// A toplevel as the launcher's windows are: undecorated, painted by the launcher alone, with
// the pointer's events; realized (its display window exists, so that a shape and a pointer
// apply at once) and not mapped.
GtkWidget* NewLauncherWindow();

// Does once the work the toolkit does for the first window like Window beyond making it: the
// pointer theme, the display's kind of image. Meant, with making windows ahead, for the start
// sequence's wait, so that the script's first windows cost only their own work.
void PrepareWindowSystem(GtkWidget* Window);

}  // namespace launcher::backends::gtk
