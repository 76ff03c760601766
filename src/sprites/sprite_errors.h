#pragma once

#include <stdexcept>

namespace launcher::sprites {

// The failures of the sprite engine; each carries only its fixed message.

class ESpriteIndexOutOfBounds : public std::runtime_error {
 public:
  ESpriteIndexOutOfBounds() : std::runtime_error("Sprite index out of bounds") {}
};

class EMaskIndexOutOfBounds : public std::runtime_error {
 public:
  EMaskIndexOutOfBounds() : std::runtime_error("Mask index out of bounds") {}
};

class EFrameIndexOutOfBounds : public std::runtime_error {
 public:
  EFrameIndexOutOfBounds() : std::runtime_error("Animation frame index out of bounds") {}
};

// Drawing, hit testing and taking down a tree walk it depth first; a fixed depth keeps that
// walk within any thread's stack.
class ESpriteNestingTooDeep : public std::runtime_error {
 public:
  ESpriteNestingTooDeep() : std::runtime_error("Graphics nested more than 1000 deep") {}
};

class ETooManyWindows : public std::runtime_error {
 public:
  ETooManyWindows() : std::runtime_error("Too many windows: more than 1000 at once") {}
};

}  // namespace launcher::sprites
