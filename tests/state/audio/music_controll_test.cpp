/*
 * Exercises a panel that ties two volume sliders to mixer parameters and to the settings store.
 * The fixture builds it inactive, so a test can prepare saved values and mixer levels before
 * setActive(true) loads them and attaches the listeners. From then on a slider change reaches the
 * mixer as decibels and the store as the plain slider position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_state_fixture.h"

namespace cl {
namespace {

class MusicControllTest : public test::AudioStateTest {
 protected:
  MusicControllTest() {
    music = engine().createObject("MusicSlider")->addComponent<Slider>();
    sfx = engine().createObject("SfxSlider")->addComponent<Slider>();
    music->setValueWithoutNotify(0.5f);
    sfx->setValueWithoutNotify(0.5f);
    panel = engine().createObject("SettingsPanel");
    // Inactive before the component is added, so it isn't shown until its mixer and sliders are
    // assigned.
    panel->setActive(false);
    control = panel->addComponent<MusicControll>();
    control->_mixer = AssetRef<AudioMixer>(engine().assets().load<AudioMixer>("MainMixer"));
    control->_Musicslider = music;
    control->_Sfxslider = sfx;
  }

  float level(const char* parameter) {
    // No test expects 123, so a lookup that leaves db untouched also fails the caller's
    // comparison.
    float db = 123.0f;
    EXPECT_TRUE(mixer().getFloat(parameter, db));
    return db;
  }

  Slider* music = nullptr;
  Slider* sfx = nullptr;
  SceneObject* panel = nullptr;
  MusicControll* control = nullptr;
};

TEST_F(MusicControllTest, SliderPositionSetsDecibelsOnALogScaleAndIsSaved) {
  // Compares addresses: on a different mixer instance, level() would not see what the control
  // sets.
  ASSERT_EQ(&mixer(), control->_mixer.get());  // the mixer the sources go through
  panel->setActive(true);
  struct Case {
    float value, db;
  };
  // The pairs follow 30 * log10(value): 0.1 gives -30, 0.01 gives -60 and 0.5 gives 30 * -0.30103
  // = -9.0309.
  for (Case c : {Case{1.0f, 0.0f}, Case{0.01f, -60.0f}, Case{0.1f, -30.0f}, Case{0.5f, -9.0309f}}) {
    music->setValue(c.value);
    sfx->setValue(c.value);
    EXPECT_NEAR(level("MusicAudio"), c.db, 1e-3) << c.value;
    EXPECT_NEAR(level("SfxAudio"), c.db, 1e-3) << c.value;
    EXPECT_FLOAT_EQ(store().getFloat("MusicAudio", -1), c.value);
    EXPECT_FLOAT_EQ(store().getFloat("SfxAudio", -1), c.value);
  }
  // The logarithm has no finite value at zero, so this position must give the silent level and a
  // gain of exactly 0.
  music->setValue(0.0f);
  EXPECT_EQ(level("MusicAudio"), AudioMixer::kSilentDb);
  EXPECT_EQ(mixer().groupGain(mixer().findGroup("Music")), 0.0f);
  EXPECT_FLOAT_EQ(store().getFloat("MusicAudio", -1), 0.0f);
}

TEST_F(MusicControllTest, SavedPositionsReachTheSlidersAndTheMixerWhenShown) {
  // The saved 0.1 differs from both the slider's 0.5 and the mixer's 0 dB, so showing the panel
  // has to change both.
  store().setFloat("SfxAudio", 0.1f);
  mixer().setFloat("SfxAudio", 0.0f);
  mixer().setFloat("MusicAudio", -5.0f);
  panel->setActive(true);
  EXPECT_FLOAT_EQ(sfx->value(), 0.1f);
  EXPECT_NEAR(level("SfxAudio"), -30.0f, 1e-3);
  // No "MusicAudio" saved: the slider keeps its own value and the mixer its own level.
  EXPECT_FALSE(store().hasKey("MusicAudio"));
  EXPECT_FLOAT_EQ(music->value(), 0.5f);
  EXPECT_FLOAT_EQ(level("MusicAudio"), -5.0f);
  music->setValue(0.1f);
  EXPECT_NEAR(level("MusicAudio"), -30.0f, 1e-3);
}

TEST_F(MusicControllTest, ShowingThePanelTwiceAddsTheListenersTwiceWithTheSameResult) {
  panel->setActive(true);
  panel->setActive(false);
  panel->setActive(true);
  // Hiding the panel leaves its listeners attached, so the second showing brings the count from 1
  // to 2. The repeat does no harm, since both write the same level and position.
  EXPECT_EQ(music->onValueChanged.listenerCount(), 2u);
  EXPECT_EQ(sfx->onValueChanged.listenerCount(), 2u);
  int saves = 0;
  // Counts change events, not writes to the store. A result of 1 shows that the panel's listeners
  // don't make the slider notify again.
  music->onValueChanged.addListener([&](float) { ++saves; });
  music->setValue(0.01f);
  EXPECT_EQ(saves, 1);
  EXPECT_NEAR(level("MusicAudio"), -60.0f, 1e-3);
  EXPECT_FLOAT_EQ(store().getFloat("MusicAudio", -1), 0.01f);
}

TEST_F(MusicControllTest, MixerWithoutTheParameterIsReportedAndThePositionStillSaved) {
  // The parameter name doubles as the store key, so the position is saved under "Volume_Music"
  // while the mixer's "MusicAudio" stays at 0 dB.
  control->_musicParameter = "Volume_Music";
  panel->setActive(true);
  music->setValue(0.2f);
  EXPECT_TRUE(
      logged("MusicControll /SettingsPanel: mixer \"MainMixer\" has no exposed parameter "
             "\"Volume_Music\""));
  EXPECT_FLOAT_EQ(store().getFloat("Volume_Music", -1), 0.2f);
  EXPECT_FLOAT_EQ(level("MusicAudio"), 0.0f);
}

TEST_F(MusicControllTest, ListenersOutlivingThePanelDoNothing) {
  panel->setActive(true);
  // The slider sits on an object of its own, so it outlives the panel and still notifies.
  engine().destroy(panel);
  step();
  music->setValue(0.1f);  // the dead panel's listeners are skipped
  EXPECT_FLOAT_EQ(level("MusicAudio"), 0.0f);
}

}  // namespace
}  // namespace cl
