/*
 * Keeps the state of one virtual window and records its visible changes, while the desktop owns
 * what windows share: the z-order counter, the pointer capture and the system move. Showing,
 * raising or changing layer takes a fresh number from that counter. After Release the object may
 * live on, but calls such as Show, Paint and SetBounds then do nothing.
 */
#include "backends/headless/headless_window.h"

#include <algorithm>

#include "backends/headless/headless_desktop.h"
#include "shapes/region_payload.h"

namespace launcher::backends::headless {

namespace {

const char* CursorName(platform::TCursorShape Shape) {
  switch (Shape) {
    case platform::TCursorShape::Arrow:
      return "arrow";
    case platform::TCursorShape::Busy:
      return "busy";
    case platform::TCursorShape::SizeNESW:
      return "sizenesw";
    case platform::TCursorShape::SizeNS:
      return "sizens";
    case platform::TCursorShape::SizeNWSE:
      return "sizenwse";
    case platform::TCursorShape::SizeWE:
      return "sizewe";
    case platform::TCursorShape::Default:
      break;
  }
  return "default";
}

}  // namespace

THeadlessWindow::THeadlessWindow(THeadlessDesktop& Desktop, std::string Name,
                                 platform::TWindowEvents& Events)
    : FDesktop(Desktop), FName(std::move(Name)), FEvents(Events) {}

// Forget also runs here for a window that was already released, so it has to accept one it no
// longer knows.
THeadlessWindow::~THeadlessWindow() { FDesktop.Forget(*this); }

void THeadlessWindow::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                                std::int32_t Height) {
  if (FReleased) return;
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  FCanvas.SetSize(Width, Height);
}

// Unlike SetBounds this leaves the size and the canvas alone, so the painted picture moves along
// with the window.
void THeadlessWindow::MoveTo(std::int32_t Left, std::int32_t Top) {
  FLeft = Left;
  FTop = Top;
}

void THeadlessWindow::Show() {
  if (FReleased) return;
  // The number is taken before the test below, so showing a window that is already visible raises
  // it without writing a second `show` line.
  FRaiseOrder = FDesktop.NextRaiseOrder();
  if (FShown) return;
  FShown = true;
  WriteLine("show");
}

void THeadlessWindow::Hide() {
  if (FReleased || !FShown) return;
  FShown = false;
  WriteLine("hide");
}

void THeadlessWindow::BringToFront() {
  if (FReleased) return;
  FRaiseOrder = FDesktop.NextRaiseOrder();
}

void THeadlessWindow::SetEnabled(bool Value) {
  if (FReleased) return;
  FEnabled = Value;
  // A window that takes no input cannot keep the pointer.
  if (!Value) FDesktop.LoseCapture(*this);
}

void THeadlessWindow::SetStayOnTop(bool Value) {
  if (FReleased || Value == FStayOnTop) return;
  FStayOnTop = Value;
  // A window that changes layer goes to the top of its new one; setting the value it already has
  // returns above and keeps its place.
  FRaiseOrder = FDesktop.NextRaiseOrder();
}

void THeadlessWindow::SetRegion(std::span<const std::uint8_t> Payload) {
  if (FReleased) return;
  std::optional<std::vector<pictures::TRect>> Region;
  // An empty payload leaves Region without a value, which means no shape at all. That differs from
  // a region with zero rectangles, which hides the whole window.
  if (!Payload.empty()) Region = shapes::ReadRegionPayload(Payload);
  // Only a change of the shape is worth a line: taking away a shape the window does not have
  // changes nothing.
  if (Region == FRegion) return;
  FRegion = std::move(Region);
  // Taking a shape away is recorded with a count of 0, and `shaped` then tells it apart from an
  // empty region.
  WriteLine("shape", FRegion ? FRegion->size() : 0);
}

void THeadlessWindow::Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) {
  if (FReleased) return;
  FCanvas.Paint(Image, X, Y);
}

void THeadlessWindow::SetCursor(platform::TCursorShape Shape) {
  // Setting the same cursor again writes nothing, so repeated calls do not fill the transcript.
  if (FReleased || Shape == FCursor) return;
  FCursor = Shape;
  FDesktop.Transcript().Write("cursor",
                              {{"window", TTranscript::Text(FName)}, {"shape", CursorName(Shape)}});
}

void THeadlessWindow::ReleaseCapture() { FDesktop.LoseCapture(*this); }

void THeadlessWindow::BeginSystemMove() {
  if (FReleased) return;
  FDesktop.SystemMove(*this);
}

void THeadlessWindow::Release() {
  if (FReleased) return;
  WriteLine("release");
  // The flag is set before the desktop forgets the window, so a call that comes back here from
  // then on finds it released and hidden.
  FReleased = true;
  FShown = false;
  FDesktop.Forget(*this);
}

bool THeadlessWindow::Contains(std::int64_t X, std::int64_t Y) const {
  if (!FShown || !Bounds().Contains(X, Y)) return false;
  // The region's rectangles count from the window's own corner: with the window at 100,50 the
  // screen point 130,60 is tested as 30,10. Bounds are tested first, so a region reaching beyond
  // them adds nothing.
  return !FRegion || shapes::RegionContains(*FRegion, X - FLeft, Y - FTop);
}

void THeadlessWindow::WriteLine(const char* Op, std::optional<std::size_t> Rects) {
  nlohmann::ordered_json Fields = {{"name", TTranscript::Text(FName)},
                                   {"op", Op},
                                   {"left", FLeft},
                                   {"top", FTop},
                                   {"width", FWidth},
                                   {"height", FHeight}};
  // Only SetRegion passes a count, so the other operations write neither of these two fields.
  if (Rects) {
    // Without a region the whole rectangle shows; a region of no rectangles shows nothing.
    Fields["shaped"] = FRegion.has_value();
    Fields["rects"] = *Rects;
  }
  FDesktop.Transcript().Write("window", std::move(Fields));
}

}  // namespace launcher::backends::headless
