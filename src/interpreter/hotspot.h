#pragma once

#include <cstdint>
#include <string>

#include "interpreter/named_object.h"
#include "sprites/sprite.h"

namespace launcher::interpreter {

// A named colour of a graphic's hotspot map: pointer events over pixels of that colour go to
// procedures named after the hotspot.
class THotSpot final : public TNamedObject {
 public:
  explicit THotSpot(std::string Name) : FName(std::move(Name)) {}

  std::string FName;
  std::int32_t FColor = 0;
  sprites::TSprite* FSprite = nullptr;  // not owned
};

}  // namespace launcher::interpreter
