/*
 * Pins down the order in which the engine calls behaviour handlers and when scene changes take
 * effect. A recording behaviour appends each call to a journal owned by the fixture, and the tests
 * compare positions and counts in it after loading scenes, toggling objects or running frames.
 * Further tests cover deferred destruction, persistent objects, the lookup functions and
 * reparenting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace cl {
namespace {

// Records every handler call into a shared journal, tagged with the object name.
struct Journal {
  std::vector<std::string> calls;
  int count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
  // Gives the position of the first matching call, or -1 if there was none, which sorts before any
  // real position.
  int index(const std::string& s) const {
    auto it = std::find(calls.begin(), calls.end(), s);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
  }
};

class Recorder : public Behaviour {
 public:
  // Components built from scene text get no constructor arguments, so the journal is reached
  // through a static. It must be set before the first handler runs, because note() does not check
  // it.
  static inline Journal* journal = nullptr;
  void note(const char* what) { journal->calls.push_back(object().name() + "." + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

class LifecycleTest : public test::EngineTest {
 protected:
  LifecycleTest() {
    Recorder::journal = &journal;
    engine().types().add<Recorder>("Recorder");
  }
  // Members of this class die before those of the base. Without the reset, handlers run during
  // engine teardown would write to a destroyed journal.
  ~LifecycleTest() override { engine_.reset(); }  // the journal outlives the engine's teardown
  Journal journal;
};

TEST_F(LifecycleTest, SceneCreatesEverythingBeforeAnyStartAndStartsBeforeUpdate) {
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder"}],
     "children": [{"name": "B", "components": [{"type": "Recorder"}]}]},
    {"name": "C", "active": false, "components": [{"type": "Recorder"}]}
  ]})"));
  // Loading alone runs create and enable, object by object and parent before child. Start waits
  // for the first frame.
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
  step();
  EXPECT_LT(journal.index("B.enable"), journal.index("A.start"));
  EXPECT_LT(journal.index("A.start"), journal.index("A.update"));
  EXPECT_LT(journal.index("B.start"), journal.index("A.update"));
  EXPECT_EQ(journal.count("C.create"), 0);  // inactive objects wait until first activated

  // The first activation runs create at once, while start again waits for the next frame.
  engine().find("/C")->setActive(true);
  EXPECT_EQ(journal.count("C.create"), 1);
  EXPECT_EQ(journal.count("C.start"), 0);
  step();
  EXPECT_EQ(journal.count("C.start"), 1);
  EXPECT_EQ(journal.count("C.update"), 1);
  // Switching off and on again repeats disable and enable, but create happens once in an object's
  // life.
  engine().find("/C")->setActive(false);
  engine().find("/C")->setActive(true);
  EXPECT_EQ(journal.count("C.create"), 1);
  EXPECT_EQ(journal.count("C.disable"), 1);
  EXPECT_EQ(journal.count("C.enable"), 2);
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrUpdated) {
  SceneObject* o = engine().createObject("D");
  auto* r = o->addComponent<Recorder>();
  // The component was enabled inside addComponent, so this records one disable. Start is held back
  // until the first frame in which the behaviour is enabled.
  r->setEnabled(false);
  step();
  EXPECT_EQ(journal.count("D.create"), 1);
  EXPECT_EQ(journal.count("D.disable"), 1);
  EXPECT_EQ(journal.count("D.update"), 0);
  EXPECT_EQ(journal.count("D.start"), 0);
  r->setEnabled(true);
  step();
  EXPECT_EQ(journal.count("D.start"), 1);
  EXPECT_EQ(journal.count("D.update"), 1);
}

// Destroys its victims from within the update pass, the moment at which removing objects at once
// would upset the iteration. The Ref test skips victims that are already gone.
class Destroyer : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> victims;
  int updates = 0;
  void onUpdate() override {
    ++updates;
    for (auto& v : victims)
      if (v) engine().destroy(v.get());
  }
};

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndHandlesReadAsNone) {
  SceneObject* killer = engine().createObject("Killer");
  auto* d = killer->addComponent<Destroyer>();
  SceneObject* victim = engine().createObject("V");
  victim->addComponent<Recorder>();
  SceneObject* child = engine().createObject("VChild", victim);
  child->addComponent<Recorder>();
  // The killer is on its own list, so it also requests the end of the object whose update is
  // running.
  d->victims = {Ref<SceneObject>(victim), Ref<SceneObject>(killer)};
  Ref<SceneObject> childRef(child);

  step();
  // The victim still updated in the frame it was destroyed: the pass ran over a snapshot.
  EXPECT_EQ(journal.count("V.update"), 1);
  EXPECT_EQ(journal.count("V.destroy"), 1);
  // The child was never passed to destroy; it goes with its parent, and its handle reads as none
  // afterwards.
  EXPECT_EQ(journal.count("VChild.destroy"), 1);
  EXPECT_LT(journal.index("VChild.disable"), journal.index("VChild.destroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine().find("/V"), nullptr);
  EXPECT_EQ(engine().find("/Killer"), nullptr);
  step();
  EXPECT_EQ(journal.count("V.update"), 1);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneChanges) {
  ASSERT_TRUE(engine().loadSceneFromText("One", R"({"objects": [
    {"name": "Keep", "persistent": true, "components": [{"type": "Recorder"}]},
    {"name": "Lose", "components": [{"type": "Recorder"}]}]})"));
  step();
  Ref<SceneObject> keep(engine().find("/Keep"));
  ASSERT_TRUE(keep);
  // This load takes effect at once, without a frame: the old scene's ordinary objects are
  // destroyed and the persistent one keeps its identity, so the earlier handle still matches.
  ASSERT_TRUE(engine().loadSceneFromText("Two", R"({"objects": [{"name": "New"}]})"));
  EXPECT_EQ(engine().sceneName(), "Two");
  EXPECT_TRUE(keep);
  EXPECT_EQ(engine().find("/Keep"), keep.get());
  EXPECT_EQ(engine().find("/Lose"), nullptr);
  EXPECT_NE(engine().find("/New"), nullptr);
  EXPECT_EQ(journal.count("Lose.destroy"), 1);
  EXPECT_EQ(journal.count("Keep.destroy"), 0);
  step();
  // One update came under each scene, so the object went on without being created anew.
  EXPECT_EQ(journal.count("Keep.update"), 2);
}

TEST_F(LifecycleTest, SceneChangeRequestedInAFrameHappensAtItsEnd) {
  ASSERT_TRUE(engine().loadSceneFromText("Start", R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})"));
  std::string file = std::string(COACHLINE_ASSET_DIR) + "/scenes";
  // The call only files a request; the frame run by step() carries it out and logs the failure.
  engine().loadScene("DoesNotExist");
  step();
  EXPECT_EQ(engine().sceneName(), "Start");  // a missing scene leaves the current one
  EXPECT_TRUE(logged("No scene named \"DoesNotExist\""));
}

TEST_F(LifecycleTest, FindsObjectsByPathNameTagAndType) {
  ASSERT_TRUE(engine().loadSceneFromText("S", R"({"objects": [
    {"name": "Root", "children": [
      {"name": "Hidden", "active": false, "tag": "Player", "components": [{"type": "Recorder"}]},
      {"name": "Shown", "tag": "Player", "children": [{"name": "Leaf", "components": [{"type": "Recorder"}]}]}]}]})"));
  EXPECT_EQ(engine().find("/Root/Shown/Leaf")->name(), "Leaf");
  EXPECT_EQ(engine().find("/Root/Hidden")->name(), "Hidden");  // paths find inactive objects too
  EXPECT_EQ(engine().find("/Root/Nope"), nullptr);
  // Hidden comes first and bears the same tag, but tag, name and type searches pass over inactive
  // objects. The type search includes them only when given true.
  EXPECT_EQ(engine().findWithTag("Player")->name(), "Shown");
  EXPECT_EQ(engine().findByName("Hidden"), nullptr);
  EXPECT_EQ(engine().findObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(engine().findObjectsOfType<Recorder>(true).size(), 2u);
  // The search goes down two levels to Leaf and skips the inactive branch.
  EXPECT_EQ(engine().find("/Root")->getComponentInChildren<Recorder>()->object().name(), "Leaf");
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementAndActiveState) {
  SceneObject* a = engine().createObject("A");
  SceneObject* b = engine().createObject("B");
  a->transform().setPosition({1, 2, 3});
  a->transform().setEulerAngles({0, 90, 0});
  b->transform().setPosition({5, 0, 5});
  // The new parent is moved and turned by 90 degrees, so b's local placement has to be recomputed
  // for its world position to stay at (5, 0, 5).
  b->transform().setParent(&a->transform());
  EXPECT_NEAR(b->transform().position().x, 5, 1e-4);
  EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
  EXPECT_EQ(engine().roots().size(), 1u);
  // Only a's own flag changes. b counts as inactive through its parent, and is active again as
  // soon as it is detached.
  a->setActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform().setParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(engine().roots().size(), 2u);
  EXPECT_EQ(a->transform().childCount(), 0u);
}

}  // namespace
}  // namespace cl
