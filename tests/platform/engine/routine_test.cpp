/*
 * Drives coroutines and delayed calls of a Behaviour frame by frame through the engine fixture.
 * The routines of Waiter record a word or a tick once a wait is over, so a test can tell which
 * waits ended and in what order. The fixture puts one Waiter on an Owner object; tests start
 * routines on it, move time with step or advance, and compare. UpdateStarter covers the case where
 * a routine begins in the middle of a frame's update.
 */
#include <gtest/gtest.h>

#include "platform/engine/reflection.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

class Waiter : public Behaviour {
 public:
  std::vector<std::string> done;
  int ticks = 0;

  Routine scaled(float s) {
    co_await waitSeconds(s);
    done.push_back("scaled");
  }
  Routine real(float s) {
    co_await waitRealSeconds(s);
    done.push_back("real");
  }
  Routine endOfFrame() {
    co_await waitEndOfFrame();
    done.push_back("end");
  }
  Routine physicsStep() {
    co_await waitPhysicsStep();
    done.push_back("physics");
  }
  // The flag is read through the pointer whenever the condition is checked, so the caller's
  // variable has to outlive the routine.
  Routine until(bool* flag) {
    co_await waitUntil([flag] { return *flag; });
    done.push_back("until");
  }
  // A chain of one-step routines: each step starts the next, one step per frame.
  Routine chain(int left) {
    co_await waitEndOfFrame();
    ++ticks;
    // The next link starts while this frame's end is being handled. Its own wait has to last until
    // the following frame, or the whole chain would run in one.
    if (left > 1) startRoutine(chain(left - 1));
  }
  // Stops every routine of its own behaviour from inside one of them.
  Routine stopper() {
    co_await nextFrame();
    // Stopping does not unwind the running body: it goes on to its next co_await and ends there,
    // so "after-stop" is recorded and "never" is not.
    stopAllRoutines();
    done.push_back("after-stop");
    co_await nextFrame();
    done.push_back("never");
  }
  void Ping() { done.push_back("ping"); }
  static void reflect(TypeBuilder<Waiter>& t) { t.method("Ping", &Waiter::Ping); }
};

// Starts a next-frame wait from its own update, once, and counts the frames it took.
class UpdateStarter : public Behaviour {
 public:
  std::uint64_t startedIn = 0, resumedIn = 0;
  void onUpdate() override {
    // Zero stands for not started, so this relies on the frame count being above zero during an
    // update.
    if (startedIn) return;
    startedIn = engine().frameCount();
    startRoutine(waitOneFrame());
  }
  Routine waitOneFrame() {
    co_await nextFrame();
    resumedIn = engine().frameCount();
  }
  static void reflect(TypeBuilder<UpdateStarter>&) {}
};

class RoutineTest : public test::EngineTest {
 protected:
  RoutineTest() {
    engine().types().add<Waiter>("Waiter");
    owner = engine().createObject("Owner");
    w = owner->addComponent<Waiter>();
  }
  SceneObject* owner;
  Waiter* w;
};

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  w->startRoutine(w->scaled(1.0f));
  w->startRoutine(w->real(1.0f));
  engine().setTimeScale(0.0f);
  advance(2.0);
  EXPECT_EQ(w->done, std::vector<std::string>{"real"});
  engine().setTimeScale(1.0f);
  // 0.9 s and then 0.2 s cross the 1 s mark only in the second part, so none of the two frozen
  // seconds counted for the scaled wait.
  advance(0.9);
  EXPECT_EQ(w->done.size(), 1u);
  advance(0.2);
  EXPECT_EQ(w->done, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, ANextFrameWaitBegunDuringUpdateResumesInTheFollowingFrame) {
  engine().types().add<UpdateStarter>("UpdateStarter");
  auto* starter = engine().createObject("Starter")->addComponent<UpdateStarter>();
  step(3);
  ASSERT_NE(starter->startedIn, 0u);
  EXPECT_EQ(starter->resumedIn, starter->startedIn + 1);
}

TEST_F(RoutineTest, EachAwaitableResumesAtItsPointOfTheFrame) {
  bool flag = false;
  w->startRoutine(w->endOfFrame());
  w->startRoutine(w->physicsStep());
  w->startRoutine(w->until(&flag));
  EXPECT_TRUE(w->done.empty());
  step();
  EXPECT_EQ(w->done, (std::vector<std::string>{"end"}));  // 1/60 s is short of a 0.02 s step
  // Two frames make about 0.033 s, enough for one physics step of 0.02 s.
  step();
  EXPECT_EQ(w->done, (std::vector<std::string>{"end", "physics"}));
  flag = true;
  step();
  EXPECT_EQ(w->done.back(), "until");
}

TEST_F(RoutineTest, ChainedStepsAdvanceOnePerFrame) {
  w->startRoutine(w->chain(30));
  step(10);
  EXPECT_EQ(w->ticks, 10);
  // Forty frames have run by the next check but the chain has thirty links, so the ticks stop at
  // 30 and nothing is left running.
  step(30);
  EXPECT_EQ(w->ticks, 30);
  EXPECT_EQ(w->runningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
  // The unary plus turns the lambdas into plain function pointers of one type, which the list
  // needs to be deduced.
  for (auto stop :
       {+[](Waiter& b) { b.setEnabled(false); }, +[](Waiter& b) { b.object().setActive(false); },
        +[](Waiter& b) { b.engine().destroy(&b.object()); }}) {
    SceneObject* o = engine().createObject("O");
    auto* b = o->addComponent<Waiter>();
    b->startRoutine(b->scaled(0.5f));
    EXPECT_EQ(b->runningRoutines(), 1u);
    stop(*b);
    Ref<SceneObject> ref(o);
    advance(1.0);
    // The reference is empty once the object is gone, so the destroyed case skips the checks that
    // would touch b.
    if (ref) {
      EXPECT_TRUE(b->done.empty());
      EXPECT_EQ(b->runningRoutines(), 0u);
      b->setEnabled(true);
      o->setActive(true);
      advance(1.0);
      EXPECT_TRUE(b->done.empty());  // re-enabling does not bring a stopped routine back
    }
  }
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingAllFromInsideARoutineEndsItAtItsNextWait) {
  w->startRoutine(w->stopper());
  // 0.1 s is well within the twenty frames, about 0.33 s, so the missing "scaled" shows that the
  // stop reached this routine too.
  w->startRoutine(w->scaled(0.1f));
  step(20);
  EXPECT_EQ(w->done, std::vector<std::string>{"after-stop"});
  EXPECT_EQ(w->runningRoutines(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveBehaviourIsRefused) {
  owner->setActive(false);
  EXPECT_FALSE(w->startRoutine(w->scaled(0.1f)).valid());
  EXPECT_TRUE(logged("is inactive"));
}

TEST_F(RoutineTest, DelayedCallsUseScaledTimeAndDieWithTheirBehaviour) {
  w->invoke("Ping", 0.5f);
  EXPECT_TRUE(w->isInvoking("Ping"));
  engine().setTimeScale(0.0f);
  advance(1.0);
  EXPECT_TRUE(w->done.empty());
  engine().setTimeScale(1.0f);
  advance(0.55);
  EXPECT_EQ(w->done, std::vector<std::string>{"ping"});
  EXPECT_FALSE(w->isInvoking("Ping"));

  w->invoke("Ping", 0.2f);
  w->invoke("Ping", 0.3f);
  // One cancel removes both pending calls of that name.
  w->cancelInvoke("Ping");
  advance(0.5);
  EXPECT_EQ(w->done.size(), 1u);

  w->invoke("Ping", 0.1f);
  // Destroyed before the 0.1 s are over: the call has to leave the queue without running.
  engine().destroy(owner);
  advance(0.5);
  EXPECT_EQ(engine().delayedCalls().count(), 0u);

  SceneObject* o = engine().createObject("Other");
  auto* b = o->addComponent<Waiter>();
  // An unknown name is logged by invoke itself, before time moves.
  b->invoke("NoSuchOperation", 0.1f);
  EXPECT_TRUE(logged("Invoke: Waiter has no operation \"NoSuchOperation\""));
}

}  // namespace
}  // namespace cl
