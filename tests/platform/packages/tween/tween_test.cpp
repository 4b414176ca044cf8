/*
 * Checks punch tweens, their easing curves and the component that plays them from scene data. The
 * fixture keeps one target with a known rest rotation, and most tests measure how far the target
 * has moved from it. Some tests start tweens through the punch functions, which leave the updates
 * to the engine's frames, while others go through TweenAnimation and its play, pause, stop and
 * restart calls. A shared concern is that a tween leaves its target exactly at rest when it ends
 * or is switched off.
 */
#include "platform/packages/tween/tween.h"
#include "platform/engine/engine.h"
#include "platform/packages/tween/ease.h"
#include "platform/packages/tween/tween_animation.h"
#include "platform/packages/tween/tween_system.h"
#include "platform/packages/tween/tween_types.h"
#include "support/engine_fixture.h"

namespace cl::test {
namespace {

class TweenTest : public EngineTest {
 protected:
  TweenTest() {
    registerTweenTypes(engine().types());
    target = engine().createObject("Coin");
    // The rest pose is turned by 30 degrees on purpose: a tween that ended at no rotation, not at
    // the starting pose, would be noticed.
    target->transform().setLocalEulerAngles(Vec3(0, 30, 0));
    rest = target->transform().localRotation();
  }
  float offRest() const { return angleBetween(target->transform().localRotation(), rest); }

  SceneObject* target = nullptr;
  Quat rest;
};

TEST_F(TweenTest, PunchRotationSwingsAndReturnsExactlyToRest) {
  TweenHandle t = punchRotation(target->transform(), Vec3(0, 0, 20), 1.0f, 10, 1.0f);
  float widest = 0.0f;
  // After 59 frames the one-second tween must still be playing, and two frames later it must be
  // complete. That fits a frame of about 1/60 s: 59/60 is short of the end and 61/60 is past it.
  for (int i = 0; i < 59; ++i) {
    step();
    widest = std::max(widest, offRest());
  }
  EXPECT_GT(widest, 10.0f);
  EXPECT_LE(widest, 20.01f);
  EXPECT_TRUE(t->isPlaying());
  step(2);
  EXPECT_TRUE(t->isComplete());
  EXPECT_LT(offRest(), 1e-3f);
  // A finished tween must also leave the system's running count, not just report completion.
  EXPECT_EQ(TweenSystem::of(engine()).running(), 0u);
}

TEST_F(TweenTest, OffsetShape) {
  // This tween is only asked for its offsets and is never run by frames. With a vibrato of 4 a
  // swing takes a quarter of the time, so the peaks lie at 1/8 and 3/8.
  Tween t(target->transform(), PunchKind::Position, Vec3(0, 1, 0), 1.0f, 4, 0.5f);
  EXPECT_EQ(t.offsetAt(0.0f), Vec3(0.0f));
  EXPECT_NEAR(glm::length(t.offsetAt(1.0f)), 0.0f, 1e-6f);
  // The width shrinks linearly with time: 1 - 0.125 = 0.875 here. The swing back has 1 - 0.375 =
  // 0.625 left, times the elasticity of 0.5, which gives -0.3125.
  EXPECT_NEAR(t.offsetAt(0.125f).y, 0.875f, 1e-5f);          // first peak, full width
  EXPECT_NEAR(t.offsetAt(0.375f).y, -0.5f * 0.625f, 1e-5f);  // far side, damped by elasticity
}

TEST_F(TweenTest, EasesKeepTheirEnds) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                 Ease::OutCubic, Ease::InOutSine, Ease::OutBack}) {
    EXPECT_NEAR(applyEase(e, 0.0f), 0.0f, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(applyEase(e, 1.0f), 1.0f, 1e-6f) << static_cast<int>(e);
  }
  // Halfway, InQuad gives 0.5 * 0.5 = 0.25, and OutQuad mirrors it as 1 - 0.25 = 0.75.
  EXPECT_NEAR(applyEase(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
  EXPECT_NEAR(applyEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}

TEST_F(TweenTest, LoopsCountAndEndless) {
  TweenHandle three = punchPosition(target->transform(), Vec3(1, 0, 0), 0.5f, 4, 1.0f);
  // Three loops of 0.5 s end at 1.5 s. The checks stand on both sides of that: at 1.4 s two loops
  // are done, at 1.6 s the tween is complete.
  three->setLoops(3);
  SceneObject* other = engine().createObject("Flag");
  TweenHandle endless = punchScale(other->transform(), Vec3(0.2f), 0.5f, 4, 1.0f);
  endless->setLoops(-1, LoopType::Yoyo);
  int done = 0;
  three->onComplete([&] { ++done; });
  advance(1.4);
  EXPECT_FALSE(three->isComplete());
  EXPECT_EQ(three->completedLoops(), 2);
  advance(0.2);
  EXPECT_TRUE(three->isComplete());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target->transform().localPosition(), Vec3(0.0f));
  advance(10.0);
  EXPECT_TRUE(endless->isPlaying());
  // About 11.6 s have passed by now, or 23 loops of 0.5 s; asking for 20 leaves room for frame
  // rounding.
  EXPECT_GE(endless->completedLoops(), 20);
}

TEST_F(TweenTest, ScaledTimeDrivesIt) {
  TweenHandle t = punchRotation(target->transform(), Vec3(0, 0, 20), 1.0f, 10, 1.0f);
  step(3);
  Quat during = target->transform().localRotation();
  engine().setTimeScale(0.0f);
  // Five times the tween's duration goes by, yet the pose has to stay identical because scaled
  // time stands still.
  advance(5.0);
  EXPECT_EQ(target->transform().localRotation(), during);
  EXPECT_TRUE(t->isPlaying());
}

TEST_F(TweenTest, TweenOfADestroyedTargetEnds) {
  TweenHandle t = punchRotation(target->transform(), Vec3(0, 0, 20), 1.0f, 10, 1.0f);
  step();
  // The handle outlives the target, so it must still answer afterwards and report that the tween
  // is gone.
  engine().destroy(target);
  step(2);
  EXPECT_FALSE(t->isAlive());
  EXPECT_EQ(TweenSystem::of(engine()).running(), 0u);
}

TEST_F(TweenTest, AnimationFromSceneDataAutoPlaysAndRestarts) {
  // The data leaves out autoPlay, so the check below covers its default. Two loops of 0.5 s take 1
  // s, which the later 1.2 s advance outlasts.
  const char* scene = R"({"objects": [{"name": "Coin", "components": [
      {"type": "TweenAnimation", "animationType": "PunchScale", "punch": [0.5, 0.5, 0.5],
       "duration": 0.5, "vibrato": 6, "elasticity": 0.3, "easeType": "OutQuad", "loops": 2}]}]})";
  std::string error;
  ASSERT_TRUE(engine().loadSceneFromText("Tween", scene, &error)) << error;
  auto* anim = engine().find("/Coin")->getComponent<TweenAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->autoPlay);
  step(5);
  ASSERT_TRUE(anim->isPlaying());
  EXPECT_NE(anim->transform().localScale(), Vec3(1.0f));
  advance(1.2);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->tween()->completedLoops(), 2);
  EXPECT_EQ(anim->transform().localScale(), Vec3(1.0f));

  anim->restart();
  step(5);
  EXPECT_TRUE(anim->isPlaying());
  // Disabling the component in the middle of a punch must put the scale back, not leave it
  // stretched.
  anim->setEnabled(false);
  EXPECT_EQ(anim->transform().localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, AnimationWithoutAutoPlayWaitsForPlay) {
  auto* anim = target->addComponent<TweenAnimation>();
  // This has to be set before the first frame, which would otherwise start the animation. Until
  // play() is called there is no tween at all.
  anim->autoPlay = false;
  step(3);
  EXPECT_FALSE(anim->tween());
  EXPECT_EQ(target->transform().localRotation(), rest);
  anim->play();
  step(3);
  EXPECT_GT(offRest(), 1.0f);
  anim->pause();
  // Pausing holds the pose reached so far, unlike stop(), which returns the target to rest.
  Quat held = target->transform().localRotation();
  step(3);
  EXPECT_EQ(target->transform().localRotation(), held);
  anim->play();
  step();
  EXPECT_NE(target->transform().localRotation(), held);
}

// A page that is hidden and shown again (a level list) wobbles again; stop() rests it for good.
TEST_F(TweenTest, AnAutoPlayAnimationPlaysAgainWhenReEnabledAndStopRestsIt) {
  auto* anim = target->addComponent<TweenAnimation>();
  // Endless loops make sure that a stopped animation was really stopped and did not just run out.
  anim->loops = -1;
  step(3);
  ASSERT_TRUE(anim->isPlaying());
  target->setActive(false);
  EXPECT_LT(offRest(), 1e-3f);
  target->setActive(true);
  step(3);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_GT(offRest(), 1.0f);
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_LT(offRest(), 1e-3f);
  // With autoPlay off, the same hiding and showing must no longer start it.
  anim->autoPlay = false;
  target->setActive(false);
  target->setActive(true);
  step(3);
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace cl::test
