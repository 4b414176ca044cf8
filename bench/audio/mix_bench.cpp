#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/voice_mixer.h"

namespace cl {
namespace {

std::shared_ptr<const AudioPcm> sound(int seed) {
  auto pcm = std::make_shared<AudioPcm>();
  pcm->samples.resize(2 * 44100 * 2);  // 2 s
  std::uint32_t r = 1u + static_cast<std::uint32_t>(seed);
  for (auto& s : pcm->samples) {
    r = r * 1664525u + 1013904223u;
    s = static_cast<std::int16_t>(r >> 20);
  }
  return pcm;
}

// One second of output, mixed the way the device callback asks for it (1024-frame buffers).
// The "cpu_per_audio_s" counter is the share of one core that mixing takes.
void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  VoiceMixer mixer;
  std::vector<VoiceMixer::VoiceId> ids;
  for (int i = 0; i < voices; ++i) ids.push_back(mixer.start(sound(i), 0.5f, true));
  std::vector<std::int16_t> out(2 * 1024);
  int round = 0;
  for (auto _ : state) {
    for (int done = 0; done < AudioPcm::kSampleRate; done += 1024) {
      mixer.mixS16(out.data(), 1024);
      benchmark::DoNotOptimize(out.data());
    }
    // Volumes move every frame in the game; keep the gain glide on the measured path.
    for (auto id : ids) mixer.set(id, (++round % 2) ? 0.4f : 0.6f, true);
  }
  state.counters["cpu_per_audio_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["voices"] = voices;
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cl
