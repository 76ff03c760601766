/*
 * Keeps two maps in step: one gives a listed hotspot its name, the other gives a graphic and
 * colour the hotspots there, sorted by name. Listing, unlisting and aiming change the second map
 * through one pair of helpers, and a lookup reads that map alone. Removal computes its key from
 * the hotspot's current graphic and colour, so a listed hotspot may change these only through Aim.
 */
#include "interpreter/hotspot_index.h"

#include <cstdint>
#include <functional>

namespace launcher::interpreter {

std::size_t THotSpotIndex::TTargetHash::operator()(const TTarget& Target) const {
  // The colour spread over the word, so that one sprite's colours fall into different buckets.
  const auto Spread = static_cast<std::size_t>(std::uint64_t{Target.Colour} * 0x9E3779B97F4A7C15U);
  return std::hash<const void*>()(Target.Sprite) ^ Spread;
}

THotSpotIndex::TTarget THotSpotIndex::TargetOf(const THotSpot& HotSpot) {
  return TTarget{HotSpot.Sprite(), static_cast<pictures::TColour>(HotSpot.Colour())};
}

void THotSpotIndex::AddTarget(const std::string& Name, const THotSpot& HotSpot) {
  if (HotSpot.Sprite() == nullptr) return;
  FByTarget[TargetOf(HotSpot)].emplace(Name, &HotSpot);
}

void THotSpotIndex::RemoveTarget(const std::string& Name, const THotSpot& HotSpot) {
  if (HotSpot.Sprite() == nullptr) return;
  auto Bucket = FByTarget.find(TargetOf(HotSpot));
  if (Bucket == FByTarget.end()) return;
  auto Found = Bucket->second.find(Name);
  // Adding keeps an earlier hotspot of an equal name, so the entry goes only when it is this very
  // hotspot.
  if (Found != Bucket->second.end() && Found->second == &HotSpot) Bucket->second.erase(Found);
  // Find takes the first entry of a bucket unchecked, so no bucket may stay behind empty.
  if (Bucket->second.empty()) FByTarget.erase(Bucket);
}

void THotSpotIndex::List(std::string_view Name, const THotSpot& HotSpot) {
  auto [Entry, Added] = FNames.try_emplace(&HotSpot, Name);
  if (!Added) return;
  AddTarget(Entry->second, HotSpot);
}

void THotSpotIndex::Unlist(const THotSpot& HotSpot) {
  auto Entry = FNames.find(&HotSpot);
  if (Entry == FNames.end()) return;
  RemoveTarget(Entry->second, HotSpot);
  FNames.erase(Entry);
}

void THotSpotIndex::Aim(THotSpot& HotSpot, std::int32_t Colour, sprites::TSprite& Sprite) {
  auto Entry = FNames.find(&HotSpot);
  // Must come before the assignments: once the colour has gone from 5 to 7, the entry under 5
  // could no longer be reached, and Find would still return it.
  if (Entry != FNames.end()) RemoveTarget(Entry->second, HotSpot);
  HotSpot.FColour = Colour;
  HotSpot.FSprite = &Sprite;
  if (Entry != FNames.end()) AddTarget(Entry->second, HotSpot);
}

const THotSpot* THotSpotIndex::Find(const sprites::TSprite& Sprite,
                                    pictures::TColour Colour) const {
  auto Bucket = FByTarget.find(TTarget{&Sprite, Colour});
  if (Bucket == FByTarget.end()) return nullptr;
  return Bucket->second.begin()->second;
}

}  // namespace launcher::interpreter
