/*
 * Makes the engine able to play animations by registering the Animator type and installing its
 * subsystem and controller loader.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace cl {

void registerAnimTypes(TypeRegistry& registry) {
  registry.add<Animator>("Animator");
}

void installAnimation(Engine& engine) {
  // The subsystem marks a finished installation, so a second call adds neither it nor the loader
  // again.
  if (engine.subsystem<AnimationSystem>()) return;
  engine.addSubsystem(std::make_unique<AnimationSystem>(engine));
  engine.assets().addLoader(
      AnimatorController::kAssetKind,
      [](Assets& assets, const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // The name is checked before it becomes part of a file path.
        if (!Assets::isPlainName(name)) {
          error = "bad animator controller name \"" + name + "\"";
          return nullptr;
        }
        std::string file = "animations/" + name + ".json";
        auto text = assets.readText(file, &error);
        if (!text) return nullptr;
        return AnimatorController::parseText(*text, file, error);
      });
}

}  // namespace cl
