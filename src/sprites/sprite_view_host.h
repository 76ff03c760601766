#pragma once

#include <cstdint>
#include <memory>

#include "pictures/bitmap.h"
#include "pictures/geometry.h"
#include "platform/tick_source.h"
#include "platform/timer.h"
#include "sprites/view_input.h"

namespace launcher::sprites {

// What a sprite view needs of the window that holds it: loop timers, the tick count behind its
// master clock, the pointer shape, and a surface to put its frames on. The script window
// provides it; tests provide a fake.
class TSpriteViewHost {
 public:
  virtual ~TSpriteViewHost() = default;

  virtual std::unique_ptr<platform::TTimer> CreateTimer() = 0;
  virtual platform::TTickSource& Ticks() = 0;
  // Changes the pointer shape at once.
  virtual void SetPointerShape(TCursorId Cursor) = 0;
  // Puts a finished frame on the screen, unchanged, with its top-left corner at Origin in view
  // coordinates (the top-left corner of the view's buffer area).
  virtual void PaintBuffer(const pictures::TBitmap& Buffer, pictures::TPoint Origin) = 0;
};

}  // namespace launcher::sprites
