/*
 * Checks the audio platform from decoding files up to mixing voices. The fixture installs the Null
 * backend, so tests move time with advance() or step() and, where levels matter, pull samples out
 * of the mixer with mix(). Constant-valued clips make gains readable from a single sample, while
 * WAV, MP3 and Ogg Vorbis data is built in memory for the decoder and loader tests. Further tests
 * cover mixer groups, asset names, generated cues with their kept files, and pausing. The last one
 * tries the SDL backend and accepts a machine without sound.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <vorbis/vorbisenc.h>

#include "platform/audio/audio_cues.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

// Makes a stereo clip in which every sample has the same value, so a mixed sample shows the gain
// directly: 4096 of 32768 is 0.125 at full volume. The 2 stands for the two interleaved channels.
AssetRef<AudioClip> dcClip(const std::string& name, float seconds, std::int16_t value) {
  std::vector<std::int16_t> s(2 * static_cast<std::size_t>(seconds * AudioClip::kSampleRate),
                              value);
  return AssetRef<AudioClip>(AudioClip::fromPcm(name, std::move(s)));
}

// Fixture with audio installed on the Null backend. Its audio pointer is borrowed from the engine,
// and the temporary folder exists only once a test asks for a file.
class AudioTest : public test::EngineTest {
 protected:
  AudioTest() {
    registerAudioTypes(engine().types());
    installAudio(engine(), AudioBackendKind::Null);
    audio = engine().subsystem<AudioSystem>();
  }
  ~AudioTest() override {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ec;
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
  }

  // Creates an object with an AudioSource that stays quiet until the test starts it, because
  // playOnAwake is cleared.
  AudioSource* source(const std::string& name, AssetRef<AudioClip> clip = {}, bool loop = false) {
    SceneObject* o = engine().createObject(name);
    auto* s = o->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }

  // Polls a clip decoding in the background (no time limit is asserted, only a bound).
  void waitLoaded(const AudioClip& clip) {
    // The bound is 5000 sleeps of at least 1 ms, so a stuck load ends in a failed check of the
    // state rather than a hanging test.
    for (int i = 0; i < 5000 && clip.loadState() == AudioLoadState::Loading; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs one frame after the load has ended; callers look at the log only after it.
    step();
  }

  // A file in this test's own folder, removed with the test.
  std::filesystem::path tempFile(const std::string& name) {
    // The folder is made on the first call. The process id in its name keeps test processes
    // running side by side apart.
    if (tempDir_.empty()) {
      tempDir_ = std::filesystem::temp_directory_path() /
                 ("coachline_audio_" + std::to_string(::getpid()));
      std::filesystem::create_directories(tempDir_);
    }
    return tempDir_ / name;
  }

  AudioSystem* audio = nullptr;
  std::filesystem::path tempDir_;
};

TEST_F(AudioTest, OneShotsOverlapWithoutInterruptingTheClip) {
  AudioSource* s = source("Sfx", dcClip("hum", 1.0f, 100), true);
  s->play();
  s->playOneShot(dcClip("tick", 0.5f, 100));
  s->playOneShot(dcClip("tock", 0.5f, 100), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playingOneShots(), 2);
  advance(0.25);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playingOneShots(), 2);
  // 0.75 s have passed in all, so both 0.5 s one-shots are over while the looping clip goes on.
  advance(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playingOneShots(), 0);
  // The record keeps sounds in the order they were started and still lists the two that have
  // ended.
  auto played = audio->played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].source, "/Sfx");
  EXPECT_EQ(played[0].clip, "hum");
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_EQ(played[1].clip, "tick");
  EXPECT_TRUE(played[1].oneShot);
  EXPECT_EQ(played[2].clip, "tock");
}

TEST_F(AudioTest, TwoOneShotsSumInTheMix) {
  AudioSource* s = source("Sfx");
  s->playOneShot(dcClip("a", 0.5f, 4096));        // 0.125
  s->playOneShot(dcClip("b", 0.5f, 8192), 0.5f);  // 0.25 at half volume
  // Room for 256 stereo frames, hence two floats for each.
  std::vector<float> out(2 * 256);
  audio->voices().mix(out.data(), 256);
  // 4096 / 32768 = 0.125, and 8192 / 32768 * 0.5 = 0.125 as well, which add up to 0.25.
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  // The right sample of the last frame: the level must be the same on both channels and from the
  // first frame to the last.
  EXPECT_FLOAT_EQ(out[2 * 255 + 1], 0.25f);
}

TEST_F(AudioTest, LoopKeepsPlayingAndAPlainClipEnds) {
  AudioSource* looped = source("Looped", dcClip("loop", 0.1f, 1), true);
  AudioSource* once = source("Once", dcClip("once", 0.1f, 1), false);
  looped->play();
  once->play();
  advance(1.0);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_FALSE(once->isPlaying());
  looped->loop = false;  // takes effect on the running voice
  // At most 0.1 s of the current pass is left once looping is off, so 0.2 s is enough to end it.
  advance(0.2);
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, StopEndsTheClipAndPlayRestartsIt) {
  AudioSource* s = source("Music", dcClip("song", 1.0f, 1));
  s->play();
  s->playOneShot(dcClip("tick", 1.0f, 1));
  // Ends only the source's clip; the one-shot keeps its own voice.
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->playingOneShots(), 1);
  s->play();
  advance(0.75);
  s->play();  // from the start again: 1 s more to go
  // 1.5 s have passed since the first of these two plays, more than the clip's length, so it can
  // only be sounding because the second play restarted it. The four records are three plays and
  // one one-shot.
  advance(0.75);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->played().size(), 4u);
}

TEST_F(AudioTest, DisabledOrInactiveSourceIsSilentAndStopped) {
  AudioSource* s = source("Sfx", dcClip("song", 5.0f, 1000), true);
  s->play();
  s->playOneShot(dcClip("tick", 5.0f, 1000));
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->playingOneShots(), 0);
  EXPECT_EQ(audio->voices().activeVoices(), 0);
  // Play calls on a disabled source are dropped: they start no voice and leave no record.
  s->play();
  s->playOneShot(dcClip("tick", 5.0f, 1000));
  EXPECT_EQ(audio->voices().activeVoices(), 0);
  EXPECT_EQ(audio->played().size(), 2u);  // nothing recorded while disabled

  s->playOnAwake = true;
  s->setEnabled(true);  // plays its clip on enable
  EXPECT_TRUE(s->isPlaying());
  // Deactivating the object silences the source just as disabling the component does.
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  std::vector<float> out(64);
  audio->voices().mix(out.data(), 32);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST_F(AudioTest, MixerDecibelsBecomeGains) {
  struct Case {
    float db, gain;
  };
  // The gain is 10^(dB / 20): -20 dB gives 0.1, 20 dB gives 10 and -6.0206 dB gives 0.5. kSilentDb
  // is a special floor that must give 0.
  for (Case c : {Case{0, 1}, Case{-20, 0.1f}, Case{20, 10}, Case{-6.0206f, 0.5f},
                 Case{AudioMixer::kSilentDb, 0}})
    EXPECT_NEAR(AudioMixer::dbToGain(c.db), c.gain, 1e-4) << c.db;

  AudioMixer* mixer = audio->mixer();
  ASSERT_NE(mixer, nullptr);  // assets/audio/MainMixer.mixer.json
  EXPECT_FALSE(mixer->setFloat("NoSuchParameter", 0));
  float db = 1;
  EXPECT_FALSE(mixer->getFloat("NoSuchParameter", db));
  ASSERT_TRUE(mixer->setFloat("MusicAudio", -6.0206f));
  ASSERT_TRUE(mixer->getFloat("MusicAudio", db));
  EXPECT_FLOAT_EQ(db, -6.0206f);
  mixer->setGroupVolume(mixer->findGroup("Master"), -6.0206f);  // groups multiply
  // Music and Master are each at 0.5, so Music comes out at 0.25. Sfx has only the Master's 0.5 on
  // top of its own unchanged level.
  EXPECT_NEAR(mixer->groupGain(mixer->findGroup("Music")), 0.25f, 1e-4);
  EXPECT_NEAR(mixer->groupGain(mixer->findGroup("Sfx")), 0.5f, 1e-4);

  AudioSource* s = source("Music", dcClip("song", 1.0f, 16384), true);  // 0.5
  s->outputGroup = "Music";
  s->volume = 0.5f;
  s->play();
  std::vector<float> out(2 * 64);
  audio->voices().mix(out.data(), 64);
  // Sample 0.5 times source volume 0.5 times group gain 0.25 gives 0.0625.
  EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.25f, 1e-5);
  // The change is not heard in full at once: a step and one gliding block come first, so only the
  // second block is expected to be exactly zero.
  mixer->setFloat("MusicAudio", AudioMixer::kSilentDb);
  step();
  audio->voices().mix(out.data(), 64);  // glides to the new level over this block
  audio->voices().mix(out.data(), 64);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_TRUE(s->isPlaying());  // silent, not stopped
}

TEST_F(AudioTest, UnknownGroupIsReportedOnceAndPlaysThroughTheMaster) {
  AudioSource* s = source("Horn", dcClip("horn", 1.0f, 100));
  // A group the mixer lacks must not stop the sound. The source is still playing after three
  // frames, and the message names the source, the mixer and the group.
  s->outputGroup = "Voices";
  s->play();
  step(3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(logged("AudioSource /Horn: mixer \"MainMixer\" has no group \"Voices\""));
}

// A WAV file of `frames` frames of a quiet tone in PCM of `bits` bits; `dataBytes`, when
// given, is what the data chunk claims to hold.
std::string wavBytes(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                     std::uint32_t frames, std::optional<std::uint32_t> dataBytes = std::nullopt) {
  std::string out;
  // Appends the value's bytes as they lie in memory, which is the order WAV wants on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  // Bytes in one frame over all channels, for example 1 * 16 / 8 = 2. The minimum of 1 keeps the
  // size above zero for fewer than 8 bits.
  const std::uint32_t frameBytes = channels * std::max<std::uint32_t>(bits / 8, 1);
  const std::uint32_t bytes = frames * frameBytes;
  out += "RIFF";
  // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk and
  // 8 of the data header make 36, plus the data.
  u32(36 + dataBytes.value_or(bytes));
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * frameBytes);
  u16(static_cast<std::uint16_t>(frameBytes));
  u16(bits);
  out += "data";
  u32(dataBytes.value_or(bytes));
  // Writes the real amount of data whatever the header claims, which is how a truncated file is
  // made.
  for (std::uint32_t i = 0; i < bytes; ++i) out += static_cast<char>(i % 7);
  return out;
}

// `frames` MPEG audio frames of silence: MPEG-1 layer III at 44.1 kHz (1152 samples each), or
// MPEG-2.5 layer III at 8 kHz (576 each).
std::string silentMp3(int frames, bool at8k = false) {
  const unsigned char header44k[4] = {0xFF, 0xFB, 0x90, 0xC0};  // 128 kbit/s, mono
  const unsigned char header8k[4] = {0xFF, 0xE3, 0x18, 0xC0};   // 8 kbit/s, mono
  // Frame lengths follow from the bit rate: 144 * 128000 / 44100 is 417 rounded down, and 72 *
  // 8000 / 8000 is 72. A wrong length would put the next header where the decoder does not expect
  // it.
  const std::size_t length = at8k ? 72 : 417;
  std::string frame(length, '\0');
  std::memcpy(frame.data(), at8k ? header8k : header44k, 4);
  std::string out;
  for (int i = 0; i < frames; ++i) out += frame;
  return out;
}

// An Ogg Vorbis stream of a tone, `seconds` long.
std::string oggTone(long rate, int channels, float seconds) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.1f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::string out;
  ogg_page page;
  // Moves finished pages into the output. Without flush, pages come out only once they are
  // reasonably full; with it, whatever is waiting is forced out.
  auto drain = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.append(reinterpret_cast<const char*>(page.header),
                 static_cast<std::size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // The three header packets are flushed so that the audio data begins on a fresh page, as Ogg
  // Vorbis requires.
  drain(true);
  const int total = static_cast<int>(seconds * static_cast<float>(rate));
  // The <= gives one extra round with n = 0 to end the stream. For 11025 samples that is ten
  // blocks of 1024, one of 785 and then the empty one, after which done grows by 1 and the loop
  // stops.
  for (int done = 0; done <= total;) {
    const int n = std::min(1024, total - done);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = 0.3f * std::sin(0.05f * static_cast<float>(done + i));
    vorbis_analysis_wrote(&dsp, n);  // 0 at the end marks the end of the stream
    done += n == 0 ? 1 : n;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is asked for here, because the bitrate manager below hands the packets out.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
    }
    drain(false);
  }
  drain(true);
  // Torn down in reverse order of setup, with info last since the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The stream is a temporary, so the file is closed and complete when the function returns.
void writeWavMono22k(const std::filesystem::path& file, int frames) {
  std::ofstream(file, std::ios::binary)
      << wavBytes(22050, 1, 16, static_cast<std::uint32_t>(frames));
}

TEST(AudioDecoder, RefusesOddLayoutsAndSoundsTooLongWithTheReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // none: decodes
  };
  // The long MP3 is small on disk: 8343 frames of 576 samples at 8 kHz last about 600.7 s in
  // roughly 600 KB, so a limit on file size would not catch it. The long WAV lasts 601 s.
  const Case cases[] = {
      {"ordinary", wavBytes(22050, 1, 16, 2205), nullptr},
      {"Ogg Vorbis", oggTone(22050, 2, 0.5f), nullptr},
      {"MP3", silentMp3(40), nullptr},
      {"MP3 decoding to more than ten minutes", silentMp3(8 * 1000 * 60 * 10 / 576 + 10, true),
       "longer than 10 minutes"},
      {"not a sound", std::string(100, 'x'), "not a WAV, Ogg Vorbis or MP3 file"},
      {"rate of 1 Hz", wavBytes(1, 1, 16, 8000), "sample rate of 1 Hz"},
      {"rate above 192 kHz", wavBytes(400000, 2, 16, 4000), "sample rate of 400000 Hz"},
      {"nine channels", wavBytes(44100, 9, 16, 100), "9 channels"},
      {"more than ten minutes", wavBytes(8000, 1, 8, 8000 * 601), "longer than 10 minutes"},
      // The data chunk claims 3 GB and holds 1 KB: what is there plays.
      {"truncated", wavBytes(8000, 1, 8, 1024, 3u << 30), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioPcm pcm;
    std::string error;
    bool ok = AudioDecoder::decodeMemory(c.bytes.data(), c.bytes.size(), pcm, error);
    if (!c.error) {
      EXPECT_TRUE(ok) << error;
      EXPECT_GT(pcm.frames(), 0u);
      // The decoded samples last about 1 s at most in these cases; the bound shows that the 3 GB
      // claim of the truncated file was not taken for its length.
      EXPECT_LE(pcm.frames(), 2u * AudioPcm::kSampleRate);
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(AudioTest, FileClipLoadsInTheBackgroundAndIsConverted) {
  auto file = tempFile("tone.wav");
  writeWavMono22k(file, 22050);  // 1 s
  auto clip = audio->loadFile("file://" + file.string());
  waitLoaded(*clip);
  ASSERT_EQ(clip->loadState(), AudioLoadState::Loaded) << clip->error();
  EXPECT_EQ(clip->name(), "tone");
  // 22050 frames at 22050 Hz must still last 1 s after conversion to the mixer's rate. Played
  // unconverted at 44100 Hz they would last only 0.5 s.
  EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
  AudioSource* s = source("Radio", AssetRef<AudioClip>(clip));
  s->play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, UndecodableOrMissingFileFailsAndIsReportedWithItsPath) {
  auto bad = tempFile("broken.ogg");
  std::ofstream(bad, std::ios::binary) << "this is not an ogg stream at all";
  auto missing = tempFile("absent.mp3");
  // Loading returns a clip in both cases; the failure shows later in its state, its error text and
  // the log.
  for (const auto& path : {bad, missing}) {
    SCOPED_TRACE(path.string());
    auto clip = audio->loadFile(path.string());
    waitLoaded(*clip);
    EXPECT_EQ(clip->loadState(), AudioLoadState::Failed);
    EXPECT_NE(clip->error().find(path.string()), std::string::npos) << clip->error();
    EXPECT_TRUE(logged(path.string()));
    AudioSource* s = source("Radio", AssetRef<AudioClip>(clip));
    s->play();  // nothing to hear, nothing breaks
    EXPECT_FALSE(s->isPlaying());
  }
}

// Asset files of the audio kinds, in a folder of their own.
class AudioAssetTest : public ::testing::Test {
 protected:
  AudioAssetTest()
      : root_(std::filesystem::temp_directory_path() /
              ("cl_audio_assets_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "audio");
    EngineConfig c;
    c.assetRoot = root_;
    c.clock = std::make_shared<ManualClock>();
    c.echoLog = false;
    engine_ = std::make_unique<Engine>(c);
    installAudio(*engine_, AudioBackendKind::Null);
  }
  ~AudioAssetTest() override {
    // The engine goes first, so nothing of it is left when its asset folder is deleted.
    engine_.reset();
    std::filesystem::remove_all(root_);
  }
  // Does not create folders: only paths directly in the root or in "audio", made by the
  // constructor, can be written.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AudioAssetTest, BadNamesAndDeepMixersAreRefusedWithAReason) {
  write("audio/Deep.mixer.json", R"({"groups": [{"name": "Master"}, )" + std::string(100000, '[') +
                                     std::string(100000, ']') + "]}");
  std::string error;
  EXPECT_FALSE(engine_->assets().load<AudioMixer>("Deep", &error));
  EXPECT_EQ(error, "audio/Deep.mixer.json: nested deeper than 64 levels");
  // This path would lead back to the very same file, so the different message shows that the name
  // was refused before any reading.
  EXPECT_FALSE(engine_->assets().load<AudioMixer>("../audio/Deep", &error));
  EXPECT_EQ(error, "bad mixer name \"../audio/Deep\"");
  // A name longer than the file system allows is no file, never an exception.
  for (const std::string& name : {std::string(256, 'a'), std::string("../audio/x")}) {
    EXPECT_FALSE(engine_->assets().load<AudioClip>(name, &error));
    EXPECT_NE(error.find("bad audio clip name"), std::string::npos) << error;
  }
}

TEST_F(AudioTest, SceneNamingAMissingClipIsReported) {
  // Loading succeeds although one clip is missing, and the second source on the same object must
  // still start by itself.
  ASSERT_TRUE(engine().loadSceneFromText("T", R"({"objects": [{"name": "Box", "components": [
    {"type": "AudioSource", "clip": "no_such_sound", "playOnAwake": true},
    {"type": "AudioSource", "clip": "click", "playOnAwake": true}]}]})"));
  EXPECT_TRUE(logged("no_such_sound"));
  auto sources = engine().find("/Box")->getComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
}

TEST_F(AudioTest, GeneratedCuesExistAndSound) {
  // Pins the number of cues, so adding or removing one means changing this line too.
  ASSERT_EQ(generatedCueNames().size(), 15u);
  for (const std::string& name : generatedCueNames()) {
    SCOPED_TRACE(name);
    auto clip = engine().assets().load<AudioClip>(name);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->loadState(), AudioLoadState::Loaded);
    auto pcm = clip->pcm();
    ASSERT_TRUE(pcm);
    int peak = 0;
    for (std::int16_t v : pcm->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // About a quarter of the 16-bit full scale, which catches a cue that exists but is silent or
    // nearly so.
    EXPECT_GT(peak, 8000);
    EXPECT_NEAR(clip->length(), static_cast<float>(pcm->frames()) / AudioClip::kSampleRate, 1e-6);
    // Cues with "music" in their name are long beds of 10 to 20 s; the others are short effects.
    if (name.find("music") != std::string::npos) {
      EXPECT_GE(clip->length(), 10.0f);
      EXPECT_LE(clip->length(), 20.0f);
    } else {
      EXPECT_LE(clip->length(), 3.0f);
    }
  }
}

// A generated clip with a file to keep it in is made once; later clips (later runs) read the
// file, and a file that does not hold the clip whole is made again.
TEST_F(AudioTest, AKeptClipIsMadeOnceAndReadBackFromItsFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cl_kept_" + std::to_string(::getpid()));
  const auto file = dir / "audio" / "tone-1.pcm";
  // Counts the generator's runs. It is atomic because the background case below may run the
  // generator on a worker thread.
  std::atomic<int> made{0};
  auto tone = [&made] {
    ++made;
    // 441 stereo frames, which is the 0.01 s passed to generated() at 44100 Hz.
    std::vector<float> s(2 * 441);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = std::sin(static_cast<float>(i) * 0.05f) * 0.5f;
    return s;
  };
  // pcm() brings the samples into being, and by then the file has been written, folders included.
  auto first = AudioClip::generated("tone", 0.01f, tone, file)->pcm();
  ASSERT_TRUE(first);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));

  auto again = AudioClip::generated("tone", 0.01f, tone, file);
  ASSERT_TRUE(again->pcm());
  EXPECT_EQ(made, 1) << "read from the file";
  EXPECT_EQ(again->pcm()->samples, first->samples);
  EXPECT_EQ(again->frames(), 441u);

  // Losing as little as three bytes must make the file count as not whole, so the generator runs a
  // second time.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);  // cut short
  auto cut = AudioClip::generated("tone", 0.01f, tone, file)->pcm();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(cut->samples, first->samples);
  // Reads the file once more: the count staying at 2 shows that the remade samples were also
  // written back.
  EXPECT_EQ(AudioClip::generated("tone", 0.01f, tone, file)->pcm()->samples, first->samples);
  EXPECT_EQ(made, 2) << "written whole again";

  // Made on a worker: a play meanwhile waits for the same samples, made once.
  std::filesystem::remove_all(dir);
  auto background = AudioClip::generated("tone", 0.01f, tone, file);
  background->prepareInBackground();
  // Whether the worker or this call gets there first, the generator may run only once more, for a
  // total of 3.
  EXPECT_EQ(background->pcm()->samples, first->samples);
  EXPECT_EQ(made, 3);
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, PauseAndFocusLossHoldTheSound) {
  AudioSource* s = source("Music", dcClip("song", 0.5f, 1));
  s->play();
  engine().notifyPause(true);
  EXPECT_TRUE(audio->devicePaused());
  // Four times the clip's length passes while paused, and again without focus below, yet no
  // playing time may be used up.
  advance(2.0);
  EXPECT_TRUE(s->isPlaying());
  engine().notifyPause(false);
  engine().notifyFocus(false);
  EXPECT_TRUE(audio->devicePaused());
  advance(2.0);
  EXPECT_TRUE(s->isPlaying());
  engine().notifyFocus(true);
  EXPECT_FALSE(audio->devicePaused());
  // The whole 0.5 s was still left, so 1 s with the device running ends the clip.
  advance(1.0);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, SdlBackendPlaysOrFallsBackToSilence) {
  // Builds its own engine, because the fixture would already have installed the Null backend.
  EngineConfig config;
  config.assetRoot = COACHLINE_ASSET_DIR;
  config.clock = std::make_shared<ManualClock>();
  config.echoLog = false;
  Engine engine(config);
  registerAudioTypes(engine.types());
  installAudio(engine, AudioBackendKind::Sdl);
  auto* audio = engine.subsystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  std::string backend = audio->backend().name();
  // Both outcomes are accepted: a working SDL device, or a fallback that says in the log that
  // sound is off.
  EXPECT_TRUE(backend == "sdl" || engine.log().contains("sound is off")) << backend;
  auto* s = engine.createObject("Sfx")->addComponent<AudioSource>();
  s->playOneShot(dcClip("tick", 0.2f, 1000));
  // Voices and records must behave the same whichever backend was chosen.
  EXPECT_EQ(audio->voices().activeVoices(), 1);
  EXPECT_EQ(audio->played().size(), 1u);
}

}  // namespace
}  // namespace cl
