/*
 * Holds one timer's settings and due time, and has the application requeue it whenever a change
 * may alter when, or whether, it fires.
 */
#include "backends/gtk/gtk_timer.h"

#include <glib.h>

#include <utility>

#include "backends/gtk/gtk_application.h"

namespace launcher::backends::gtk {

TGtkTimer::TGtkTimer(TGtkApplication& Application) : FApplication(Application) {
  FApplication.Register(*this);
}

TGtkTimer::~TGtkTimer() { FApplication.Unregister(*this); }

void TGtkTimer::SetInterval(std::uint32_t Milliseconds) {
  // Setting the same interval again must not put off the due time.
  if (Milliseconds == FInterval) return;
  FInterval = Milliseconds;
  Restart();
}

void TGtkTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TGtkTimer::SetOnTimer(std::function<void()> Handler) {
  FHandler = std::move(Handler);
  // The count keeps running; only Armed() may have changed.
  FApplication.Requeue(*this);
}

void TGtkTimer::Restart() {
  // Widened before multiplying: in 32 bits, intervals above 4294967 ms (about 71 minutes) would
  // wrap.
  FDue = g_get_monotonic_time() + std::int64_t{FInterval} * 1000;
  FApplication.Requeue(*this);
}

}  // namespace launcher::backends::gtk
