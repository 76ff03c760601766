// Playing an animation on a sprite: the step that is due at each drawing.
#include "sprites/sprite.h"
#include "sprites/sprite_errors.h"
#include "sprites/sprite_view.h"

namespace launcher::sprites {

void TSprite::SetPlaying(bool Value) {
  if (Value == FPlaying) return;
  if (Value) {
    FLooping = false;
    FStepDirection = 1;
    const std::shared_ptr<TAnimation> Playback = FAnimation.lock();
    if (Playback == nullptr || Playback->StepCount() == 0) return;
    FStep = 0;
    const std::int64_t Now = FView.MasterClock();
    FStepStart = Now;
    FNextFrameDue = Now + Playback->Durations(0);
  }
  FPlaying = Value;
}

void TSprite::AdvanceAnimation(std::int64_t Now) {
  if (!FPlaying) return;
  const std::shared_ptr<TAnimation> Playback = FAnimation.lock();
  if (Playback == nullptr) {
    // The animation has been freed under the sprite: nothing is left to play.
    FPlaying = false;
    return;
  }
  const TAnimation& Steps = *Playback;
  try {
    std::int64_t Elapsed = Now - FStepStart;
    std::int32_t I = FStep;
    // Durations of 0 or less can keep the loop from ever using up the elapsed time; it ends
    // when two passes over the steps have used up nothing, and the next drawing goes on.
    const std::int64_t Window = 2 * std::int64_t{Steps.StepCount()};
    std::int64_t StepsInWindow = 0;
    std::int64_t ElapsedAtWindowStart = Elapsed;
    while (Steps.Durations(I) < Elapsed) {
      const std::int32_t Duration = Steps.Durations(I);
      FStepStart += Duration;
      Elapsed -= Duration;
      I += FStepDirection;
      if (I >= Steps.StepCount()) {
        if (Steps.Mode == TAnimationMode::amNone) {
          I = Steps.StepCount() - 1;
          FPlaying = false;
          Elapsed = 0;
          break;
        } else {
          FLooping = true;
          if (Steps.Mode == TAnimationMode::amForward) {
            I = Steps.LoopStart;
          } else {
            FStepDirection = -1;
            I = I - 1;
            if (I - 1 >= 0 && I - 1 >= Steps.LoopStart) I = I - 1;
          }
        }
      } else if (FLooping &&
                 (Steps.Mode == TAnimationMode::amBackward ||
                  Steps.Mode == TAnimationMode::amPingPong) &&
                 I < Steps.LoopStart) {
        if (Steps.Mode == TAnimationMode::amBackward) {
          I = Steps.StepCount() - 1;
          FStepDirection = -1;
        } else {
          FStepDirection = 1;
          I = I + 1;
          if (Steps.StepCount() > I + 1) I = I + 1;
        }
      }
      if (++StepsInWindow >= Window) {
        if (Elapsed >= ElapsedAtWindowStart) break;
        StepsInWindow = 0;
        ElapsedAtWindowStart = Elapsed;
      }
    }
    FStep = I;
    SetCurrentFrame(Steps.Frames(I));
    FNextFrameDue = FStepStart + Steps.Durations(I);
  } catch (const EFrameIndexOutOfBounds&) {
    // A loop start outside the steps, or an animation shorter than the step being played:
    // this sprite's animation stops instead of failing the whole frame.
    FPlaying = false;
  }
}

}  // namespace launcher::sprites
