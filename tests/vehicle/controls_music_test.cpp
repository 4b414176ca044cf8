/*
 * Tests the control scheme setting against stored values, and the music player against files in a
 * temporary device folder. Both fixtures create the object inactive, fill in the component's
 * fields and only then activate it, so that it starts fully wired. The scheme tests compare the
 * scheme in force, the stored value and the pictures on two buttons. The music tests run frames
 * until the loading routine is over, then look at the status text, the log and the audio source.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/packages/vehicle/vehicle_controls.h"
#include "platform/services/os_bridge.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"
#include "vehicle/mobile_controller_setting.h"
#include "vehicle/play_sound_from_file.h"
#include "vehicle_fixture.h"

namespace cl::test {
namespace {

// The name is what the tests compare, as the pictures themselves are plain blocks.
std::shared_ptr<Sprite> sprite(const std::string& name, int w, int h) {
  auto s = Sprite::solid(w, h);
  s->setName(name);
  return s;
}

class ControlSchemeTest : public VehicleTest {
 protected:
  ControlSchemeTest() {
    for (int i = 0; i < 2; ++i) {
      SceneObject* b = engine().createObject("Select" + std::to_string(i));
      b->addComponent<RectTransform>();
      images[i] = b->addComponent<Image>();
      // A picture no scheme uses: "start" still showing later proves that nothing replaced it.
      images[i]->sprite = sprite("start", 1, 1);
      buttons[i] = b;
    }
  }
  // Built inactive, wired, then shown: as the scene does it.
  MobileControllerSetting* activate() {
    SceneObject* o = engine().createObject("Settings");
    o->setActive(false);
    auto* s = o->addComponent<MobileControllerSetting>();
    s->mobileControll = {buttons[0], buttons[1]};
    // Touch and wheel pictures all differ in size, so the size checks also tell which one a button
    // was fitted to.
    s->controllnewSpriteTouchScreen = sprite("newTouch", 40, 20);
    s->controlloldSpriteTouchScreen = sprite("oldTouch", 30, 15);
    s->controllnewSpriteStreeing = sprite("newWheel", 64, 64);
    s->controlloldSpriteStreeing = sprite("oldWheel", 32, 32);
    o->setActive(true);
    return s;
  }
  std::string shown(int i) const { return images[i]->sprite->name(); }
  Vec2 size(int i) const { return images[i]->object().getComponent<RectTransform>()->sizeDelta; }
  MobileControllerType scheme() { return vehicleControls(engine()).mobileControllerType(); }

  SceneObject* buttons[2] = {};
  Image* images[2] = {};
};

TEST_F(ControlSchemeTest, AbsentSettingAppliesButtonsAndWritesIt) {
  // Starts from the wheel, so that Buttons afterwards can only come from the activation and not
  // from a default.
  vehicleControls(engine()).setMobileControllerType(2);
  MobileControllerSetting* s = activate();
  EXPECT_EQ(MobileControllerSetting::Instance.get().get(), s);
  EXPECT_EQ(scheme(), MobileControllerType::Buttons);
  ASSERT_TRUE(has(store(), keys::kControllerSeeting));
  EXPECT_EQ(read(store(), keys::kControllerSeeting), 0);
  // The chosen scheme's button shows its "new" picture and the other one its "old" picture; each
  // button takes the size of its picture.
  EXPECT_EQ(shown(0), "newTouch");
  EXPECT_EQ(shown(1), "oldWheel");
  EXPECT_EQ(size(0), Vec2(40, 20));
  EXPECT_EQ(size(1), Vec2(32, 32));
}

TEST_F(ControlSchemeTest, StoredWheelIsApplied) {
  write(store(), keys::kControllerSeeting, 2);
  activate();
  EXPECT_EQ(scheme(), MobileControllerType::SteeringWheel);
  EXPECT_EQ(shown(0), "oldTouch");
  EXPECT_EQ(shown(1), "newWheel");
  EXPECT_EQ(size(1), Vec2(64, 64));
}

TEST_F(ControlSchemeTest, OtherStoredValuesLeaveSchemeAndPictures) {
  for (int stored : {1, 4, -1}) {
    // Set again in every round: the wheel still in force afterwards shows that the stored value
    // was not applied.
    vehicleControls(engine()).setMobileControllerType(2);
    write(store(), keys::kControllerSeeting, stored);
    activate();
    EXPECT_EQ(scheme(), MobileControllerType::SteeringWheel) << stored;
    EXPECT_EQ(read(store(), keys::kControllerSeeting), stored);
    EXPECT_EQ(shown(0), "start") << stored;
    EXPECT_EQ(shown(1), "start") << stored;
  }
}

TEST_F(ControlSchemeTest, JoystickIsOnlyHandedOn) {
  MobileControllerSetting* s = activate();
  s->SetMobileController(3);
  EXPECT_EQ(scheme(), MobileControllerType::Joystick);
  // The 0 was written by activate(), which found no setting. Choosing 3 changes neither it nor the
  // pictures.
  EXPECT_EQ(read(store(), keys::kControllerSeeting), 0);
  EXPECT_EQ(shown(0), "newTouch");
}

TEST_F(ControlSchemeTest, CallersPicturesForcingButtons) {
  // Begins with the wheel stored, so the call has to change the scheme, the setting and both
  // pictures.
  write(store(), keys::kControllerSeeting, 2);
  activate();
  MobileControllerSetting::Instance->get()->SetMobileControllerSprite(
      0, sprite("lsNewTouch", 10, 10), sprite("lsOldTouch", 10, 10), sprite("lsNewWheel", 10, 10),
      sprite("lsOldWheel", 10, 10));
  EXPECT_EQ(scheme(), MobileControllerType::Buttons);
  EXPECT_EQ(read(store(), keys::kControllerSeeting), 0);
  EXPECT_EQ(shown(0), "lsNewTouch");
  EXPECT_EQ(shown(1), "lsOldWheel");
}

// A short stereo 16-bit WAV.
void writeWav(const std::filesystem::path& path, std::uint32_t rate = 44100) {
  const std::uint32_t frames = 4410;
  // Two channels of two bytes make 4 bytes a frame: 4410 frames give 17640 bytes, a tenth of a
  // second at 44100 Hz.
  const std::uint32_t data = frames * 4;
  std::ofstream f(path, std::ios::binary);
  // The integers go out in the machine's own byte order, which is the one WAV wants on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte head: 36 bytes of headers plus 17640 of samples make
  // 17676.
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(16);
  f.write("data", 4);
  u32(data);
  // A ramp from 0 to 19800 that starts over every 100 values, within the range of a signed 16-bit
  // sample.
  for (std::uint32_t i = 0; i < frames * 2; ++i) u16(static_cast<std::uint16_t>((i % 100) * 200));
}

class DeviceMusicTest : public VehicleTest {
 protected:
  DeviceMusicTest() {
    // The process id too: tests run in parallel processes, whose fixtures may share an address.
    root = std::filesystem::path(::testing::TempDir()) /
           ("coachline_music_" + std::to_string(::getpid()) + "_" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root / "sdcard/Music");
    OsBridge::install(engine(), OsBridge::Config{root, true});
    status = make<Text>("Status");
  }
  ~DeviceMusicTest() override {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  PlaySoundFromFile* player(const std::string& fileName) {
    SceneObject* o = engine().createObject("Radio");
    o->setActive(false);
    auto* p = o->addComponent<PlaySoundFromFile>();
    p->fileName = fileName;
    p->text = status;
    o->setActive(true);
    return p;
  }
  // Runs frames until the routine is over (the clip decodes on a worker thread).
  void settle(PlaySoundFromFile* p) {
    step();
    // Gives the worker at least five seconds of real time, a millisecond or more per frame, so a
    // routine that hangs fails the test instead of blocking it.
    for (int i = 0; i < 5000 && p->runningRoutines() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      step();
    }
    ASSERT_EQ(p->runningRoutines(), 0u);
  }

  std::filesystem::path root;
  Text* status = nullptr;
};

TEST_F(DeviceMusicTest, FoundFileIsLoadedAndPlayed) {
  writeWav(root / "sdcard/Music/track.wav");
  PlaySoundFromFile* p = player("track.wav");
  settle(p);
  // The file name and "is Loaded!" are joined without a space, and the test holds the text to
  // exactly that.
  EXPECT_EQ(status->text, "track.wavis Loaded!");
  auto* source = p->object().getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  auto played = engine().subsystem<AudioSystem>()->played();
  ASSERT_FALSE(played.empty());
  // The clip is named after the file without its extension; the source is the path of the object
  // that plays it.
  EXPECT_EQ(played.back().clip, "track");
  EXPECT_EQ(played.back().source, "/Radio");
}

TEST_F(DeviceMusicTest, MissingAndRefusedNamesReportTheMusicPath) {
  // This file exists, and "../../secret.wav" leads to it from sdcard/Music. The refusal therefore
  // cannot be put down to a missing file.
  writeWav(root / "secret.wav");
  for (std::string name : {"absent.mp3", "../../secret.wav", "sub/track.wav", ".."}) {
    status->text.clear();
    PlaySoundFromFile* p = player(name);
    settle(p);
    // The path shown starts at sdcard, so the temporary folder's real place does not appear in it.
    std::string message = "File does NOT exist!! file path = sdcard/Music/" + name;
    EXPECT_EQ(status->text, message) << name;
    EXPECT_TRUE(logged(message)) << name;
    EXPECT_EQ(p->object().getComponent<AudioSource>(), nullptr) << name;
    // Each round builds its own Radio, so the last one is removed first.
    engine().destroy(&p->object());
  }
}

TEST_F(DeviceMusicTest, LinksLeadingOutOfTheMusicFolderAreRefused) {
  writeWav(root / "secret.wav");
  std::filesystem::create_directories(root / "sdcard/Other");
  writeWav(root / "sdcard/Other/private.wav");
  std::filesystem::create_symlink(root / "secret.wav", root / "sdcard/Music/outside.wav");
  // A relative target counts from the link's own folder, so this one ends in sdcard/Other. It
  // stays on the card but outside Music, which must be refused as well.
  std::filesystem::create_symlink("../Other/private.wav", root / "sdcard/Music/beside.wav");
  for (std::string name : {"outside.wav", "beside.wav"}) {
    status->text.clear();
    PlaySoundFromFile* p = player(name);
    settle(p);
    EXPECT_EQ(status->text, "File does NOT exist!! file path = sdcard/Music/" + name) << name;
    EXPECT_EQ(p->object().getComponent<AudioSource>(), nullptr) << name;
    engine().destroy(&p->object());
  }
}

// The header string is built with an explicit length of 16 because it holds zero bytes; without it
// the text would end after five characters.
TEST_F(DeviceMusicTest, UnreadableFileAppendsFailedToLoadAndLogsWhy) {
  // A WAV cut off inside its header, and one declaring a rate of 1 Hz: the file is there but
  // does not decode.
  std::ofstream(root / "sdcard/Music/broken.wav", std::ios::binary)
      << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  writeWav(root / "sdcard/Music/slow.wav", 1);
  for (std::string name : {"broken.wav", "slow.wav"}) {
    // Text that is already there shows that the failure message is appended and does not replace
    // it.
    status->text = "Music: ";
    PlaySoundFromFile* p = player(name);
    settle(p);
    EXPECT_EQ(status->text, "Music: Failed to Load!");
    EXPECT_TRUE(logged("Failed to Load!"));
    // The log names the file and then gives the reason after the colon, which the status text
    // leaves out.
    EXPECT_TRUE(logged("sdcard/Music/" + name + ": ")) << name;
    EXPECT_EQ(p->object().getComponent<AudioSource>(), nullptr);
    engine().destroy(&p->object());
  }
  EXPECT_TRUE(logged("slow.wav: a sample rate of 1 Hz"));
}

}  // namespace
}  // namespace cl::test
