#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/transcript.h"
#include "pictures/bitmap.h"
#include "sprites/sprite_view.h"
#include "sprites/sprite_view_host.h"

namespace launcher::sprites::testing {

// A view on the headless loop: virtual time from 0, real loop timers, pointer shapes and
// painted frames recorded.
class TTestHost : public TSpriteViewHost {
 public:
  TTestHost()
      : FTranscript(FTranscriptText, [this] { return FApplication.Now(); }),
        FApplication(FTranscript, "D:\\T.exe", {}, std::int64_t{1} << 40) {}

  std::unique_ptr<platform::TTimer> CreateTimer() override { return FApplication.CreateTimer(); }
  platform::TTickSource& Ticks() override { return FApplication; }
  void SetPointerShape(TCursorId Cursor) override { Cursors.push_back(Cursor); }
  void PaintBuffer(const pictures::TBitmap&, pictures::TPoint Origin) override {
    ++Paints;
    LastOrigin = Origin;
  }

  backends::headless::THeadlessApplication& Application() { return FApplication; }
  // Lets virtual time pass to Milliseconds with the timers firing.
  void WaitUntil(std::int64_t Milliseconds) { FApplication.WaitUntil(Milliseconds); }
  std::int64_t Now() const { return FApplication.Now(); }

  std::vector<TCursorId> Cursors;
  int Paints = 0;
  pictures::TPoint LastOrigin;

 private:
  std::ostringstream FTranscriptText;
  backends::headless::TTranscript FTranscript;
  backends::headless::THeadlessApplication FApplication;
};

// A host and a view of Width x Height on it.
struct TViewFixture {
  explicit TViewFixture(std::int32_t Width = 64, std::int32_t Height = 64) : View(Host) {
    View.SetSize(Width, Height);
  }
  TTestHost Host;
  TSpriteView View;
};

// A picture of Width x Height filled with one pixel value (0x00RRGGBB).
inline pictures::TBitmap SolidPicture(std::int64_t Width, std::int64_t Height,
                                      pictures::TPixel Pixel) {
  return pictures::TBitmap(Width, Height, Pixel);
}

}  // namespace launcher::sprites::testing
