/*
 * Applies a steering scheme to the vehicle controls, saves it and swaps the pictures of the two
 * selector buttons. onEnable sends the saved scheme through SetMobileController, the same path a
 * new choice takes, so controls and pictures are brought back in line with the settings whenever
 * the object is enabled. Instance refers to the object whose onCreate ran last.
 */
#include "vehicle/mobile_controller_setting.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/store/settings_service.h"
#include "platform/ui/image.h"
#include "state/saved_keys.h"

namespace cl {

void MobileControllerSetting::reflect(TypeBuilder<MobileControllerSetting>& t) {
  t.field("mobileControll", &MobileControllerSetting::mobileControll)
      .field("controllnewSpriteTouchScreen", &MobileControllerSetting::controllnewSpriteTouchScreen)
      .field("controlloldSpriteTouchScreen", &MobileControllerSetting::controlloldSpriteTouchScreen)
      .field("controllnewSpriteStreeing", &MobileControllerSetting::controllnewSpriteStreeing)
      .field("controlloldSpriteStreeing", &MobileControllerSetting::controlloldSpriteStreeing)
      .method("SetMobileController", &MobileControllerSetting::SetMobileController);
}

void MobileControllerSetting::onCreate() {
  Instance = Ref<MobileControllerSetting>(this);
}

void MobileControllerSetting::onEnable() {
  SetMobileController(read(settings(engine()), keys::kControllerSeeting));
}

void MobileControllerSetting::SetMobileController(int index) {
  SetMobileControllerSprite(index, controllnewSpriteTouchScreen, controlloldSpriteTouchScreen,
                            controllnewSpriteStreeing, controlloldSpriteStreeing);
}

// A list that is too short, an empty entry or a button without an Image is logged and skipped; by
// then the scheme has already been set and saved.
void MobileControllerSetting::showOn(std::size_t entry, const AssetRef<Sprite>& sprite) {
  SceneObject* button = entry < mobileControll.size() ? mobileControll[entry].get() : nullptr;
  Image* image = button ? button->getComponent<Image>() : nullptr;
  if (!image) {
    log().error("MobileControllerSetting " + object().path() + ": mobileControll " +
                std::to_string(entry) + " has no image");
    return;
  }
  image->sprite = sprite;
  // Has to follow the sprite assignment, because the size is taken from the new picture.
  image->setNativeSize();
}

void MobileControllerSetting::SetMobileControllerSprite(int index, const AssetRef<Sprite>& newtouch,
                                                        const AssetRef<Sprite>& oldtouch,
                                                        const AssetRef<Sprite>& newstree,
                                                        const AssetRef<Sprite>& oldstree) {
  switch (index) {
    case 0:
      vehicleControls(engine()).setMobileControllerType(0);
      write(settings(engine()), keys::kControllerSeeting, 0);
      // The chosen button gets its new picture and the other one its old picture, so only one
      // looks selected; case 2 mirrors this.
      showOn(0, newtouch);
      showOn(1, oldstree);
      break;
    case 2:
      vehicleControls(engine()).setMobileControllerType(2);
      write(settings(engine()), keys::kControllerSeeting, 2);
      showOn(1, newstree);
      showOn(0, oldtouch);
      break;
    case 3:
      // Not saved, so the next onEnable goes back to the last saved scheme.
      vehicleControls(engine()).setMobileControllerType(3);
      break;
    default:
      break;  // tilt (1) is not offered; anything else is not a scheme
  }
}

}  // namespace cl
