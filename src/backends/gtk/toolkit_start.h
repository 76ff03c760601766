#pragma once

namespace launcher::backends::gtk {

// Starts GTK for the launcher: on X11 where both X11 and Wayland are offered (the launcher
// places its windows at absolute positions and reads the pointer's position on the screen,
// which only X11 allows), and without OpenGL, which the launcher never draws with and whose
// drivers take longer to load than the rest of the toolkit. The environment is as it was
// afterwards, so programs the launcher starts get the user's own settings. The command line is
// the script's alone, as on Windows: nothing of it is taken as an option of the toolkit. False
// when no display can be opened; true at once when the toolkit runs already.
bool StartToolkit();

}  // namespace launcher::backends::gtk
