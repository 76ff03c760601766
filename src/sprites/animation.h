#pragma once

#include <cstdint>
#include <vector>

namespace launcher::sprites {

// What follows the last step of an animation. Every mode first plays all steps once forward
// from step 0; the repetition covers only the steps from LoopStart to the last.
enum class TAnimationMode : std::uint8_t {
  amNone = 0,      // stop on the last step
  amForward = 1,   // jump back to LoopStart and play forward again
  amBackward = 2,  // play backward from the end down to LoopStart, then from the end again
  amPingPong = 3,  // play backward down to LoopStart, forward up to the end, and so on
};

// A list of steps, each naming a frame of a sprite (0-based) and how long it stays on screen
// in milliseconds. The sprite that plays it keeps the playing state (sprite.h).
class TAnimation {
 public:
  TAnimation() = default;
  virtual ~TAnimation() = default;

  std::int32_t StepCount() const { return static_cast<std::int32_t>(FFrames.size()); }
  // Growing adds steps that repeat the previous step's frame (0 for the first) for 250 ms;
  // shrinking drops the last steps. A negative count counts as 0.
  void SetStepCount(std::int32_t Count);

  // Both throw EFrameIndexOutOfBounds for an index outside the steps, reads and writes alike.
  std::int32_t Frames(std::int32_t Index) const;
  void SetFrames(std::int32_t Index, std::int32_t Frame);
  std::int32_t Durations(std::int32_t Index) const;
  void SetDurations(std::int32_t Index, std::int32_t Milliseconds);

  TAnimationMode Mode = TAnimationMode::amNone;
  // First step of the repeated part, 0-based; stored as given, so it may lie outside the steps.
  std::int32_t LoopStart = 0;

  static constexpr std::int32_t DefaultDuration = 250;

 private:
  std::size_t CheckedIndex(std::int32_t Index) const;

  std::vector<std::int32_t> FFrames;
  std::vector<std::int32_t> FDurations;
};

}  // namespace launcher::sprites
