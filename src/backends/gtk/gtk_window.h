#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/gtk/pointer_line.h"
#include "pictures/geometry.h"
#include "pictures/pixel_budget.h"
#include "platform/window.h"

namespace launcher::backends::gtk {

class TGtkApplication;
class TGtkDesktop;

struct TCairoSurfaceRelease {
  void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
using TCairoSurface = std::unique_ptr<cairo_surface_t, TCairoSurfaceRelease>;

// A borderless top-level GTK window.
//
// The display's window covers only the part of the window that lies on the screen: a window
// far larger than the screen, or mostly off it, costs what can be seen, and display
// coordinates never leave their 16-bit range. That part keeps its pixels in an RGB24 image
// surface (0x00RRGGBB, the core's own pixels), which paints the window; what lies off the
// screen is never kept. The shape applies both to what is shown and to what takes input.
//
// Mouse input runs through the application's handler wrapper, in window coordinates. A press
// is one press: the toolkit's extra double-click events are dropped, and the second press of a
// double click carries ssDouble, as a desktop double-click message does.
//
// While the desktop inspects, the inspector is drawn over the window's pixels at each draw,
// never into them: the surface keeps the core's frame.
class TGtkWindow final : public platform::TPlatformWindow {
 public:
  TGtkWindow(TGtkDesktop& Desktop, TGtkApplication& Application, std::string Name,
             platform::TWindowEvents& Events);
  ~TGtkWindow() override;

  TGtkWindow(const TGtkWindow&) = delete;
  TGtkWindow& operator=(const TGtkWindow&) = delete;

  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                 std::int32_t Height) override;
  void Show() override;
  void Hide() override;
  // Raises the window without taking the keyboard focus.
  void BringToFront() override;
  void SetEnabled(bool Value) override;
  void SetStayOnTop(bool Value) override;
  void SetRegion(std::span<const std::uint8_t> Payload) override;
  void Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) override;
  void SetCursor(platform::TCursorShape Shape) override;
  void ReleaseCapture() override;
  void BeginSystemMove() override;
  void Release() override;

  const std::string& Name() const { return FName; }
  platform::TWindowEvents& Events() { return FEvents; }
  std::int32_t Left() const { return FLeft; }
  std::int32_t Top() const { return FTop; }
  bool Shown() const { return FShown; }
  bool StayOnTop() const { return FStayOnTop; }
  // Grows each time the window goes on top of its layer.
  std::uint64_t RaiseOrder() const { return FRaiseOrder; }
  // The toolkit's window; null once released.
  GtkWidget* Widget() const { return FWidget; }

  // A system move put the window here.
  void MoveTo(std::int32_t Left, std::int32_t Top);
  // Puts the display window on top of the others, without the desktop's restacking.
  void Raise();
  void SetTitle(const std::string& Utf8Title);
  // The desktop began or stopped inspecting: the window is drawn again.
  void InspectingChanged();

 private:
  static gboolean OnDraw(GtkWidget* Widget, cairo_t* Context, gpointer Self);
  static gboolean OnButtonPress(GtkWidget* Widget, GdkEventButton* Event, gpointer Self);
  static gboolean OnButtonRelease(GtkWidget* Widget, GdkEventButton* Event, gpointer Self);
  static gboolean OnMotion(GtkWidget* Widget, GdkEventMotion* Event, gpointer Self);
  static gboolean OnGrabBroken(GtkWidget* Widget, GdkEventGrabBroken* Event, gpointer Self);
  static gboolean OnKeyPress(GtkWidget* Widget, GdkEventKey* Event, gpointer Self);
  static gboolean OnLeave(GtkWidget* Widget, GdkEventCrossing* Event, gpointer Self);

  void ButtonPressed(const GdkEventButton& Event);
  void ButtonReleased(const GdkEventButton& Event);
  void PointerMoved(const GdkEventMotion& Event);
  // Keeps the pointer's place for the inspector's line, and draws the line anew there.
  void FollowPointer(std::optional<TPointerPlace> Pointer);
  void DrawInspector(cairo_t* Context) const;
  // Whether this press is the second of a double click; remembers it for the next one.
  bool DoubleClick(const GdkEventButton& Event, platform::TMouseButton Button);
  // Places the display window over the part of the window on the screen, keeping the pixels
  // of the part it had.
  void UpdateGeometry();
  // What a new surface holds: black, or pixels not set, for a caller that writes them all.
  enum class TSurfaceStart { Black, Unset };
  // A surface of Area's size, or none when cairo cannot make one.
  TCairoSurface NewSurface(const pictures::TRect& Area,
                           TSurfaceStart Start = TSurfaceStart::Black) const;
  // Maps or unmaps the display window as the shown state, the part on the screen and the
  // shape say.
  void UpdateMapping();
  void ApplyShape();
  // Applies a shape of many rectangles through X11 directly; false when the toolkit does it.
  bool ApplyLargeX11Shape(const cairo_region_t* Region);
  void ApplyCursor();
  // Ends a held button's pointer grab.
  void DropCapture();
  // Takes the display window down; the object stays, inert.
  void Destroy();

  TGtkDesktop& FDesktop;
  TGtkApplication& FApplication;
  std::string FName;
  platform::TWindowEvents& FEvents;
  GtkWidget* FWidget = nullptr;
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  bool FShown = false;
  bool FEnabled = true;
  bool FStayOnTop = false;
  bool FReleased = false;
  bool FCapture = false;  // a button pressed on the window is held
  std::uint64_t FRaiseOrder = 0;
  std::optional<std::vector<pictures::TRect>> FRegion;
  bool FShapeEmpty = false;  // the shape leaves nothing of the display window
  platform::TCursorShape FCursor = platform::TCursorShape::Default;
  // The part of the window the display window covers, in window coordinates, and its pixels.
  pictures::TRect FArea;
  TCairoSurface FSurface;
  pictures::TPixelReservation FSurfaceBytes;  // the surface's pixels, counted as any bitmap's
  // Where the display window was last put, in screen coordinates.
  std::optional<pictures::TRect> FPlaced;
  // The last press, for double clicks: its time, button, screen position, and whether it was
  // the second of a double click itself.
  std::optional<guint32> FLastPressTime;
  platform::TMouseButton FLastPressButton = platform::TMouseButton::Left;
  double FLastPressX = 0;
  double FLastPressY = 0;
  bool FLastPressDouble = false;
  // Where the pointer was last seen over the window, for the inspector.
  std::optional<TPointerPlace> FPointer;
};

}  // namespace launcher::backends::gtk
