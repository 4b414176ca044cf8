#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"

namespace cl {

// Plays a music file from the device's music folder (sdcard/Music/ under external storage) on
// its own object, telling how it went in `text`.
class PlaySoundFromFile : public Behaviour {
 public:
  std::string fileName;
  Ref<Text> text;

  static constexpr const char* kMusicFolder = "sdcard/Music/";
  static constexpr const char* kMissing = "File does NOT exist!! file path = ";
  static constexpr const char* kFailed = "Failed to Load!";
  static constexpr const char* kLoaded = "is Loaded!";

  static void reflect(TypeBuilder<PlaySoundFromFile>& t);

  Routine LoadSound(std::string path);

  void onStart() override;

 private:
  void say(const std::string& message);
};

}  // namespace cl
