#include "backends/gtk/gtk_desktop.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>

#include "support/cp1252.h"

namespace launcher::backends::gtk {

namespace {

// How often a system move reads the pointer itself, in case its events do not come.
constexpr guint MovePollMilliseconds = 15;

constexpr auto ButtonsMask =
    static_cast<GdkModifierType>(GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK);

GdkRectangle MonitorGeometry() {
  GdkRectangle Geometry{0, 0, 0, 0};
  GdkDisplay* Display = gdk_display_get_default();
  if (Display == nullptr) return Geometry;
  GdkMonitor* Monitor = gdk_display_get_primary_monitor(Display);
  if (Monitor == nullptr && gdk_display_get_n_monitors(Display) > 0) {
    Monitor = gdk_display_get_monitor(Display, 0);
  }
  if (Monitor != nullptr) gdk_monitor_get_geometry(Monitor, &Geometry);
  return Geometry;
}

GdkDevice* Pointer(GdkDisplay* Display) {
  if (Display == nullptr) return nullptr;
  GdkSeat* Seat = gdk_display_get_default_seat(Display);
  return Seat == nullptr ? nullptr : gdk_seat_get_pointer(Seat);
}

// The pointer's place on the screen and the buttons held; false when it cannot be read. Only an
// X display tells where the pointer is on the screen.
bool PointerState(double& X, double& Y, GdkModifierType& Mask) {
  GdkDisplay* Display = gdk_display_get_default();
  if (Display == nullptr || !GDK_IS_X11_DISPLAY(Display)) return false;
  GdkDevice* Device = Pointer(Display);
  if (Device == nullptr) return false;
  GdkWindow* Root = gdk_screen_get_root_window(gdk_display_get_default_screen(Display));
  gdk_window_get_device_position_double(Root, Device, &X, &Y, &Mask);
  return true;
}

}  // namespace

TGtkDesktop::TGtkDesktop(TGtkApplication& Application) : FApplication(Application) {
  FApplication.SetTitleListener([this] {
    const std::string Title = Utf8Title();
    for (TGtkWindow* Window : FWindows) Window->SetTitle(Title);
  });
  // Once the loop runs, while the start sequence waits for its timer.
  FWarmUp = g_idle_add_full(G_PRIORITY_LOW, &TGtkDesktop::WarmUp, this, nullptr);
}

TGtkDesktop::~TGtkDesktop() {
  if (FWarmUp != 0) g_source_remove(FWarmUp);
  FApplication.SetTitleListener({});
}

gboolean TGtkDesktop::WarmUp(gpointer Self) {
  static_cast<TGtkDesktop*>(Self)->FWarmUp = 0;
  // The first window a program realizes loads the toolkit's theme and the pointer shapes, which
  // takes longer than the rest of making a window. A throw-away window does it before the
  // script asks for its first one.
  GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(Window), FALSE);
  gtk_widget_set_app_paintable(Window, TRUE);
  gtk_widget_realize(Window);
  GdkCursor* Cursor = gdk_cursor_new_from_name(gtk_widget_get_display(Window), "default");
  if (Cursor != nullptr) g_object_unref(Cursor);
  gtk_widget_destroy(Window);
  return G_SOURCE_REMOVE;
}

std::int32_t TGtkDesktop::ScreenWidth() const { return MonitorGeometry().width; }

std::int32_t TGtkDesktop::ScreenHeight() const { return MonitorGeometry().height; }

bool TGtkDesktop::PointerPosition(std::int32_t& X, std::int32_t& Y) const {
  double PointerX = 0;
  double PointerY = 0;
  GdkModifierType Mask{};
  if (!PointerState(PointerX, PointerY, Mask)) return false;
  X = static_cast<std::int32_t>(std::floor(PointerX));
  Y = static_cast<std::int32_t>(std::floor(PointerY));
  return true;
}

std::unique_ptr<platform::TPlatformWindow> TGtkDesktop::CreateWindow(
    const std::string& Name, platform::TWindowEvents& Events) {
  auto Window = std::make_unique<TGtkWindow>(*this, FApplication, Name, Events);
  FWindows.push_back(Window.get());
  return Window;
}

void TGtkDesktop::SetInspecting(bool Value) {
  if (Value == FInspecting) return;
  FInspecting = Value;
  for (TGtkWindow* Window : FWindows) Window->InspectingChanged();
}

pictures::TRect TGtkDesktop::DisplayArea() const {
  GdkDisplay* Display = gdk_display_get_default();
  if (Display == nullptr) return {};
  GdkWindow* Root = gdk_screen_get_root_window(gdk_display_get_default_screen(Display));
  if (Root != nullptr && gdk_window_get_width(Root) > 0 && gdk_window_get_height(Root) > 0) {
    return pictures::TRect::FromSize(0, 0, gdk_window_get_width(Root), gdk_window_get_height(Root));
  }
  // No root window of a size: the monitors together.
  pictures::TRect Area;
  for (int Index = 0; Index < gdk_display_get_n_monitors(Display); ++Index) {
    GdkRectangle Geometry;
    gdk_monitor_get_geometry(gdk_display_get_monitor(Display, Index), &Geometry);
    const auto Each =
        pictures::TRect::FromSize(Geometry.x, Geometry.y, Geometry.width, Geometry.height);
    Area = Area.Empty() ? Each
                        : pictures::TRect{
                              std::min(Area.Left, Each.Left), std::min(Area.Top, Each.Top),
                              std::max(Area.Right, Each.Right), std::max(Area.Bottom, Each.Bottom)};
  }
  return Area;
}

void TGtkDesktop::Forget(TGtkWindow& Window) {
  std::erase(FWindows, &Window);
  if (FMove != nullptr && FMove->Window == &Window) FMove->Window = nullptr;
}

void TGtkDesktop::Raised(TGtkWindow& Window) {
  if (Window.StayOnTop()) return;
  GdkScreen* Screen = gdk_screen_get_default();
  // A window manager that knows the state keeps the layers itself.
  if (Screen == nullptr || !GDK_IS_X11_SCREEN(Screen) ||
      gdk_x11_screen_supports_net_wm_hint(Screen,
                                          gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE"))) {
    return;
  }
  std::vector<TGtkWindow*> OnTop;
  for (TGtkWindow* Each : FWindows) {
    if (Each->StayOnTop() && Each->Shown()) OnTop.push_back(Each);
  }
  std::sort(OnTop.begin(), OnTop.end(), [](const TGtkWindow* A, const TGtkWindow* B) {
    return A->RaiseOrder() < B->RaiseOrder();
  });
  for (TGtkWindow* Each : OnTop) Each->Raise();
}

void TGtkDesktop::SystemMove(TGtkWindow& Window) {
  if (FMove != nullptr || Window.Widget() == nullptr) return;
  double X = 0;
  double Y = 0;
  GdkModifierType Mask{};
  if (!PointerState(X, Y, Mask)) return;
  if ((Mask & ButtonsMask) == 0) {
    if (FPressHeld) FReleaseOfMove = true;
    return;
  }

  TSystemMove Move{&Window, X, Y, Window.Left(), Window.Top()};
  FMove = &Move;
  // The grab sends every pointer event to the moving window, wherever the pointer goes.
  GdkSeat* Seat = gdk_display_get_default_seat(gtk_widget_get_display(Window.Widget()));
  GdkWindow* Target = gtk_widget_get_window(Window.Widget());
  const bool Grabbed = Seat != nullptr && Target != nullptr &&
                       gdk_seat_grab(Seat, Target, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                                     nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
  // Without the grab, or should the release go astray, the poll still follows the pointer
  // and sees the button go up: the move always ends with it.
  const guint Poll = g_timeout_add(MovePollMilliseconds, &PollMove, this);
  FApplication.RunWhile([&Move] { return !Move.Ended && Move.Window != nullptr; });
  g_source_remove(Poll);
  if (Grabbed) gdk_seat_ungrab(Seat);
  FMove = nullptr;
}

gboolean TGtkDesktop::PollMove(gpointer Self) {
  auto& Desktop = *static_cast<TGtkDesktop*>(Self);
  double X = 0;
  double Y = 0;
  GdkModifierType Mask{};
  if (Desktop.FMove != nullptr && PointerState(X, Y, Mask)) {
    Desktop.MovePointer(X, Y, (Mask & ButtonsMask) == 0);
  }
  return G_SOURCE_CONTINUE;
}

void TGtkDesktop::MovePointer(double X, double Y, bool Released) {
  if (FMove == nullptr) return;
  TSystemMove& Move = *FMove;
  if (Released) Move.Ended = true;
  TGtkWindow* Window = Move.Window;
  if (Window == nullptr) return;
  // Positions wrap as the window system's 32-bit integers do.
  const auto DX = static_cast<std::int64_t>(std::floor(X) - std::floor(Move.PointerX));
  const auto DY = static_cast<std::int64_t>(std::floor(Y) - std::floor(Move.PointerY));
  const auto Left = static_cast<std::int32_t>(Move.Left + DX);
  const auto Top = static_cast<std::int32_t>(Move.Top + DY);
  if (Left == Window->Left() && Top == Window->Top()) return;
  Window->MoveTo(Left, Top);
  platform::TWindowEvents& Events = Window->Events();
  FApplication.RunHandler([&Events, Left, Top] { Events.Moved(Left, Top); });
}

std::string TGtkDesktop::Utf8Title() const { return support::Cp1252ToUtf8(FApplication.Title()); }

}  // namespace launcher::backends::gtk
