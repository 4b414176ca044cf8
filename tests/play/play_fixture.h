#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/settings_service.h"
#include "platform/ui/rect_transform.h"
#include "play/auto_typing.h"
#include "play/check_points_script.h"
#include "play/door_handler.h"
#include "play/game_controller.h"
#include "play/time_counter.h"
#include "state/saved_keys.h"
#include "support/engine_fixture.h"

namespace cl::test {

// A small play scene built in code: a controller with `summerLevels` Summer level objects
// (poses at children 0-2, markers at 3-5), Winter levels (start pose, delayed child 1), a free
// area, two buses with rigid bodies, door rigs and seats, passengers with door behaviours,
// cut scenes, panels, the message strip, tutorial controls and a sound manager. The asset root
// is a copy of the repository's assets with stand-in "GamePlay" and "MainMenu" scenes.
class PlayTest : public EngineTest {
 protected:
  PlayTest();
  ~PlayTest() override;

  struct Saved {
    int mode = 0;
    int summer = 1;
    int winter = 0;
    int vehicle = 0;
    int summerLevels = 3;
    int winterLevels = 2;
  };
  // A fresh program run (new engine, class-wide values reset, empty store).
  void newRun();
  // Writes the saved values and the play mode, builds the scene and runs its first frame.
  GameController& start(Saved saved);

  SettingsStore& store() { return settings(engine()); }
  int getInt(const IntKey& k) { return read(store(), k); }
  void setInt(const IntKey& k, int v) { write(store(), k, v); }
  SceneObject& at(const std::string& path);  // fails the test when missing
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  bool frozen(int bus = 0);
  std::vector<std::string> events() const;    // engine sink, in order
  int played(const std::string& clip) const;  // sounds played with that clip
  std::string strip() const;                  // the message text shown so far
  void call(Component& c, const std::string& operation, Arg arg = {});

  GameController* gc = nullptr;
  std::filesystem::path assetRoot;

 private:
  SceneObject* make(const std::string& name, SceneObject* parent = nullptr, bool active = true);
  void build(const Saved& saved);
};

}  // namespace cl::test
