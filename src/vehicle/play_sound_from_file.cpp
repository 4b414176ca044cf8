#include "vehicle/play_sound_from_file.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/services/os_bridge.h"

namespace cl {

namespace {
// A name that reaches outside the music folder (a separator, "..", or a link pointing out) is
// refused as if it were missing, so scene data cannot point the player at any other file of
// the device.
bool staysInFolder(const OsBridge& bridge, const std::string& path) {
  std::string_view folder = PlaySoundFromFile::kMusicFolder;
  if (path.compare(0, folder.size(), folder) != 0) return false;
  std::string_view name = std::string_view(path).substr(folder.size());
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return false;
  auto file = bridge.resolveExternal(path);
  auto musicFolder = bridge.resolveExternal(folder.substr(0, folder.size() - 1));
  return file && musicFolder && file->parent_path() == *musicFolder;
}
}  // namespace

void PlaySoundFromFile::reflect(TypeBuilder<PlaySoundFromFile>& t) {
  t.field("fileName", &PlaySoundFromFile::fileName).field("text", &PlaySoundFromFile::text);
}

void PlaySoundFromFile::say(const std::string& message) {
  if (Text* t = text.get()) t->setText(message);
}

void PlaySoundFromFile::onStart() {
  startRoutine(LoadSound(kMusicFolder + fileName));
}

Routine PlaySoundFromFile::LoadSound(std::string path) {
  OsBridge& bridge = OsBridge::of(engine());
  if (!staysInFolder(bridge, path) || !bridge.externalFileExists(path)) {
    std::string message = kMissing + path;
    log().plain(message);
    say(message);
    co_return;
  }

  // The file "download" is the platform's file loader, decoding on a worker.
  const std::string url = "file:///" + path;
  auto file = bridge.fileUrlToPath(url);
  std::shared_ptr<AudioClip> clip = AudioClip::loadFile(file ? file->string() : std::string());
  while (clip->loadState() == AudioLoadState::Loading) co_await waitEndOfFrame();

  if (clip->loadState() != AudioLoadState::Loaded) {
    log().plain(kFailed);
    log().error("PlaySoundFromFile: " + clip->error());
    if (Text* t = text.get()) t->setText(t->text + kFailed);
    co_return;
  }

  auto* source = object().addComponent<AudioSource>();
  source->setClip(AssetRef<AudioClip>(clip));
  source->play();
  say(fileName + kLoaded);
}

}  // namespace cl
