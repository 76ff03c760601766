/*
 * Keeps an animation's frame numbers and durations in two parallel vectors, which SetStepCount
 * alone grows and shrinks, to the same length. The accessors go through CheckedIndex, so an index
 * outside the steps throws before either vector is read or written.
 */
#include "sprites/animation.h"

#include <algorithm>

#include "sprites/sprite_errors.h"

namespace launcher::sprites {

void TAnimation::SetStepCount(std::int32_t Count) {
  const std::size_t NewCount = static_cast<std::size_t>(std::max<std::int32_t>(Count, 0));
  if (NewCount == FFrames.size()) return;
  while (FFrames.size() < NewCount) {
    // Each added step copies the one before it: growing [4, 7] to four steps gives [4, 7, 7, 7].
    FFrames.push_back(FFrames.empty() ? 0 : FFrames.back());
    FDurations.push_back(DefaultDuration);
  }
  FFrames.resize(NewCount);
  FDurations.resize(NewCount);
}

std::size_t TAnimation::CheckedIndex(std::int32_t Index) const {
  if (Index < 0 || Index >= StepCount()) throw EFrameIndexOutOfBounds();
  return static_cast<std::size_t>(Index);
}

std::int32_t TAnimation::Frames(std::int32_t Index) const { return FFrames[CheckedIndex(Index)]; }

void TAnimation::SetFrames(std::int32_t Index, std::int32_t Frame) {
  FFrames[CheckedIndex(Index)] = Frame;
}

std::int32_t TAnimation::Durations(std::int32_t Index) const {
  return FDurations[CheckedIndex(Index)];
}

void TAnimation::SetDurations(std::int32_t Index, std::int32_t Milliseconds) {
  FDurations[CheckedIndex(Index)] = Milliseconds;
}

}  // namespace launcher::sprites
