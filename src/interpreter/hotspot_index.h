#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "interpreter/hotspot.h"
#include "interpreter/named_object_table.h"
#include "pictures/colour.h"
#include "sprites/sprite.h"

namespace launcher::interpreter {

// The hotspots that the name table holds, by graphic and colour, so that the pointer's
// hotspot is found in time independent of how many other objects a script has. Where several
// hotspots share a graphic and colour they keep the table's name order, and the first wins.
// The interpreter lists a hotspot when the table takes it and unlists it when the table lets
// it go; a hotspot is in the table under one name at a time.
class THotSpotIndex {
 public:
  void List(std::string_view Name, const THotSpot& HotSpot);
  // Nothing happens for a hotspot that is not listed.
  void Unlist(const THotSpot& HotSpot);
  // Gives the hotspot its colour and graphic; a listed hotspot is found under them from now
  // on.
  void Aim(THotSpot& HotSpot, std::int32_t Colour, sprites::TSprite& Sprite);
  // The first listed hotspot, in name order, of Sprite and exactly Colour; null when none is.
  const THotSpot* Find(const sprites::TSprite& Sprite, pictures::TColour Colour) const;

 private:
  struct TTarget {
    const sprites::TSprite* Sprite;
    pictures::TColour Colour;
    bool operator==(const TTarget&) const = default;
  };
  struct TTargetHash {
    std::size_t operator()(const TTarget& Target) const;
  };
  using TByName = std::map<std::string, const THotSpot*, TNamedObjectTable::TNameLess>;

  static TTarget TargetOf(const THotSpot& HotSpot);
  void AddTarget(const std::string& Name, const THotSpot& HotSpot);
  void RemoveTarget(const std::string& Name, const THotSpot& HotSpot);

  // Every listed hotspot with the name the table holds it under.
  std::unordered_map<const THotSpot*, std::string> FNames;
  // The listed hotspots that have a graphic.
  std::unordered_map<TTarget, TByName, TTargetHash> FByTarget;
};

}  // namespace launcher::interpreter
