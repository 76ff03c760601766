#pragma once

#include <memory>
#include <string>

#include "interpreter/named_object.h"
#include "sprites/animation.h"
#include "sprites/sprite.h"

namespace launcher::interpreter {

// An animation declared by a script. The table owns it; graphics that play it only refer to it,
// so freeing it stops them.
class TScriptAnimation final : public TNamedObject, public sprites::TAnimation {
 public:
  explicit TScriptAnimation(std::string AnimationName) : Name(std::move(AnimationName)) {}

  // The animation as the sprites refer to it: sharing the table's ownership, without keeping it.
  std::weak_ptr<sprites::TAnimation> Reference() {
    return std::shared_ptr<sprites::TAnimation>(shared_from_this(), this);
  }

  // The graphic named when the animation was declared (not owned); playing uses the graphic
  // whose PLAYANIMATION is called.
  sprites::TSprite* Graphic = nullptr;
  std::string Name;
};

}  // namespace launcher::interpreter
