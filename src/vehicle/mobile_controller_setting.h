#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/class_values.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/sprite.h"

namespace cl {

// The touch-screen steering choice: on-screen buttons (scheme 0) or a steering wheel (2),
// handed to the vehicle package, saved as "ControllerSeeting", and shown by the pictures of
// the two selector buttons (mobileControll[0] buttons, [1] wheel).
class MobileControllerSetting : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> mobileControll;
  AssetRef<Sprite> controllnewSpriteTouchScreen;
  AssetRef<Sprite> controlloldSpriteTouchScreen;
  AssetRef<Sprite> controllnewSpriteStreeing;
  AssetRef<Sprite> controlloldSpriteStreeing;
  static inline ClassValue<Ref<MobileControllerSetting>> Instance{};

  static void reflect(TypeBuilder<MobileControllerSetting>& t);

  // 0 buttons, 2 wheel (saved, pictures swapped), 3 joystick (only handed on); others: nothing.
  void SetMobileController(int index);
  void SetMobileControllerSprite(int index, const AssetRef<Sprite>& newtouch,
                                 const AssetRef<Sprite>& oldtouch, const AssetRef<Sprite>& newstree,
                                 const AssetRef<Sprite>& oldstree);

  void onCreate() override;
  void onEnable() override;

 private:
  void showOn(std::size_t entry, const AssetRef<Sprite>& sprite);
};

}  // namespace cl
