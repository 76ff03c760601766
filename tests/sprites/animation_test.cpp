/*
 * Plays step lists on a sprite under a virtual clock and checks which frame shows at chosen times.
 * A test builds an animation with MakeAnimation, hands it to the fixture's Play, then calls
 * FrameAt, which moves the clock, renders and reads the current frame. Clock and sprite are shared
 * by the calls within one test, so the times rise and a later Play starts from wherever the clock
 * stands.
 */
#include "sprites/animation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/bitmap.h"
#include "sprites/sprite.h"
#include "sprites/sprite_errors.h"
#include "sprites/sprite_view.h"
#include "view_fixture.h"

namespace launcher::sprites {
namespace {

using testing::TViewFixture;

std::shared_ptr<TAnimation> MakeAnimation(
    TAnimationMode Mode, std::int32_t LoopStart,
    std::vector<std::pair<std::int32_t, std::int32_t>> Steps) {
  auto Result = std::make_shared<TAnimation>();
  Result->Mode = Mode;
  Result->LoopStart = LoopStart;
  for (const auto& [Frame, Duration] : Steps) {
    // The step has to exist before its values are set, because an index equal to the step count
    // throws EFrameIndexOutOfBounds.
    Result->SetStepCount(Result->StepCount() + 1);
    Result->SetFrames(Result->StepCount() - 1, Frame);
    Result->SetDurations(Result->StepCount() - 1, Duration);
  }
  return Result;
}

// A view with one sprite of ten frames; frames are drawn at chosen virtual times.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : Sprite(Fixture.View.NewSprite()) {
    for (std::int32_t Frame = 0; Frame < 10; ++Frame)
      Sprite.LoadFrame(Frame, pictures::TBitmap(1, 1, static_cast<pictures::TPixel>(Frame)));
  }

  void Play(std::shared_ptr<TAnimation> Playback) {
    // The fixture keeps the animation alive while the sprite plays it; the test that resets this
    // pointer shows that the sprite alone does not.
    Animation = std::move(Playback);
    Sprite.SetAnimation(Animation);
    Sprite.PlayAnimation();
  }

  // The frame shown by a render at virtual time Time.
  std::int32_t FrameAt(std::int64_t Time) {
    Fixture.Host.WaitUntil(Time);
    Fixture.View.RenderFrame();
    return Sprite.CurrentFrame();
  }

  // Must stay above Sprite: members are initialised in declaration order, and the constructor
  // takes Sprite from this fixture's view.
  TViewFixture Fixture;
  TSprite& Sprite;
  std::shared_ptr<TAnimation> Animation;
};

TEST(AnimationSequenceTest, ModesPlayTheirSequences) {
  const struct {
    TAnimationMode Mode;
    std::vector<std::int32_t> Frames;  // one render every 10 ms, at 5, 15, 25, ...
  } Cases[] = {
      {TAnimationMode::amNone, {0, 1, 2, 3, 4, 4, 4, 4}},
      {TAnimationMode::amForward, {0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
      {TAnimationMode::amBackward, {0, 1, 2, 3, 4, 3, 2, 1, 4, 3, 2, 1, 4}},
      {TAnimationMode::amPingPong, {0, 1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3}},
  };
  for (const auto& Case : Cases) {
    TViewFixture Fixture2;
    TSprite& Each = Fixture2.View.NewSprite();
    for (std::int32_t Frame = 0; Frame < 5; ++Frame)
      Each.LoadFrame(Frame, pictures::TBitmap(1, 1, pictures::BlackPixel));
    // With loop start 1, step 0 plays once: forward returns from 4 to 1, backward runs down to 1
    // and jumps back to 4, and ping-pong turns at 4 and at 1 without repeating the end step.
    auto Steps = MakeAnimation(Case.Mode, 1, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}});
    Each.SetAnimation(Steps);
    Each.PlayAnimation();
    std::vector<std::int32_t> Shown;
    for (std::size_t I = 0; I < Case.Frames.size(); ++I) {
      // Samples fall midway through the 10 ms steps, away from the boundary rule that the next
      // test checks.
      Fixture2.Host.WaitUntil(5 + 10 * static_cast<std::int64_t>(I));
      Fixture2.View.RenderFrame();
      Shown.push_back(Each.CurrentFrame());
    }
    EXPECT_EQ(Shown, Case.Frames) << "mode " << static_cast<int>(Case.Mode);
  }
}

TEST_F(AnimationTest, AStepLastsItsWholeDurationAndNoneStopsOnTheLastStep) {
  Play(MakeAnimation(TAnimationMode::amNone, 0, {{2, 100}, {5, 100}}));
  EXPECT_EQ(FrameAt(0), 2);
  EXPECT_EQ(FrameAt(100), 2);
  // A step that begins at 0 and lasts 100 ms still shows at 100; the next one appears only once
  // that time has passed.
  EXPECT_EQ(FrameAt(101), 5);
  EXPECT_EQ(FrameAt(200), 5);
  EXPECT_TRUE(Sprite.Playing());
  EXPECT_EQ(FrameAt(201), 5);
  EXPECT_FALSE(Sprite.Playing());
}

TEST_F(AnimationTest, LateFramesCatchUpWithoutDrift) {
  // Steps begin at 0, 100, 200, 300 and 400, so 450 falls in the fifth, which shows frame 2 again.
  // The next due time is 400 + 100, not 450 + 100: it counts from the step's start, not from the
  // late render.
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{2, 100}, {5, 100}}));
  EXPECT_EQ(FrameAt(450), 2);  // the step that began at 400
  EXPECT_EQ(Sprite.NextFrameDue(), 500);
}

TEST_F(AnimationTest, PingPongWithOneOrTwoSteps) {
  Play(MakeAnimation(TAnimationMode::amPingPong, 0, {{7, 10}}));
  EXPECT_EQ(FrameAt(5), 7);
  EXPECT_EQ(FrameAt(55), 7);
  Sprite.StopAnimation();
  Play(MakeAnimation(TAnimationMode::amPingPong, 0, {{3, 10}, {4, 10}}));
  std::vector<std::int32_t> Shown;
  // Playback starts with the clock at 55, so at 65 the first step has lasted exactly its 10 ms and
  // still shows frame 3; 75 shows frame 4.
  for (std::int64_t T = 65; T < 125; T += 10) Shown.push_back(FrameAt(T));
  EXPECT_EQ(Shown, (std::vector<std::int32_t>{3, 4, 3, 4, 3, 4}));
}

TEST_F(AnimationTest, PlayingAnotherAnimationKeepsTheStepAndStopRestarts) {
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{1, 10}, {2, 10}, {3, 10}}));
  EXPECT_EQ(FrameAt(15), 2);
  // Playing while already playing does not rewind: step index 1 carries over, so frame 8 follows
  // frame 2. Only after a stop does playback begin at step 0 again.
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{7, 10}, {8, 10}, {9, 10}}));
  EXPECT_EQ(FrameAt(16), 8);  // same step, same timing
  Sprite.StopAnimation();
  EXPECT_EQ(FrameAt(17), 8);  // the frame shown stays
  Sprite.PlayAnimation();
  EXPECT_EQ(FrameAt(18), 7);
}

TEST_F(AnimationTest, StepsAndTheirIndexes) {
  TAnimation Steps;
  Steps.SetStepCount(1);
  Steps.SetFrames(0, 4);
  // Growing by two at once fills both new steps, so the 4 of step 0 reaches step 2 as well.
  Steps.SetStepCount(3);
  EXPECT_EQ(Steps.Frames(2), 4);       // a new step repeats the previous frame...
  EXPECT_EQ(Steps.Durations(2), 250);  // ...for 250 ms
  EXPECT_THROW(Steps.Frames(-1), EFrameIndexOutOfBounds);
  EXPECT_THROW(Steps.Durations(3), EFrameIndexOutOfBounds);
  EXPECT_THROW(Steps.SetFrames(3, 0), EFrameIndexOutOfBounds);
  Steps.SetStepCount(0);
  EXPECT_EQ(Steps.StepCount(), 0);

  // Without steps nothing plays.
  Play(std::make_shared<TAnimation>());
  EXPECT_FALSE(Sprite.Playing());
}

TEST_F(AnimationTest, BrokenAnimationsStopTheSpriteInsteadOfFailingTheFrame) {
  // A loop start beyond the steps.
  Play(MakeAnimation(TAnimationMode::amForward, 7, {{1, 10}, {2, 10}}));
  EXPECT_NO_THROW(FrameAt(100));
  EXPECT_FALSE(Sprite.Playing());

  // A shorter animation than the step being played.
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{1, 10}, {2, 10}, {3, 10}, {4, 10}}));
  FrameAt(135);
  Sprite.SetAnimation(MakeAnimation(TAnimationMode::amForward, 0, {{5, 10}}));
  EXPECT_NO_THROW(FrameAt(136));
  EXPECT_FALSE(Sprite.Playing());

  // An animation freed under a playing sprite.
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{1, 10}}));
  // A one-step forward animation loops without end, so the stop seen at 200 comes from the
  // animation being gone.
  Animation.reset();
  EXPECT_NO_THROW(FrameAt(200));
  EXPECT_FALSE(Sprite.Playing());
}

TEST_F(AnimationTest, DurationsThatAddUpToNothingStillEndTheCatchUp) {
  for (const std::int32_t Duration : {0, -5}) {
    // The durations add up to zero or less, so adding them one after another would never bring the
    // step's time up to the clock.
    Play(MakeAnimation(TAnimationMode::amPingPong, 0, {{1, Duration}, {2, Duration}, {3, 0}}));
    // Counted from Now because the clock carries over from the first round of the loop.
    EXPECT_NO_THROW(FrameAt(Fixture.Host.Now() + 100));
    Sprite.StopAnimation();
  }
}

TEST_F(AnimationTest, HiddenSpritesKeepAnimatingButChildrenOfHiddenParentsWait) {
  TSprite& Child = Sprite.NewChild();
  for (std::int32_t Frame = 0; Frame < 3; ++Frame)
    Child.LoadFrame(Frame, pictures::TBitmap(1, 1, pictures::BlackPixel));
  // Held in a local so that the animation stays alive until the test ends.
  auto ChildSteps = MakeAnimation(TAnimationMode::amForward, 0, {{0, 10}, {1, 10}, {2, 10}});
  Child.SetAnimation(ChildSteps);
  Child.PlayAnimation();
  Play(MakeAnimation(TAnimationMode::amForward, 0, {{1, 10}, {2, 10}}));
  Sprite.SetVisible(false);
  EXPECT_EQ(FrameAt(15), 2);
  EXPECT_EQ(Child.CurrentFrame(), 0);
  Sprite.SetVisible(true);
  // At 25 the child belongs in its third step, which began at 20, so the time spent under the
  // hidden parent is made up.
  FrameAt(25);
  EXPECT_EQ(Child.CurrentFrame(), 2);  // caught up, step by step
}

}  // namespace
}  // namespace launcher::sprites
