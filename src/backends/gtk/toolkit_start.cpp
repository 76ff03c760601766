#include "backends/gtk/toolkit_start.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace launcher::backends::gtk {

namespace {

// Sets an environment variable for as long as it lives, unless the user has set it already.
class TDefaultEnvironment {
 public:
  TDefaultEnvironment(const char* Name, const char* Value) : FName(Name) {
    if (g_getenv(Name) != nullptr) return;
    g_setenv(Name, Value, TRUE);
    FSet = true;
  }
  ~TDefaultEnvironment() {
    if (FSet) g_unsetenv(FName);
  }
  TDefaultEnvironment(const TDefaultEnvironment&) = delete;
  TDefaultEnvironment& operator=(const TDefaultEnvironment&) = delete;

 private:
  const char* FName;
  bool FSet = false;
};

}  // namespace

bool StartToolkit() {
  if (gdk_display_get_default() != nullptr) return true;
  gdk_set_allowed_backends("x11,*");
  const TDefaultEnvironment NoOpenGl("GDK_GL", "disable");
  return gtk_init_check(nullptr, nullptr) != FALSE;
}

GtkWidget* NewLauncherWindow() {
  GtkWidget* Widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(Widget), FALSE);
  // The window paints every pixel itself: no background of the theme.
  gtk_widget_set_app_paintable(Widget, TRUE);
  // Keys and the pointer's leaving serve the inspector (F12).
  gtk_widget_add_events(Widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_realize(Widget);
  return Widget;
}

void PrepareWindowSystem(GtkWidget* Window) {
  GdkWindow* Display = gtk_widget_get_window(Window);
  if (Display == nullptr) return;
  // The toolkit keeps the cursors it has made for the display it made them for.
  GdkCursor* Cursor = gdk_cursor_new_from_name(gdk_window_get_display(Display), "default");
  if (Cursor != nullptr) g_object_unref(Cursor);
  cairo_surface_t* Image =
      gdk_window_create_similar_image_surface(Display, CAIRO_FORMAT_RGB24, 1, 1, 1);
  cairo_surface_destroy(Image);
}

}  // namespace launcher::backends::gtk
