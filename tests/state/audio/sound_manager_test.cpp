#include <gtest/gtest.h>

#include "audio_state_fixture.h"

namespace cl {
namespace {

class SoundManagerTest : public test::AudioStateTest {
 protected:
  // A failed instantiation is recorded with its error text and gives null, which a caller must
  // check before use.
  SoundManager* spawn() {
    std::string error;
    SceneObject* o = engine().instantiate("SoundManager", nullptr, &error);
    EXPECT_TRUE(o) << error;
    return o ? o->getComponent<SoundManager>() : nullptr;
  }
  // Calling by string also tests the registered operation names: an unknown one fails here with
  // the error text.
  void call(SoundManager& m, const char* operation) {
    std::string error;
    ASSERT_TRUE(callOperation(m, operation, Arg{}, nullptr, &error)) << error;
  }
};

TEST_F(SoundManagerTest, PrefabBindsEveryClipAndRegistersOnStart) {
  SoundManager* m = spawn();
  ASSERT_TRUE(m);
  for (const auto& line : engine().log().lines()) ADD_FAILURE() << line.text;
  EXPECT_EQ(SoundManager::Instance(), nullptr);  // set on start, not on create
  step();
  EXPECT_EQ(SoundManager::Instance(), m);
  EXPECT_TRUE(m->object().persistent());
  ASSERT_TRUE(m->Music_Audio_Source);
  ASSERT_TRUE(m->Sfx_Audio_Source);
  EXPECT_TRUE(m->Music_Audio_Source->loop);
  EXPECT_EQ(m->Music_Audio_Source->outputGroup, "Music");
  EXPECT_EQ(m->Sfx_Audio_Source->outputGroup, "Sfx");
  // Playing on enable lets the music come back after the play scene's sound-off / sound-on.
  AudioSource& musicSource = *m->Music_Audio_Source;
  EXPECT_TRUE(musicSource.isPlaying());
  musicSource.setEnabled(false);
  EXPECT_FALSE(musicSource.isPlaying());
  musicSource.setEnabled(true);
  EXPECT_TRUE(musicSource.isPlaying());
  EXPECT_FALSE(m->Sfx_Audio_Source->isPlaying());  // no clip of its own
}

// Every play scene holds a sound manager; restarting it must not stack a second one with its
// music beside the first.
TEST_F(SoundManagerTest, AScenesCopyBesideALiveOneAddsNoSourcesOrMusic) {
  const std::string scene = R"({"objects": [{"prefab": "SoundManager"}]})";
  ASSERT_TRUE(engine().loadSceneFromText("Play", scene));
  step();
  SoundManager* first = SoundManager::Instance();
  ASSERT_TRUE(first);
  for (int restart = 0; restart < 2; ++restart) {
    ASSERT_TRUE(engine().loadSceneFromText("Play", scene));
    step();
  }
  EXPECT_EQ(engine().findObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(engine().findObjectsOfType<AudioSource>(true).size(), 2u);
  EXPECT_EQ(SoundManager::Instance(), first);
  int music = 0;
  for (const PlayedSound& p : audio->played()) music += !p.oneShot && p.clip == "music_1";
  EXPECT_EQ(music, 1);
  EXPECT_TRUE(first->Music_Audio_Source->isPlaying());
}

// Each scene sounds like its own: the play scene's copy, whose music would start by itself,
// has the live manager switch to its track; the menu's copy (music started by the menu once it
// has read the saved choice) changes nothing. Music turned off ("sound" 1) stays off.
TEST_F(SoundManagerTest, APlaySceneAfterTheMenuPlaysItsOwnTrackUnlessMusicIsOff) {
  const std::string menu = R"({"objects": [{"prefab": "SoundManager", "overrides": [
      {"path": "", "components": {"SoundManager": {"first_gameplay_sound": "menu_music"}}},
      {"path": "Music", "components": {"AudioSource": {"clip": "menu_music", "playOnAwake": false}}}]}]})";
  const std::string play = R"({"objects": [{"prefab": "SoundManager"}]})";
  for (int soundSetting : {0, 1}) {
    SCOPED_TRACE(soundSetting);
    newEngine();
    installGame(engine(), GameSetup{});
    audio = engine().subsystem<AudioSystem>();
    store().setInt("sound", soundSetting);
    ASSERT_TRUE(engine().loadSceneFromText("MainMenu", menu));
    step();
    SoundManager* live = SoundManager::Instance();
    ASSERT_TRUE(live);
    if (soundSetting == 0) live->StartGamePlaySound();  // what the menu does for sound on
    AudioSource& music = *live->Music_Audio_Source;
    ASSERT_TRUE(engine().loadSceneFromText("GamePlay", play));
    step();
    EXPECT_EQ(SoundManager::Instance(), live);
    EXPECT_EQ(music.isPlaying(), soundSetting == 0);
    if (soundSetting == 0) {
      EXPECT_EQ(music.clip->name(), "music_1");
    }
    // Back in the menu the track stays until the menu applies the saved choice.
    ASSERT_TRUE(engine().loadSceneFromText("MainMenu", menu));
    step();
    EXPECT_EQ(live->first_gameplay_sound->name(), "menu_music");
    EXPECT_EQ(music.isPlaying(), soundSetting == 0);
  }
}

TEST_F(SoundManagerTest, CuesPlayOnceOnTheEffectsSourceOverTheMusic) {
  SoundManager* m = spawn();
  step();
  call(*m, "StartGamePlaySound");
  struct Cue {
    const char* operation;
    const char* clip;
  };
  const Cue cues[] = {{"StartclappingSound", "applause"},   {"ButtonSound", "click"},
                      {"Typing_Sound", "typing"},           {"Door_OpenSound", "door_open"},
                      {"Door_CloseSound", "door_close"},    {"Customer_hitSound", "customer_hit"},
                      {"Water_SplashSOund", "water_splash"}};
  for (const Cue& c : cues) {
    call(*m, c.operation);
    PlayedSound p = lastPlayed();
    EXPECT_EQ(p.source, "/SoundManager/Sfx") << c.operation;
    EXPECT_EQ(p.clip, c.clip) << c.operation;
    EXPECT_TRUE(p.oneShot) << c.operation;
  }
  // No time passes between the calls, so all seven cues are still in flight: none cut off another,
  // and the music kept its clip.
  EXPECT_EQ(m->Sfx_Audio_Source->playingOneShots(), 7);
  EXPECT_TRUE(m->Music_Audio_Source->isPlaying());
  EXPECT_EQ(m->Music_Audio_Source->clip->name(), "music_1");

  call(*m, "StartSecondGamePlaySound");
  EXPECT_EQ(lastPlayed().clip, "music_2");
  EXPECT_FALSE(lastPlayed().oneShot);
  advance(20.0);  // beyond the track's length: it loops
  EXPECT_TRUE(m->Music_Audio_Source->isPlaying());
  call(*m, "StopGamePlaySound");
  EXPECT_FALSE(m->Music_Audio_Source->isPlaying());
}

TEST_F(SoundManagerTest, EitherOffOperationEndsEitherStationLoop) {
  SoundManager* m = spawn();
  step();
  AudioSource& sfx = *m->Sfx_Audio_Source;
  // The pairs are crossed on purpose: each loop is ended by the other station's off operation.
  for (auto [on, off] : {std::pair{"Repair_SOundOn", "Refill_SOundOFF"},
                         std::pair{"Refill_SOundOn", "Repair_SOundOFF"}}) {
    SCOPED_TRACE(std::string(on) + " then " + off);
    call(*m, on);
    call(*m, "Door_OpenSound");
    // Three seconds outlast a 1 s clip, so still playing proves the loop. The door_open cue is
    // over by then, which leaves only door_close in the count of 1 below.
    advance(3.0);  // the station clips are 1 s loops
    EXPECT_TRUE(sfx.isPlaying());
    EXPECT_TRUE(sfx.loop);
    call(*m, "Door_CloseSound");
    call(*m, off);
    // Ending a loop also resets the loop flag and the clip, so the source is left with nothing to
    // resume.
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_FALSE(sfx.loop);
    EXPECT_FALSE(sfx.clip);
    EXPECT_EQ(sfx.playingOneShots(), 1);  // a cue in flight plays out
  }
}

TEST_F(SoundManagerTest, MissingSourcesAndClipsPlayNothing) {
  SceneObject* o = engine().createObject("Bare");
  auto* m = o->addComponent<SoundManager>();
  step();
  for (const char* op : {"StartGamePlaySound", "ButtonSound", "Repair_SOundOn", "Refill_SOundOFF"})
    call(*m, op);
  // First there was no source at all; now there is a source but no clip. Neither case may add to
  // the played history.
  m->Sfx_Audio_Source = o->addComponent<AudioSource>();
  call(*m, "ButtonSound");
  EXPECT_TRUE(audio->played().empty());
}

}  // namespace
}  // namespace cl
