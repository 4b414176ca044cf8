/*
 * Runs prefab instancing and scene loading through a real Engine that reads JSON files from disk.
 * A test writes the prefabs and scenes it needs under the fixture's folder, loads them by name,
 * then checks the object tree, the Link references and the log. Link holds one reference and one
 * number, enough to tell instances apart and to see where a path resolved. Files have to be
 * written before the load that names them. The asynchronous tests keep running frames, because a
 * parsed scene is swapped in at a frame end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_loader.h"

namespace cl {
namespace {

class Link : public Behaviour {
 public:
  Ref<SceneObject> other;
  int value = 0;
  static void reflect(TypeBuilder<Link>& t) { t.field("other", &Link::other).field("value", &Link::value); }
};

// An engine over a throw-away asset folder holding the files each test writes.
class PrefabTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's folders. Tests
  // in one process get the same path again, so the destructor has to empty it.
  PrefabTest() : root_(std::filesystem::temp_directory_path() / ("cl_prefab_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "prefabs");
    std::filesystem::create_directories(root_ / "scenes");
    EngineConfig c;
    c.assetRoot = root_;
    c.clock = clock_;
    c.echoLog = false;
    engine_ = std::make_unique<Engine>(c);
    // Scenes name component types by text, so Link has to be known before a test loads a file with
    // "type": "Link".
    engine_->types().add<Link>("Link");
  }
  // The engine goes before its asset folder, so it does not outlive the files it reads from.
  ~PrefabTest() override {
    engine_.reset();
    std::filesystem::remove_all(root_);
  }
  // The parse runs on a worker: give it real time, frame by frame.
  void runUntilDone(const SceneLoad& load) {
    // Gives up after 5000 rounds of at least 1 ms each, so a load that hangs fails the test
    // instead of blocking it. The caller has to check the outcome itself.
    for (int i = 0; i < 5000 && !load.done; ++i) {
      engine_->runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The stream is a temporary: the file is flushed and closed when the statement ends, so a load
  // on the next line sees the whole text. An existing file is replaced.
  void write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

  std::filesystem::path root_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<Engine> engine_;
};

TEST_F(PrefabTest, InstancesResolveTheirOwnReferencesAndTakeOverrides) {
  // Inside a prefab, "@/" starts at the root of the instance: "@/Door" is the instance's own Door
  // and "@/" is Bus itself.
  write("prefabs/Bus.json", R"({"objects": [{"name": "Bus", "tag": "Player", "components": [
      {"type": "Link", "other": "@/Door", "value": 1}],
      "children": [{"name": "Door", "components": [{"type": "Link", "other": "@/"}]}]}]})");
  // Override paths are relative to the instance, with "" for its root. A reference given in an
  // override starts at the scene root instead, so "@/Marker" finds the scene's Marker and not
  // something inside Bus1.
  write("scenes/Town.json", R"({"objects": [
      {"name": "Marker"},
      {"name": "Trucks", "children": [
        {"prefab": "Bus", "name": "Bus0", "position": [1, 0, 0]},
        {"prefab": "Bus", "name": "Bus1", "active": false, "overrides": [
          {"path": "", "components": {"Link": {"value": 7}}},
          {"path": "Door", "components": {"Link": {"other": "@/Marker"}}}]}]}]})");
  ASSERT_TRUE(engine_->loadSceneNow("Town"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(engine_->log().lines().empty()) << engine_->log().lines().front().text;
  SceneObject* bus0 = engine_->find("/Trucks/Bus0");
  SceneObject* bus1 = engine_->find("/Trucks/Bus1");
  ASSERT_TRUE(bus0 && bus1);
  EXPECT_EQ(bus0->tag(), "Player");
  EXPECT_EQ(bus0->getComponent<Link>()->other.get(), engine_->find("/Trucks/Bus0/Door"));
  EXPECT_EQ(engine_->find("/Trucks/Bus0/Door")->getComponent<Link>()->other.get(), bus0);
  // The override stays with its instance: Bus1 has 7 while Bus0 keeps the prefab's 1.
  EXPECT_EQ(bus1->getComponent<Link>()->value, 7);
  EXPECT_EQ(bus0->getComponent<Link>()->value, 1);
  EXPECT_EQ(engine_->find("/Trucks/Bus1/Door")->getComponent<Link>()->other.get(), engine_->find("/Marker"));
  EXPECT_FALSE(bus1->activeSelf());

  SceneObject* spawned = engine_->instantiate("Bus", Vec3(0, 0, 9), identityQuat());
  ASSERT_NE(spawned, nullptr);
  // Comparing with this instance's own first child shows that the reference did not land on the
  // Door of Bus0 or Bus1.
  EXPECT_EQ(spawned->getComponent<Link>()->other.get(), &spawned->transform().child(0)->object());
  EXPECT_FLOAT_EQ(spawned->transform().position().z, 9.0f);
}

TEST_F(PrefabTest, APrefabThatContainsItselfIsRefused) {
  // The outer instance is kept and the inner one dropped, which ends the recursion: L exists with
  // no children.
  write("prefabs/Loop.json", R"({"objects": [{"name": "L", "children": [{"prefab": "Loop"}]}]})");
  SceneObject* o = engine_->instantiate("Loop");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().childCount(), 0u);
  EXPECT_TRUE(engine_->log().contains("prefab \"Loop\" contains itself"));
}

TEST_F(PrefabTest, PrefabsNestedTooDeepAreCutWithAnError) {
  // A chain of distinct prefabs: each holds the next one.
  constexpr int kChain = 40;
  // Writes P0 to P39, where P39 has no children and ends the chain. P0 comes out as an object N0
  // whose child is prefab P1. The names differ, so the check for a prefab containing itself does
  // not cut the chain first.
  for (int i = 0; i < kChain; ++i) {
    std::string children =
        i + 1 < kChain ? R"(, "children": [{"prefab": "P)" + std::to_string(i + 1) + "\"}]" : "";
    write("prefabs/P" + std::to_string(i) + ".json",
          R"({"objects": [{"name": "N)" + std::to_string(i) + "\"" + children + "}]}");
  }
  SceneObject* o = engine_->instantiate("P0");
  ASSERT_NE(o, nullptr);
  // Starts at 1 for the object of P0. A prefab here holds one object, so object levels equal
  // prefab levels: P0 to P31 make 32, and P32 is the first one refused.
  int depth = 1;
  for (Transform* t = &o->transform(); t->childCount() > 0; t = t->child(0)) ++depth;
  EXPECT_EQ(depth, SceneLoader::kMaxPrefabDepth);
  EXPECT_TRUE(engine_->log().contains("prefab \"P32\" is nested deeper than 32 prefabs"));
}

TEST_F(PrefabTest, OneLoadCreatesAtMostItsShareOfObjects) {
  // Eight instances of the next level in each: 8^6 leaves, more than one load may create.
  constexpr int kLevels = 6;
  write("prefabs/F" + std::to_string(kLevels) + ".json", R"({"objects": [{"name": "Leaf"}]})");
  // Builds from F5 down to F0, each with eight instances of the next. 8^6 is 262144, above the
  // limit of 200000, while seven levels stay far below the depth limit, so the object cap is what
  // acts.
  for (int i = kLevels - 1; i >= 0; --i) {
    std::string children;
    for (int c = 0; c < 8; ++c)
      children += std::string(c ? "," : "") + R"({"prefab": "F)" + std::to_string(i + 1) + "\"}";
    write("prefabs/F" + std::to_string(i) + ".json", R"({"objects": [{"name": "F)" +
                                                         std::to_string(i) + R"(", "children": [)" +
                                                         children + "]}]}");
  }
  write("scenes/Flood.json",
        R"({"objects": [{"name": "Before"}, {"prefab": "F0"}, {"name": "After"}]})");
  ASSERT_TRUE(engine_->loadSceneNow("Flood"));
  EXPECT_LE(engine_->objectCount(), SceneLoader::kMaxObjectsPerLoad);
  EXPECT_TRUE(
      engine_->log().contains("Flood.json: the load would create more than 200000 objects"));
  // Reaching the cap does not fail the load: what was created before the flood remains.
  EXPECT_NE(engine_->find("/Before"), nullptr);
  // What the cap cut stays out, also for a later load.
  engine_->log().clear();
  // F5 makes nine objects, itself and eight leaves. The empty log shows that a new load starts
  // with a fresh count.
  EXPECT_NE(engine_->instantiate("F5"), nullptr);
  EXPECT_TRUE(engine_->log().lines().empty());
}

TEST_F(PrefabTest, ABrokenPrefabUsedOftenIsReadOnceAndReportedWithinBounds) {
  // The doubled comma is a syntax error on the first line, hence "Broken.json:1:" below.
  write("prefabs/Broken.json", R"({"objects": [{"name": "B",,}]})");
  std::string objects;
  for (int i = 0; i < 500; ++i) objects += std::string(i ? "," : "") + R"({"prefab": "Broken"})";
  write("scenes/Many.json", R"({"objects": [)" + objects + "]}");
  ASSERT_TRUE(engine_->loadSceneNow("Many"));
  const auto& lines = engine_->log().lines();
  // 500 uses give 500 problems. 400 of them are summed up in one closing line, which is the extra
  // 1 allowed here.
  EXPECT_LE(lines.size(), static_cast<std::size_t>(SceneLoader::kMaxReportedProblems) + 1);
  EXPECT_TRUE(engine_->log().contains("Many.json: 400 more problems are not shown"));
  EXPECT_TRUE(engine_->log().contains("Broken.json:1:"));
}

TEST_F(PrefabTest, AsyncLoadSwapsTheSceneInAtAFrameEnd) {
  write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
  write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
  ASSERT_TRUE(engine_->loadSceneNow("A"));
  auto load = engine_->loadSceneAsync("B");
  runUntilDone(*load);
  ASSERT_TRUE(load->done);
  EXPECT_FALSE(load->failed);
  EXPECT_EQ(engine_->sceneName(), "B");
  EXPECT_NE(engine_->find("/InB"), nullptr);
  EXPECT_EQ(engine_->find("/InA"), nullptr);

  // A scene without a file fails inside the call: the handle is done and failed before a frame has
  // run.
  auto missing = engine_->loadSceneAsync("Nope");
  EXPECT_TRUE(missing->done);
  EXPECT_TRUE(missing->failed);
  // This file exists, so the failure comes from the parse and takes frames to show. The current
  // scene stays B.
  write("scenes/Broken.json", "{");
  auto broken = engine_->loadSceneAsync("Broken");
  runUntilDone(*broken);
  EXPECT_TRUE(broken->failed);
  EXPECT_EQ(engine_->sceneName(), "B");
}

// A loading screen holds the load for its time: the parsed scene waits, and once let go it
// lands at the end of that very frame, whether or not the worker has finished by then.
TEST_F(PrefabTest, AHeldAsyncLoadWaitsParsedAndLandsInTheFrameItIsLetGo) {
  write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
  write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
  ASSERT_TRUE(engine_->loadSceneNow("A"));
  auto held = engine_->loadSceneAsync("B");
  // Set before the first frame runs, since otherwise the scene could be swapped in at the next
  // frame end.
  held->allowActivation = false;
  EXPECT_EQ(engine_->pendingSceneLoad(), held.get());
  EXPECT_EQ(held->progress(), 0.0f);
  // Waits for parsed rather than done: a held load does not become done, so runUntilDone would use
  // up its whole count.
  for (int i = 0; i < 5000 && !held->parsed; ++i) {
    engine_->runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(held->parsed);
  // Thirty more frames show that the hold does not run out. Progress rests at 0.9 meanwhile and
  // reaches 1 with the swap.
  engine_->runFrames(30);
  EXPECT_EQ(engine_->sceneName(), "A");
  EXPECT_FLOAT_EQ(held->progress(), 0.9f);
  held->allowActivation = true;
  engine_->runFrames(1);
  EXPECT_TRUE(held->done);
  EXPECT_EQ(held->progress(), 1.0f);
  EXPECT_EQ(engine_->sceneName(), "B");
  EXPECT_EQ(engine_->pendingSceneLoad(), nullptr);

  // Held for one frame end and let go at once: the next frame end swaps it in, parsed or not.
  auto quick = engine_->loadSceneAsync("A");
  quick->allowActivation = false;
  engine_->runFrames(1);
  quick->allowActivation = true;
  engine_->runFrames(1);
  EXPECT_TRUE(quick->done);
  EXPECT_EQ(engine_->sceneName(), "A");
}

}  // namespace
}  // namespace cl
