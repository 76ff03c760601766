#pragma once

#include <memory>

#include "interpreter/named_object.h"
#include "sprites/window.h"

namespace launcher::interpreter {

// A script window in the name table. The table owns it; the window itself is released through
// the platform after the current event, so that a window whose own event is running is freed
// only after the event has returned.
class TScriptWindow final : public TNamedObject {
 public:
  explicit TScriptWindow(std::unique_ptr<sprites::TWindow> Window) : FWindow(std::move(Window)) {}

  sprites::TWindow& Window() const { return *FWindow; }

 private:
  std::unique_ptr<sprites::TWindow> FWindow;
};

// A graphic in the name table. Graphics belong to their sprite view or parent graphic, not to
// the table: the entry only refers to one.
class TScriptGraphic final : public TNamedObject {
 public:
  explicit TScriptGraphic(sprites::TSprite& Sprite) : FSprite(Sprite) {}

  sprites::TSprite& Sprite() const { return FSprite; }

 private:
  sprites::TSprite& FSprite;
};

}  // namespace launcher::interpreter
