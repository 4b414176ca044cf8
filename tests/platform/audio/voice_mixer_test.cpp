/*
 * Tests the voice mixer by itself, with no engine or device. Each test starts voices on constant
 * clips, mixes blocks of interleaved stereo and compares the samples. The ids returned by start
 * are then used to change, stop or query single voices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/voice_mixer.h"

namespace cl {
namespace {

// A clip of `frames` frames holding the same left/right values throughout.
std::shared_ptr<const AudioPcm> dc(std::uint32_t frames, std::int16_t left, std::int16_t right) {
  auto pcm = std::make_shared<AudioPcm>();
  for (std::uint32_t i = 0; i < frames; ++i) {
    pcm->samples.push_back(left);
    pcm->samples.push_back(right);
  }
  return pcm;
}

TEST(VoiceMixer, VoicesSumWithTheirGains) {
  VoiceMixer m;
  auto a = m.start(dc(100, 8192, 8192), 1.0f, false);     // 0.25
  auto b = m.start(dc(100, 16384, -16384), 0.5f, false);  // +-0.25
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, a);
  // The 99 filler shows that mix overwrites the buffer instead of adding to it. Left is 0.25 +
  // 0.25, right is 0.25 - 0.25.
  std::vector<float> out(2 * 64, 99.0f);
  m.mix(out.data(), 64);
  for (int i = 0; i < 64; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * i + 1], 0.0f);
  }
}

TEST(VoiceMixer, OneShotEndsAndALoopWrapsWithinABlock) {
  VoiceMixer m;
  auto once = m.start(dc(10, 3276, 3276), 1.0f, false);
  auto loop = m.start(dc(3, 0, 0), 1.0f, true);
  std::vector<float> out(2 * 16);
  // The 3-frame loop has to wrap five times inside this 16-frame block.
  m.mix(out.data(), 16);
  EXPECT_NEAR(out[2 * 9], 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);  // the one-shot is over, the rest is silence
  EXPECT_FALSE(m.playing(once));
  EXPECT_TRUE(m.playing(loop));
  m.skip(1000);
  EXPECT_TRUE(m.playing(loop));
  m.stop(loop);
  EXPECT_FALSE(m.playing(loop));
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(VoiceMixer, Int16OutputClipsInsteadOfWrapping) {
  VoiceMixer m;
  m.start(dc(4096, 30000, -30000), 1.0f, false);
  m.start(dc(4096, 30000, -30000), 1.0f, false);
  std::vector<std::int16_t> out(2 * 3000);  // more than one internal block
  m.mixS16(out.data(), 3000);
  // Two voices at 30000 sum to 60000, which would wrap to a negative number in 16 bits. The limit
  // is symmetric, hence -32767 on the other side.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32767);
  EXPECT_EQ(out[2 * 2999], 32767);
}

TEST(VoiceMixer, GainChangesGlideOverOneBlock) {
  VoiceMixer m;
  auto v = m.start(dc(1000, 16384, 16384), 1.0f, false);
  m.set(v, 0.0f, false);
  std::vector<float> out(2 * 100);
  m.mix(out.data(), 100);
  // The glide starts from the old gain, 0.5 at the first frame, and falls to nearly zero by frame
  // 99.
  EXPECT_NEAR(out[0], 0.5f, 1e-3);
  EXPECT_LT(out[2 * 99], 0.01f);
  EXPECT_GT(out[2 * 50], out[2 * 99]);
  m.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(VoiceMixer, FullTableDropsTheNewVoiceAndStaleIdsStayStopped) {
  VoiceMixer m;
  auto pcm = dc(10, 1, 1);
  std::vector<VoiceMixer::VoiceId> ids;
  for (int i = 0; i < VoiceMixer::kMaxVoices; ++i) ids.push_back(m.start(pcm, 1.0f, true));
  // An id of 0 means that no voice was started; voices already running are not pushed out.
  EXPECT_EQ(m.start(pcm, 1.0f, true), 0u);
  m.stop(ids[3]);
  auto reused = m.start(pcm, 1.0f, true);
  // The slot is reused but the id differs, so an id must carry more than its slot.
  EXPECT_EQ(VoiceMixer::slotOf(reused), VoiceMixer::slotOf(ids[3]));
  EXPECT_FALSE(m.playing(ids[3]));  // the old handle does not reach the new voice
  m.stop(ids[3]);
  EXPECT_TRUE(m.playing(reused));
}

}  // namespace
}  // namespace cl
