// The yardstick of the Launcher's first frame: the least a GTK 3 program does to show a picture
// in a window, timed as benchmarks/first_frame_timing times the Launcher.
//
//   first_frame_peer STARTED_AT_NS PICTURE [--stay]
//
// STARTED_AT_NS is the wall-clock time (CLOCK_REALTIME, nanoseconds) taken just before this
// process was started (`date +%s%N`), so that loading the program and its libraries counts. The
// program decodes PICTURE (gdk-pixbuf), shows it in an undecorated window of its size in the
// middle of the screen, and reports the end of the toolkit's first painted frame that drew it.
// With --stay it then keeps showing the picture until it is killed, so that its settled resident
// memory can be read from /proc.

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct TPeer {
  std::int64_t StartedAtNs = 0;
  GdkPixbuf* Picture = nullptr;
  bool Stay = false;
  bool Drawn = false;
  bool Reported = false;
};

std::int64_t RealTimeNs() {
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  return std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
}

gboolean Draw(GtkWidget*, cairo_t* Cairo, gpointer Data) {
  auto& Peer = *static_cast<TPeer*>(Data);
  gdk_cairo_set_source_pixbuf(Cairo, Peer.Picture, 0, 0);
  cairo_paint(Cairo);
  Peer.Drawn = true;
  return TRUE;
}

// The end of a frame: the first one that drew the picture is the first frame.
void AfterPaint(GdkFrameClock*, gpointer Data) {
  auto& Peer = *static_cast<TPeer*>(Data);
  if (!Peer.Drawn || Peer.Reported) return;
  Peer.Reported = true;
  std::printf("process start to first frame: %.1f ms\n",
              static_cast<double>(RealTimeNs() - Peer.StartedAtNs) / 1e6);
  std::fflush(stdout);
  if (!Peer.Stay) gtk_main_quit();
}

void Realized(GtkWidget* Widget, gpointer Data) {
  g_signal_connect(gtk_widget_get_frame_clock(Widget), "after-paint", G_CALLBACK(&AfterPaint),
                   Data);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: first_frame_peer STARTED_AT_NS PICTURE [--stay]\n", stderr);
    return 2;
  }
  TPeer Peer;
  Peer.StartedAtNs = std::strtoll(argv[1], nullptr, 10);
  Peer.Stay = argc > 3 && g_strcmp0(argv[3], "--stay") == 0;
  gtk_init(&argc, &argv);
  GError* Failure = nullptr;
  Peer.Picture = gdk_pixbuf_new_from_file(argv[2], &Failure);
  if (Peer.Picture == nullptr) {
    std::fprintf(stderr, "first_frame_peer: %s\n", Failure->message);
    return 1;
  }
  GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(Window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(Window), gdk_pixbuf_get_width(Peer.Picture),
                              gdk_pixbuf_get_height(Peer.Picture));
  gtk_window_set_position(GTK_WINDOW(Window), GTK_WIN_POS_CENTER);
  gtk_widget_set_app_paintable(Window, TRUE);
  g_signal_connect(Window, "draw", G_CALLBACK(&Draw), &Peer);
  g_signal_connect(Window, "realize", G_CALLBACK(&Realized), &Peer);
  g_signal_connect(Window, "destroy", G_CALLBACK(&gtk_main_quit), nullptr);
  gtk_widget_show(Window);
  gtk_main();
  g_object_unref(Peer.Picture);
  return Peer.Reported ? 0 : 1;
}
