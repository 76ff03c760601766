#pragma once

#include <cstdint>
#include <memory>
#include <sstream>

#include "backends/headless/headless_application.h"
#include "backends/headless/transcript.h"
#include "pictures/bitmap.h"
#include "sprites/sprite_view_host.h"

namespace launcher::benchmarks {

// The host of a sprite view in a benchmark: the headless platform's timers and clock, with
// nothing painted anywhere and a transcript no one reads.
class TBenchmarkHost : public sprites::TSpriteViewHost {
 public:
  TBenchmarkHost()
      : FTranscript(FText, [this] { return FApplication.Now(); }),
        FApplication(FTranscript, "D:\\B.exe", {}, std::int64_t{1} << 40) {}
  std::unique_ptr<platform::TTimer> CreateTimer() override { return FApplication.CreateTimer(); }
  platform::TTickSource& Ticks() override { return FApplication; }
  void SetPointerShape(sprites::TCursorId) override {}
  void PaintBuffer(const pictures::TBitmap&, pictures::TPoint) override {}

 private:
  std::ostringstream FText;
  backends::headless::TTranscript FTranscript;
  backends::headless::THeadlessApplication FApplication;
};

}  // namespace launcher::benchmarks
