#pragma once

#include <cstdint>
#include <string>

#include "interpreter/named_object.h"
#include "sprites/sprite.h"

namespace launcher::interpreter {

class THotSpotIndex;

// A named colour of a graphic's hotspot map: pointer events over pixels of that colour go to
// procedures named after the hotspot.
class THotSpot final : public TNamedObject {
 public:
  explicit THotSpot(std::string Name) : FName(std::move(Name)) {}

  const std::string& Name() const { return FName; }
  std::int32_t Colour() const { return FColour; }
  // The graphic whose map holds the colour; null until one is given. Not owned.
  sprites::TSprite* Sprite() const { return FSprite; }

 private:
  // The index of hotspots by graphic and colour gives a hotspot its target, so that it can
  // keep itself in step.
  friend class THotSpotIndex;

  std::string FName;
  std::int32_t FColour = 0;
  sprites::TSprite* FSprite = nullptr;
};

}  // namespace launcher::interpreter
