/*
 * Paints the inspector's layers over a window with cairo: the hotspot maps first, then the
 * outlines, then a text box beside the pointer. DrawInspectorOverlay sets the drawing state the
 * helpers count on (operator, no antialiasing, outline colour) and restores the caller's state at
 * the end. Every rectangle is cut to Area before it is painted, while positions and scales come
 * from the uncut places, so a part that is cut off does not shift the rest. The text is measured
 * with the font that will draw it, and the box is sized from that.
 */
#include "backends/gtk/window_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/cp1252.h"

namespace launcher::backends::gtk {

namespace {

constexpr double HotSpotOpacity = 0.5;
constexpr double FontSize = 11;
constexpr double BoxPadding = 4;

// Colour is 0xRRGGBB: 0xFF8000 gives red 1.0, green about 0.5 and blue 0.
void SetColour(cairo_t* Context, std::uint32_t Colour) {
  cairo_set_source_rgb(Context, ((Colour >> 16) & 0xFF) / 255.0, ((Colour >> 8) & 0xFF) / 255.0,
                       (Colour & 0xFF) / 255.0);
}

pictures::TRect RectOf(const platform::TWindowRect& Rect) {
  return pictures::TRect::FromSize(Rect.Left, Rect.Top, Rect.Width, Rect.Height);
}

void FillRect(cairo_t* Context, const pictures::TRect& Rect) {
  cairo_rectangle(Context, static_cast<double>(Rect.Left), static_cast<double>(Rect.Top),
                  static_cast<double>(Rect.Width()), static_cast<double>(Rect.Height()));
  cairo_fill(Context);
}

void DrawHotSpotMap(cairo_t* Context, const platform::TInspectedGraphic& Graphic,
                    const pictures::TRect& Area) {
  const platform::TPixelImage& Map = Graphic.HotSpotMap;
  if (Map.Pixels == nullptr || Map.Width <= 0 || Map.Height <= 0) return;
  const pictures::TRect Place = RectOf(Graphic.HotSpotPlace);
  // A map is shown where its place, its graphic's outline and Area overlap. Returning on an empty
  // overlap also keeps the scale factors below from being zero, which cairo would take as an error
  // of the whole context.
  const pictures::TRect Shown =
      pictures::Intersect(pictures::Intersect(Place, RectOf(Graphic.Outline)), Area);
  if (Shown.Empty()) return;
  // Rows of 32-bit pixels without padding are cairo's own RGB24 layout; cairo only reads a
  // source surface, so the core's pixels are lent, never written.
  auto* Data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(Map.Pixels));
  cairo_surface_t* Surface = cairo_image_surface_create_for_data(
      Data, CAIRO_FORMAT_RGB24, Map.Width, Map.Height, Map.Width * 4);
  cairo_save(Context);
  cairo_rectangle(Context, static_cast<double>(Shown.Left), static_cast<double>(Shown.Top),
                  static_cast<double>(Shown.Width()), static_cast<double>(Shown.Height()));
  cairo_clip(Context);
  // The map is stretched over its whole place, not over the clipped part, so its pixels stay on
  // the graphic's: a map 100 wide on a place 200 wide is scaled by 2, however little of it shows.
  // The clip was set before this, in window coordinates.
  cairo_translate(Context, static_cast<double>(Place.Left), static_cast<double>(Place.Top));
  cairo_scale(Context, static_cast<double>(Place.Width()) / Map.Width,
              static_cast<double>(Place.Height()) / Map.Height);
  cairo_set_source_surface(Context, Surface, 0, 0);
  // Nearest keeps each map pixel's own colour when stretched; a smoothing filter would blend
  // neighbouring areas into colours the map does not hold.
  cairo_pattern_set_filter(cairo_get_source(Context), CAIRO_FILTER_NEAREST);
  cairo_paint_with_alpha(Context, HotSpotOpacity);
  cairo_restore(Context);
  cairo_surface_destroy(Surface);
}

void DrawOutline(cairo_t* Context, const pictures::TRect& Rect) {
  if (Rect.Empty()) return;
  const std::int64_t W = Rect.Width();
  const std::int64_t H = Rect.Height();
  // Right and Bottom lie just outside the rectangle, hence the - 1: with Top 10 and height 5,
  // Bottom is 15 and the last row is 14.
  FillRect(Context, pictures::TRect::FromSize(Rect.Left, Rect.Top, W, 1));
  FillRect(Context, pictures::TRect::FromSize(Rect.Left, Rect.Bottom - 1, W, 1));
  FillRect(Context, pictures::TRect::FromSize(Rect.Left, Rect.Top, 1, H));
  FillRect(Context, pictures::TRect::FromSize(Rect.Right - 1, Rect.Top, 1, H));
}

// The line, or its two halves on rows of their own where it is wider than the window.
std::vector<std::string> BoxRows(cairo_t* Context, const platform::TWindowInspection& Inspection,
                                 const TPointerPlace& Pointer, const pictures::TRect& Area) {
  const std::string Line = support::Cp1252ToUtf8(InspectorLine(Inspection, Pointer));
  cairo_text_extents_t Text;
  cairo_text_extents(Context, Line.c_str(), &Text);
  // Measures with the font DrawLine has selected, so that must come first. The box adds 4 of
  // padding and 1 of border on each side, 10 in all: in an area 200 wide, a line of up to 190
  // stays whole.
  if (Text.x_advance + 2 * BoxPadding + 2 <= static_cast<double>(Area.Width())) return {Line};
  return {support::Cp1252ToUtf8(InspectorNames(Inspection)), InspectorCoordinates(Pointer)};
}

void DrawLine(cairo_t* Context, const platform::TWindowInspection& Inspection,
              const TPointerPlace& Pointer, const pictures::TRect& Area) {
  cairo_select_font_face(Context, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(Context, FontSize);
  cairo_font_extents_t Font;
  cairo_font_extents(Context, &Font);
  const std::vector<std::string> Rows = BoxRows(Context, Inspection, Pointer, Area);
  double TextWidth = 0;
  for (const std::string& Row : Rows) {
    cairo_text_extents_t Text;
    cairo_text_extents(Context, Row.c_str(), &Text);
    TextWidth = std::max(TextWidth, Text.x_advance);
  }
  const double RowHeight = Font.ascent + Font.descent;
  // Rounded up so that a fraction of a pixel does not cost the text its edge: a text 101.3 wide
  // needs 111.3, so the box is 112.
  const auto Width = static_cast<std::int64_t>(std::ceil(TextWidth + 2 * BoxPadding + 2));
  const auto Height = static_cast<std::int64_t>(
      std::ceil(RowHeight * static_cast<double>(Rows.size()) + 2 * BoxPadding + 2));
  // Below and right of the pointer; moved back inside the window where it would leave it, and
  // cut at its edges where even that is too narrow.
  std::int64_t Left = std::int64_t{Pointer.WindowX} + InspectorBoxOffsetX;
  std::int64_t Top = std::int64_t{Pointer.WindowY} + InspectorBoxOffsetY;
  // The outer max makes the left edge win when the box is wider than Area: with Area from 0 to
  // 100, a box 30 wide wanted at 90 moves to 70, and one 120 wide starts at 0, not -20.
  Left = std::max(std::min(Left, Area.Right - Width), Area.Left);
  Top = std::max(std::min(Top, Area.Bottom - Height), Area.Top);
  const pictures::TRect Box =
      pictures::Intersect(pictures::TRect::FromSize(Left, Top, Width, Height), Area);
  cairo_save(Context);
  cairo_rectangle(Context, static_cast<double>(Box.Left), static_cast<double>(Box.Top),
                  static_cast<double>(Box.Width()), static_cast<double>(Box.Height()));
  cairo_clip(Context);
  SetColour(Context, InspectorBoxBorderColour);
  FillRect(Context, Box);
  SetColour(Context, InspectorBoxColour);
  // The border is what this smaller fill leaves of the first one, one pixel on each side.
  FillRect(Context, pictures::TRect{Box.Left + 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1});
  SetColour(Context, InspectorTextColour);
  // cairo places text by its baseline, so the first row starts one ascent below the border and
  // padding.
  double Baseline = static_cast<double>(Top) + 1 + BoxPadding + Font.ascent;
  for (const std::string& Row : Rows) {
    cairo_move_to(Context, static_cast<double>(Left) + 1 + BoxPadding, Baseline);
    cairo_show_text(Context, Row.c_str());
    Baseline += RowHeight;
  }
  cairo_restore(Context);
}

}  // namespace

void DrawInspectorOverlay(cairo_t* Context, const platform::TWindowInspection& Inspection,
                          const pictures::TRect& Area,
                          const std::optional<TPointerPlace>& Pointer) {
  cairo_save(Context);
  cairo_set_operator(Context, CAIRO_OPERATOR_OVER);
  // Whole pixels: an outline is one pixel wide and of one colour.
  cairo_set_antialias(Context, CAIRO_ANTIALIAS_NONE);
  // The maps and the outlines take a loop each, so that no graphic's map tints the outline of
  // another.
  for (const platform::TInspectedGraphic& Graphic : Inspection.Graphics) {
    DrawHotSpotMap(Context, Graphic, Area);
  }
  SetColour(Context, InspectorOutlineColour);
  for (const platform::TInspectedGraphic& Graphic : Inspection.Graphics) {
    DrawOutline(Context, pictures::Intersect(RectOf(Graphic.Outline), Area));
  }
  if (Pointer) {
    DrawLine(Context, Inspection, *Pointer, Area);
  }
  cairo_restore(Context);
}

}  // namespace launcher::backends::gtk
