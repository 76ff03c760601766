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

}  // namespace launcher::backends::gtk
