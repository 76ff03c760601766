#include "backends/gtk/gtk_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "backends/gtk/gtk_application.h"
#include "backends/gtk/gtk_desktop.h"
#include "backends/gtk/region_shape.h"
#include "backends/gtk/toolkit_start.h"
#include "backends/gtk/window_overlay.h"
#include "backends/gtk/x11_shape.h"
#include "pictures/changed_pixels.h"
#include "support/cp1252.h"

namespace launcher::backends::gtk {

namespace {

const char* CursorName(platform::TCursorShape Shape) {
  switch (Shape) {
    case platform::TCursorShape::Busy:
      return "wait";
    case platform::TCursorShape::SizeNESW:
      return "nesw-resize";
    case platform::TCursorShape::SizeNS:
      return "ns-resize";
    case platform::TCursorShape::SizeNWSE:
      return "nwse-resize";
    case platform::TCursorShape::SizeWE:
      return "ew-resize";
    case platform::TCursorShape::Default:
    case platform::TCursorShape::Arrow:
      break;
  }
  return "default";
}

std::optional<platform::TMouseButton> MouseButton(guint Button) {
  switch (Button) {
    case GDK_BUTTON_PRIMARY:
      return platform::TMouseButton::Left;
    case GDK_BUTTON_MIDDLE:
      return platform::TMouseButton::Middle;
    case GDK_BUTTON_SECONDARY:
      return platform::TMouseButton::Right;
    default:
      return std::nullopt;
  }
}

constexpr platform::TShiftState AnyButtonHeld =
    platform::ssLeft | platform::ssRight | platform::ssMiddle;

// The modifiers and buttons held before the event.
platform::TShiftState ShiftState(guint State) {
  platform::TShiftState Shift = 0;
  if ((State & GDK_SHIFT_MASK) != 0) Shift |= platform::ssShift;
  if ((State & GDK_MOD1_MASK) != 0) Shift |= platform::ssAlt;
  if ((State & GDK_CONTROL_MASK) != 0) Shift |= platform::ssCtrl;
  if ((State & GDK_BUTTON1_MASK) != 0) Shift |= platform::ssLeft;
  if ((State & GDK_BUTTON2_MASK) != 0) Shift |= platform::ssMiddle;
  if ((State & GDK_BUTTON3_MASK) != 0) Shift |= platform::ssRight;
  return Shift;
}

// A coordinate of the display window in window coordinates; a point far outside a huge window
// is clamped to what the window's events can carry.
std::int32_t WindowCoordinate(double Display, std::int64_t Origin) {
  const double Value = std::floor(Display) + static_cast<double>(Origin);
  return static_cast<std::int32_t>(std::clamp<double>(
      Value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A window of the launcher is closed by the launcher alone: the window manager's close button
// or key does nothing.
gboolean RefuseDelete(GtkWidget* /*Widget*/, GdkEvent* /*Event*/, gpointer /*Data*/) {
  return TRUE;
}

}  // namespace

TGtkWindow::TGtkWindow(TGtkDesktop& Desktop, TGtkApplication& Application, std::string Name,
                       platform::TWindowEvents& Events)
    : FDesktop(Desktop), FApplication(Application), FName(std::move(Name)), FEvents(Events) {
  FWidget = FApplication.TakePreparedWindow();
  if (FWidget == nullptr) FWidget = NewLauncherWindow();
  GtkWindow* Window = GTK_WINDOW(FWidget);
  gtk_window_set_title(Window, FDesktop.Utf8Title().c_str());
  // The name tells the windows apart for tools that list them.
  gtk_window_set_role(Window, support::Cp1252ToUtf8(FName).c_str());
  g_signal_connect(FWidget, "draw", G_CALLBACK(&OnDraw), this);
  g_signal_connect(FWidget, "button-press-event", G_CALLBACK(&OnButtonPress), this);
  g_signal_connect(FWidget, "button-release-event", G_CALLBACK(&OnButtonRelease), this);
  g_signal_connect(FWidget, "motion-notify-event", G_CALLBACK(&OnMotion), this);
  g_signal_connect(FWidget, "grab-broken-event", G_CALLBACK(&OnGrabBroken), this);
  g_signal_connect(FWidget, "key-press-event", G_CALLBACK(&OnKeyPress), this);
  g_signal_connect(FWidget, "leave-notify-event", G_CALLBACK(&OnLeave), this);
  g_signal_connect(FWidget, "delete-event", G_CALLBACK(&RefuseDelete), nullptr);
  ApplyCursor();
}

TGtkWindow::~TGtkWindow() {
  if (!FReleased) FDesktop.Forget(*this);
  Destroy();
}

void TGtkWindow::Destroy() {
  if (FWidget == nullptr) return;
  g_signal_handlers_disconnect_by_data(FWidget, this);
  gtk_widget_destroy(FWidget);
  FWidget = nullptr;
  FSurface.reset();
}

// Bounds.

void TGtkWindow::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                           std::int32_t Height) {
  if (FReleased) return;
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  UpdateGeometry();
  UpdateMapping();
}

void TGtkWindow::MoveTo(std::int32_t Left, std::int32_t Top) {
  if (FReleased) return;
  FLeft = Left;
  FTop = Top;
  UpdateGeometry();
  UpdateMapping();
}

void TGtkWindow::UpdateGeometry() {
  const auto Outer =
      pictures::TRect::FromSize(FLeft, FTop, std::max(FWidth, 0), std::max(FHeight, 0));
  const pictures::TRect Visible = pictures::Intersect(Outer, FDesktop.DisplayArea());
  const pictures::TRect Area = Visible.Empty() ? pictures::TRect{} : Visible.Offset(-FLeft, -FTop);
  if (Area != FArea) {
    TCairoSurface Surface;
    pictures::TPixelReservation SurfaceBytes;
    if (!Area.Empty()) {
      SurfaceBytes = pictures::TPixelReservation(Area.Width() * Area.Height() * 4);
      // A window that holds no pixels yet makes its surface at its first paint: a new window
      // has the screen's size until the script sizes it, and a surface for each step of that
      // would cost the start a few megabytes written and thrown away.
      if (FSurface) Surface = NewSurface(Area);
      if (Surface) {
        // The pixels of the part both areas share stay; the rest is black.
        cairo_t* Context = cairo_create(Surface.get());
        cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(Context, FSurface.get(),
                                 static_cast<double>(FArea.Left - Area.Left),
                                 static_cast<double>(FArea.Top - Area.Top));
        cairo_paint(Context);
        cairo_destroy(Context);
      }
    }
    FSurface = std::move(Surface);
    FSurfaceBytes = std::move(SurfaceBytes);
    FArea = Area;
    ApplyShape();
    if (FWidget != nullptr) gtk_widget_queue_draw(FWidget);
  }
  if (Area.Empty() || FWidget == nullptr) return;
  const pictures::TRect Placed = Area.Offset(FLeft, FTop);
  if (FPlaced == Placed) return;
  FPlaced = Placed;
  gtk_window_move(GTK_WINDOW(FWidget), static_cast<gint>(Placed.Left),
                  static_cast<gint>(Placed.Top));
  gtk_window_resize(GTK_WINDOW(FWidget), static_cast<gint>(Placed.Width()),
                    static_cast<gint>(Placed.Height()));
}

TCairoSurface TGtkWindow::NewSurface(const pictures::TRect& Area, TSurfaceStart Start) const {
  const auto Width = static_cast<int>(Area.Width());
  const auto Height = static_cast<int>(Area.Height());
  // The display's own kind of picture where it has one (on X, in memory the server shares), so
  // that a frame sends these pixels as they are rather than a copy of them.
  GdkWindow* Window = FWidget == nullptr ? nullptr : gtk_widget_get_window(FWidget);
  TCairoSurface Surface(
      Window != nullptr
          ? gdk_window_create_similar_image_surface(Window, CAIRO_FORMAT_RGB24, Width, Height, 1)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height));
  if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS) {
    Surface.reset();
    return Surface;
  }
  if (Start == TSurfaceStart::Unset) return Surface;
  // Shared memory may come back from an earlier picture: black, as a new image is.
  cairo_surface_flush(Surface.get());
  std::memset(cairo_image_surface_get_data(Surface.get()), 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(Surface.get())) *
                  static_cast<std::size_t>(Height));
  cairo_surface_mark_dirty(Surface.get());
  return Surface;
}

void TGtkWindow::UpdateMapping() {
  if (FWidget == nullptr) return;
  const bool Map = FShown && !FArea.Empty() && !FShapeEmpty;
  if (Map == static_cast<bool>(gtk_widget_get_visible(FWidget))) return;
  if (!Map) {
    gtk_widget_hide(FWidget);
    return;
  }
  // A window mapped again goes where the window is now, whatever it remembers.
  FPlaced.reset();
  UpdateGeometry();
  gtk_widget_show(FWidget);
  // The toolkit maps a window that was on the screen before where it last saw it, not where it
  // was moved while hidden: the mapped window is moved again.
  if (FPlaced) {
    gtk_window_move(GTK_WINDOW(FWidget), static_cast<gint>(FPlaced->Left),
                    static_cast<gint>(FPlaced->Top));
  }
}

// Showing and stacking.

void TGtkWindow::Show() {
  if (FReleased) return;
  FRaiseOrder = FDesktop.NextRaiseOrder();
  if (FShown) {
    Raise();
  } else {
    FShown = true;
    UpdateMapping();
  }
  FDesktop.Raised(*this);
}

void TGtkWindow::Hide() {
  if (FReleased || !FShown) return;
  FShown = false;
  UpdateMapping();
  FApplication.GiveBackFreedMemoryWhenIdle();
}

void TGtkWindow::BringToFront() {
  if (FReleased) return;
  FRaiseOrder = FDesktop.NextRaiseOrder();
  Raise();
  FDesktop.Raised(*this);
}

void TGtkWindow::Raise() {
  if (FWidget == nullptr || !gtk_widget_get_visible(FWidget)) return;
  GdkWindow* Window = gtk_widget_get_window(FWidget);
  if (Window != nullptr) gdk_window_raise(Window);
}

void TGtkWindow::SetStayOnTop(bool Value) {
  if (FReleased || Value == FStayOnTop) return;
  FStayOnTop = Value;
  FRaiseOrder = FDesktop.NextRaiseOrder();
  gtk_window_set_keep_above(GTK_WINDOW(FWidget), Value ? TRUE : FALSE);
  // On top of its new layer.
  Raise();
  FDesktop.Raised(*this);
}

void TGtkWindow::SetTitle(const std::string& Utf8Title) {
  if (FWidget != nullptr) gtk_window_set_title(GTK_WINDOW(FWidget), Utf8Title.c_str());
}

// Input state.

void TGtkWindow::SetEnabled(bool Value) {
  if (FReleased) return;
  FEnabled = Value;
  // A window that takes no input cannot keep the pointer.
  if (!Value && FCapture) DropCapture();
}

void TGtkWindow::ReleaseCapture() {
  if (FReleased) return;
  DropCapture();
}

void TGtkWindow::DropCapture() {
  FCapture = false;
  // The grab of a system move is the move's own.
  if (FDesktop.Moving() || FWidget == nullptr) return;
  GdkSeat* Seat = gdk_display_get_default_seat(gtk_widget_get_display(FWidget));
  if (Seat != nullptr) gdk_seat_ungrab(Seat);
}

void TGtkWindow::BeginSystemMove() {
  if (FReleased) return;
  FDesktop.SystemMove(*this);
}

void TGtkWindow::SetCursor(platform::TCursorShape Shape) {
  if (FReleased || Shape == FCursor) return;
  FCursor = Shape;
  ApplyCursor();
}

void TGtkWindow::ApplyCursor() {
  GdkWindow* Window = FWidget == nullptr ? nullptr : gtk_widget_get_window(FWidget);
  if (Window == nullptr) return;
  GdkDisplay* Display = gdk_window_get_display(Window);
  GdkCursor* Cursor = gdk_cursor_new_from_name(Display, CursorName(FCursor));
  // A theme without the shape: the default pointer rather than the root window's.
  if (Cursor == nullptr) Cursor = gdk_cursor_new_from_name(Display, "default");
  gdk_window_set_cursor(Window, Cursor);
  if (Cursor != nullptr) g_object_unref(Cursor);
}

// Shape and pixels.

void TGtkWindow::SetRegion(std::span<const std::uint8_t> Payload) {
  if (FReleased) return;
  FRegion = ShapeOfPayload(Payload);
  ApplyShape();
  UpdateMapping();
}

void TGtkWindow::ApplyShape() {
  FShapeEmpty = false;
  if (FWidget == nullptr) return;
  if (!FRegion) {
    gtk_widget_shape_combine_region(FWidget, nullptr);
    gtk_widget_input_shape_combine_region(FWidget, nullptr);
    return;
  }
  const TCairoRegion Region =
      ShapeRegion(*FRegion, -FArea.Left, -FArea.Top,
                  pictures::TRect::FromSize(0, 0, FArea.Width(), FArea.Height()));
  // GDK takes an empty shape for none at all: a shape that leaves nothing of the window is
  // carried out by taking the window off the screen.
  FShapeEmpty = cairo_region_is_empty(Region.get()) != 0;
  if (FShapeEmpty) return;
  if (ApplyLargeX11Shape(Region.get())) return;
  gtk_widget_shape_combine_region(FWidget, Region.get());
  gtk_widget_input_shape_combine_region(FWidget, Region.get());
}

bool TGtkWindow::ApplyLargeX11Shape(const cairo_region_t* Region) {
  if (!CanShapeInParts(gtk_widget_get_window(FWidget), Region)) return false;
  gtk_widget_shape_combine_region(FWidget, nullptr);
  gtk_widget_input_shape_combine_region(FWidget, nullptr);
  ShapeInParts(gtk_widget_get_window(FWidget), Region);
  return true;
}

void TGtkWindow::Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) {
  if (FReleased || FArea.Empty() || Image.Pixels == nullptr || Image.Width <= 0 ||
      Image.Height <= 0) {
    return;
  }
  const pictures::TPlacedPixels Placed{Image.Pixels, Image.Width, Image.Height, X, Y};
  // Until now the window showed black, as a new surface holds; a first picture that covers the
  // whole window leaves nothing of that black, so its surface is not cleared first.
  const bool First = !FSurface;
  const bool Covers =
      First && pictures::Intersect(
                   FArea, pictures::TRect::FromSize(X, Y, Image.Width, Image.Height)) == FArea;
  if (First) FSurface = NewSurface(FArea, Covers ? TSurfaceStart::Unset : TSurfaceStart::Black);
  if (!FSurface) return;
  cairo_surface_t* Surface = FSurface.get();
  cairo_surface_flush(Surface);
  // Only the pixels that differ from what the window shows are copied and drawn again.
  const pictures::TPixelSurface Target{
      cairo_image_surface_get_data(Surface),
      static_cast<std::size_t>(cairo_image_surface_get_stride(Surface)), FArea};
  const pictures::TRect Copied =
      Covers ? pictures::CopyPixels(Target, Placed) : pictures::CopyChangedPixels(Target, Placed);
  if (Copied.Empty()) return;
  const pictures::TRect Changed = Copied.Offset(-FArea.Left, -FArea.Top);
  const auto Left = static_cast<int>(Changed.Left);
  const auto Top = static_cast<int>(Changed.Top);
  const auto ChangedWidth = static_cast<int>(Changed.Width());
  const auto ChangedHeight = static_cast<int>(Changed.Height());
  cairo_surface_mark_dirty_rectangle(Surface, Left, Top, ChangedWidth, ChangedHeight);
  // The inspector's outlines and line may change anywhere with the frame.
  if (FDesktop.Inspecting()) {
    gtk_widget_queue_draw(FWidget);
  } else {
    gtk_widget_queue_draw_area(FWidget, Left, Top, ChangedWidth, ChangedHeight);
  }
}

gboolean TGtkWindow::OnDraw(GtkWidget* /*Widget*/, cairo_t* Context, gpointer Self) {
  const auto& Window = *static_cast<TGtkWindow*>(Self);
  cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
  if (Window.FSurface) {
    cairo_set_source_surface(Context, Window.FSurface.get(), 0, 0);
  } else {
    cairo_set_source_rgb(Context, 0, 0, 0);
  }
  cairo_paint(Context);
  if (Window.FDesktop.Inspecting()) Window.DrawInspector(Context);
  return TRUE;
}

// The inspector.

void TGtkWindow::InspectingChanged() {
  if (FWidget != nullptr) gtk_widget_queue_draw(FWidget);
}

void TGtkWindow::FollowPointer(std::optional<TPointerPlace> Pointer) {
  FPointer = Pointer;
  if (FDesktop.Inspecting() && FWidget != nullptr) gtk_widget_queue_draw(FWidget);
}

void TGtkWindow::DrawInspector(cairo_t* Context) const {
  std::optional<TPointerPlace> Pointer = FPointer;
  if (Pointer && !FArea.Contains(Pointer->WindowX, Pointer->WindowY)) Pointer.reset();
  if (Pointer) {
    // Where the window is now: it may have moved under a still pointer.
    Pointer->ScreenX = std::int64_t{FLeft} + Pointer->WindowX;
    Pointer->ScreenY = std::int64_t{FTop} + Pointer->WindowY;
  }
  // Without the pointer, a point that no window holds: the graphics alone.
  const platform::TWindowInspection Inspection =
      Pointer ? FEvents.Inspect(Pointer->WindowX, Pointer->WindowY) : FEvents.Inspect(-1, -1);
  cairo_save(Context);
  // The display window shows FArea of the window: the overlay is drawn in window coordinates.
  cairo_translate(Context, static_cast<double>(-FArea.Left), static_cast<double>(-FArea.Top));
  DrawInspectorOverlay(Context, Inspection, FArea, Pointer);
  cairo_restore(Context);
}

// Keys: F12 turns the inspector on or off for every window; other keys do nothing.

gboolean TGtkWindow::OnKeyPress(GtkWidget* /*Widget*/, GdkEventKey* Event, gpointer Self) {
  if (Event->keyval != GDK_KEY_F12) return FALSE;
  TGtkDesktop& Desktop = static_cast<TGtkWindow*>(Self)->FDesktop;
  Desktop.SetInspecting(!Desktop.Inspecting());
  return TRUE;
}

gboolean TGtkWindow::OnLeave(GtkWidget* /*Widget*/, GdkEventCrossing* Event, gpointer Self) {
  // A grab's crossing leaves the pointer where it was.
  if (Event->mode == GDK_CROSSING_NORMAL) static_cast<TGtkWindow*>(Self)->FollowPointer({});
  return FALSE;
}

// Mouse input.

gboolean TGtkWindow::OnButtonPress(GtkWidget* /*Widget*/, GdkEventButton* Event, gpointer Self) {
  static_cast<TGtkWindow*>(Self)->ButtonPressed(*Event);
  return TRUE;
}

gboolean TGtkWindow::OnButtonRelease(GtkWidget* /*Widget*/, GdkEventButton* Event, gpointer Self) {
  static_cast<TGtkWindow*>(Self)->ButtonReleased(*Event);
  return TRUE;
}

gboolean TGtkWindow::OnMotion(GtkWidget* /*Widget*/, GdkEventMotion* Event, gpointer Self) {
  static_cast<TGtkWindow*>(Self)->PointerMoved(*Event);
  return TRUE;
}

gboolean TGtkWindow::OnGrabBroken(GtkWidget* /*Widget*/, GdkEventGrabBroken* /*Event*/,
                                  gpointer Self) {
  static_cast<TGtkWindow*>(Self)->FCapture = false;
  return FALSE;
}

bool TGtkWindow::DoubleClick(const GdkEventButton& Event, platform::TMouseButton Button) {
  gint Time = 400;
  gint Distance = 5;
  g_object_get(gtk_widget_get_settings(FWidget), "gtk-double-click-time", &Time,
               "gtk-double-click-distance", &Distance, nullptr);
  // The press after a double click starts a new one.
  const bool Double = FLastPressTime && !FLastPressDouble && Button == FLastPressButton &&
                      Event.time - *FLastPressTime <= static_cast<guint32>(std::max(Time, 0)) &&
                      std::fabs(Event.x_root - FLastPressX) <= Distance &&
                      std::fabs(Event.y_root - FLastPressY) <= Distance;
  FLastPressTime = Event.time;
  FLastPressButton = Button;
  FLastPressX = Event.x_root;
  FLastPressY = Event.y_root;
  FLastPressDouble = Double;
  return Double;
}

// Each handler below may see the window released, and even destroyed, by the core: nothing of
// the window is touched once the core has been called.

void TGtkWindow::ButtonPressed(const GdkEventButton& Event) {
  // The toolkit follows the second press of a double click with one more event of its own.
  if (Event.type != GDK_BUTTON_PRESS || FReleased || FDesktop.Moving() || !FEnabled) return;
  const std::optional<platform::TMouseButton> Button = MouseButton(Event.button);
  if (!Button) return;
  platform::TShiftState Shift = ShiftState(Event.state) | platform::ButtonShiftState(*Button);
  if (DoubleClick(Event, *Button)) Shift |= platform::ssDouble;
  FCapture = true;
  FDesktop.PressTaken();
  const std::int32_t X = WindowCoordinate(Event.x, FArea.Left);
  const std::int32_t Y = WindowCoordinate(Event.y, FArea.Top);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler(
      [&Events, &Button, Shift, X, Y] { Events.MouseDown(*Button, Shift, X, Y); });
}

void TGtkWindow::ButtonReleased(const GdkEventButton& Event) {
  if (FReleased) return;
  if (FDesktop.Moving()) {
    // The first release ends a system move, and belongs to it.
    FDesktop.MovePointer(Event.x_root, Event.y_root, true);
    return;
  }
  const std::optional<platform::TMouseButton> Button = MouseButton(Event.button);
  if (!Button) return;
  const auto Shift = static_cast<platform::TShiftState>(ShiftState(Event.state) &
                                                        ~platform::ButtonShiftState(*Button));
  // The last release ends the capture, and still goes to the window that held it.
  if ((Shift & AnyButtonHeld) == 0) FCapture = false;
  if (FDesktop.TakeMoveRelease()) return;
  if (!FEnabled) return;
  const std::int32_t X = WindowCoordinate(Event.x, FArea.Left);
  const std::int32_t Y = WindowCoordinate(Event.y, FArea.Top);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler(
      [&Events, &Button, Shift, X, Y] { Events.MouseUp(*Button, Shift, X, Y); });
}

void TGtkWindow::PointerMoved(const GdkEventMotion& Event) {
  if (FReleased) return;
  if (FDesktop.Moving()) {
    FDesktop.MovePointer(Event.x_root, Event.y_root, false);
    return;
  }
  const std::int32_t X = WindowCoordinate(Event.x, FArea.Left);
  const std::int32_t Y = WindowCoordinate(Event.y, FArea.Top);
  FollowPointer(TPointerPlace{X, Y, 0, 0});
  if (!FEnabled) return;
  const platform::TShiftState Shift = ShiftState(Event.state);
  platform::TWindowEvents& Events = FEvents;
  FApplication.RunHandler([&Events, Shift, X, Y] { Events.MouseMove(Shift, X, Y); });
}

// Release.

void TGtkWindow::Release() {
  if (FReleased) return;
  FReleased = true;
  FShown = false;
  FDesktop.Forget(*this);
  Destroy();
}

}  // namespace launcher::backends::gtk
