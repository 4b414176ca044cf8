// One whole frame written down step by step: a change in the order of Engine::frame, or of the
// subsystems within a step, shows here as a difference in the journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

using Journal = std::vector<std::string>;

class JournalSystem : public Subsystem {
 public:
  JournalSystem(Journal& journal, std::string name, SubsystemSlot slot)
      : journal_(journal), name_(std::move(name)), slot_(slot) {}
  SubsystemSlot slot() const override { return slot_; }
  void onInput() override { note("input"); }
  void onPhysicsStep(float) override { note("physics"); }
  void onAnimate() override { note("animate"); }
  void onRender() override { note("render"); }
  void onPresent() override { note("present"); }
  void onFrameEnd() override { note("frameEnd"); }
  void onSceneChanging() override { note("sceneChanging"); }
  void onSceneLoaded() override { note("sceneLoaded"); }

 private:
  void note(const char* what) { journal_.push_back(name_ + "." + what); }
  Journal& journal_;
  std::string name_;
  SubsystemSlot slot_;
};

// Notes its lifecycle and the handlers it is given.
class Probe : public Behaviour {
 public:
  Journal* journal = nullptr;
  std::string name;
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void note(const std::string& what) {
    if (journal) journal->push_back(name + "." + what);
  }
};

// Drives the frame under test: in the frame before it, it starts a routine for every kind of
// wait and a delayed call; in the frame itself it creates a behaviour during the physics step,
// destroys an object and asks for a scene change during update.
class Driver : public Behaviour {
 public:
  Journal* journal = nullptr;
  int frame = 0;  // 1: set up the waits; 2: the frame under test
  bool ready = false;
  Probe* doomed = nullptr;

  void onPhysicsStep() override {
    if (frame != 2) return;
    note("step");
    SceneObject* born = engine().createObject("Born");
    born->setActive(false);
    Probe* p = born->addComponent<Probe>();
    p->journal = journal;
    p->name = "born";
    born->setActive(true);
  }
  void onUpdate() override {
    if (frame == 1) {
      startRoutine(waitFor("seconds", waitSeconds(0.01f)));
      startRoutine(waitFor("realSeconds", waitRealSeconds(0.01f)));
      startRoutine(waitFor("until", waitUntil([this] { return ready; })));
      startRoutine(waitFor("while", waitWhile([this] { return !ready; })));
      startRoutine(waitFor("physicsStep", waitPhysicsStep()));
      invoke("Delayed", 0.01f);
    } else if (frame == 2) {
      note("update");
      ready = true;
      startRoutine(waitFor("endOfFrame", waitEndOfFrame()));
      engine().destroy(&doomed->object());
      engine().loadScene("ConsoleTest");
    }
  }
  void onLateUpdate() override {
    // Begun after this frame's resumption point, so it is taken at the next frame's; the same
    // for a continuation handed over after this frame's drain.
    if (frame == 1) {
      startRoutine(waitFor("nextFrame", nextFrame()));
      engine().mainThread().post([this] { note("continuation"); });
    }
    if (frame == 2) note("late");
  }
  void onGui() override {
    if (frame == 2) note("gui");
  }
  void Delayed() { note("delayed"); }
  static void reflect(TypeBuilder<Driver>& t) { t.method("Delayed", &Driver::Delayed); }

 private:
  Routine waitFor(std::string what, RoutineAwaiter wait) {
    co_await wait;
    note("routine." + what);
  }
  void note(const std::string& what) { journal->push_back("driver." + what); }
};

class FrameOrderTest : public test::EngineTest {
 protected:
  FrameOrderTest() {
    dt = 0.02;  // exactly one physics step a frame
    engine().types().add<Probe>("Probe");
    engine().types().add<Driver>("Driver");
  }
  Journal journal;
};

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
  engine().addSubsystem(std::make_unique<JournalSystem>(journal, "sys", SubsystemSlot::Game));
  SceneObject* host = engine().createObject("Driver");
  engine().markPersistent(host);
  Driver* driver = host->addComponent<Driver>();
  driver->journal = &journal;
  SceneObject* doomed = engine().createObject("Doomed");
  doomed->setActive(false);
  driver->doomed = doomed->addComponent<Probe>();
  driver->doomed->journal = &journal;
  driver->doomed->name = "doomed";
  doomed->setActive(true);
  driver->frame = 1;
  step();
  journal.clear();
  driver->frame = 2;
  step();

  const Journal expected = {
      "sys.input",
      // physics steps: behaviours, then the world, then the routines that waited for a step;
      // a behaviour created here is created and enabled at once but starts next frame
      "driver.step", "born.create", "born.enable", "sys.physics", "driver.routine.physicsStep",
      // update: the one just born does not update before it has started
      "driver.update", "doomed.update",
      // routines: next frame, scaled then real seconds, conditions in the order they began
      "driver.routine.nextFrame", "driver.routine.seconds", "driver.routine.realSeconds",
      "driver.routine.until", "driver.routine.while", "driver.delayed",
      // what other threads handed to the frame thread
      "driver.continuation", "sys.animate",
      // a destroyed object still takes part until the end of the frame
      "driver.late", "doomed.late", "sys.render", "driver.gui", "sys.present",
      // end-of-frame routines run before the deferred destroys, then the scene changes
      "driver.routine.endOfFrame", "doomed.disable", "doomed.destroy", "sys.sceneChanging",
      "born.disable", "born.destroy", "sys.sceneLoaded", "sys.frameEnd"};
  EXPECT_EQ(journal, expected);
}

TEST_F(FrameOrderTest, SubsystemsTakeTheirTurnBySlotWhateverTheInstallOrder) {
  engine().addSubsystem(std::make_unique<JournalSystem>(journal, "audio", SubsystemSlot::Audio));
  engine().addSubsystem(std::make_unique<JournalSystem>(journal, "input", SubsystemSlot::Input));
  engine().addSubsystem(std::make_unique<JournalSystem>(journal, "window", SubsystemSlot::Window));
  engine().addSubsystem(std::make_unique<JournalSystem>(journal, "input2", SubsystemSlot::Input));
  step();
  const Journal inputs(journal.begin(), journal.begin() + 4);
  EXPECT_EQ(inputs, (Journal{"window.input", "input.input", "input2.input", "audio.input"}));
}

// A subsystem installed while the others are being called takes its turn from the next step.
class LateInstaller : public Subsystem {
 public:
  explicit LateInstaller(Engine& engine, Journal& journal) : engine_(engine), journal_(journal) {}
  SubsystemSlot slot() const override { return SubsystemSlot::Audio; }
  void onInput() override {
    if (done_) return;
    done_ = true;
    engine_.addSubsystem(std::make_unique<JournalSystem>(journal_, "late", SubsystemSlot::Store));
  }

 private:
  Engine& engine_;
  Journal& journal_;
  bool done_ = false;
};

TEST_F(FrameOrderTest, ASubsystemAddedDuringAStepJoinsFromTheNextStep) {
  engine().addSubsystem(std::make_unique<LateInstaller>(engine(), journal));
  step();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "late.physics");  // not the input it was added during
}

}  // namespace
}  // namespace cl
