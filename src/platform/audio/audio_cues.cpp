/*
 * Synthesises the game's sound effects and music in code. Each maker function layers tones and
 * noise bursts into a CueSynth, calls normalise once the layers are in, and hands the samples over
 * with take. The three music tracks share song, which turns a chord list and a melody into a loop.
 * The kCues table ties a name and a length to each maker, and registration walks that table,
 * giving each clip the function to call rather than finished samples.
 */
#include "platform/audio/audio_cues.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/audio/cue_synth.h"

namespace cl {
namespace {

using W = CueSynth::Wave;
using E = CueSynth::Envelope;

std::vector<float> click() {
  CueSynth s(0.06f, false, 11);
  s.tone(0, 0.002f, 1800, 0.6f, W::Sine, {0.001f, 0.03f, 0, 0.01f});
  s.noise(0, 0.004f, 0.25f, {0.0005f, 0.004f, 0, 0.002f}, 0.7f);
  s.normalise(0.7f);
  return s.take();
}

std::vector<float> typing() {
  CueSynth s(0.05f, false, 12);
  s.noise(0, 0.006f, 0.5f, {0.0005f, 0.012f, 0, 0.005f}, 0.35f);
  s.tone(0, 0.002f, 2600, 0.2f, W::Sine, {0.0005f, 0.01f, 0, 0.005f});
  s.normalise(0.5f);
  return s.take();
}

std::vector<float> doorOpen() {
  CueSynth s(0.8f, false, 13);
  s.noise(0, 0.35f, 0.5f, {0.01f, 0.2f, 0.4f, 0.3f}, 0.6f);                  // air release
  s.tone(0.3f, 0.05f, 110, 0.5f, W::Sine, {0.002f, 0.1f, 0, 0.08f}, 0, 60);  // door stops
  s.normalise(0.8f);
  return s.take();
}

std::vector<float> doorClose() {
  CueSynth s(0.7f, false, 14);
  s.noise(0, 0.25f, 0.4f, {0.01f, 0.15f, 0.3f, 0.15f}, 0.6f);
  s.tone(0.35f, 0.06f, 90, 0.7f, W::Sine, {0.001f, 0.12f, 0, 0.1f}, 0, 45);  // the slam
  s.noise(0.35f, 0.02f, 0.3f, {0.001f, 0.04f, 0, 0.03f}, 0.3f);
  s.normalise(0.85f);
  return s.take();
}

std::vector<float> customerHit() {
  CueSynth s(0.4f, false, 15);
  s.tone(0, 0.22f, 320, 0.5f, W::Triangle, {0.01f, 0.1f, 0.5f, 0.1f}, 0, 130);  // "oof"
  s.noise(0, 0.03f, 0.4f, {0.001f, 0.05f, 0, 0.03f}, 0.2f);                     // bump
  s.normalise(0.8f);
  return s.take();
}

std::vector<float> waterSplash() {
  CueSynth s(1.2f, false, 16);
  s.noise(0, 0.15f, 0.7f, {0.005f, 0.4f, 0.2f, 0.6f}, 0.5f);
  s.noise(0, 0.05f, 0.4f, {0.002f, 0.1f, 0, 0.1f}, 0.1f);
  // The step of 7 shares no factor with 10, so (i * 7) % 10 visits 0 to 9 once each in scattered
  // order: 0, 7, 4, 1 and so on, which gives 500, 1179, 888 and 597 Hz rather than a rising scale.
  for (int i = 0; i < 10; ++i)  // bubbles
    s.tone(0.2f + 0.07f * i, 0.03f, 500.0f + 97.0f * ((i * 7) % 10), 0.08f, W::Sine,
           {0.002f, 0.03f, 0, 0.02f}, (i % 3 - 1) * 0.4f, 900.0f + 60.0f * i);
  s.normalise(0.85f);
  return s.take();
}

std::vector<float> repairLoop() {
  CueSynth s(1.0f, true, 17);
  // A loop's end runs straight into its start, so the tone has to complete whole cycles, here 110
  // in 1 s; a leftover fraction would click at the seam.
  s.tone(0, 1.0f, 110, 0.12f, W::Saw, {0.0f, 0.0f, 1.0f, 0.0f});  // motor hum, whole cycles
  for (int i = 0; i < 8; ++i) {                                   // ratchet
    // Strokes 0.125 s apart put the last one at 0.875 s, so the gap across the loop point equals
    // the others and the rhythm stays even.
    s.noise(i * 0.125f, 0.01f, 0.45f, {0.0005f, 0.03f, 0, 0.02f}, 0.8f, i % 2 ? 0.3f : -0.3f);
    s.tone(i * 0.125f, 0.005f, 1400, 0.15f, W::Square, {0.0005f, 0.015f, 0, 0.01f});
  }
  s.normalise(0.6f);
  return s.take();
}

std::vector<float> refillLoop() {
  CueSynth s(1.0f, true, 18);
  // 60 and 120 Hz both fit the 1 s loop in whole cycles; a new pitch has to do the same.
  s.tone(0, 1.0f, 60, 0.3f, W::Triangle, {0.0f, 0.0f, 1.0f, 0.0f});  // pump
  s.tone(0, 1.0f, 120, 0.1f, W::Sine, {0.0f, 0.0f, 1.0f, 0.0f}, 0, 0, 4.0f);
  s.noise(0, 1.0f, 0.2f, {0.0f, 0.0f, 1.0f, 0.0f}, 0.15f);  // fuel flow
  for (int i = 0; i < 4; ++i) s.noise(i * 0.25f, 0.02f, 0.15f, {0.002f, 0.05f, 0, 0.04f}, 0.3f);
  s.normalise(0.6f);
  return s.take();
}

std::vector<float> checkpoint() {
  CueSynth s(0.7f, false, 19);
  E bell{0.002f, 0.35f, 0, 0.2f};
  s.tone(0, 0.12f, CueSynth::midi(88), 0.5f, W::Sine, bell);    // E6
  s.tone(0.1f, 0.3f, CueSynth::midi(95), 0.5f, W::Sine, bell);  // B6
  // 107 lies twelve semitones above 95, so this quiet layer adds an octave to the second note.
  s.tone(0.1f, 0.3f, CueSynth::midi(107), 0.08f, W::Sine, bell);
  s.normalise(0.75f);
  return s.take();
}

std::vector<float> coins() {
  CueSynth s(0.6f, false, 20);
  const int notes[] = {83, 88, 92, 95};  // B5 E6 G#6 B6
  for (int i = 0; i < 4; ++i)
    s.tone(i * 0.07f, 0.05f, CueSynth::midi(notes[i]), 0.25f, W::Square,
           {0.001f, 0.08f, 0.2f, 0.15f}, (i % 2 ? 0.3f : -0.3f));
  s.normalise(0.7f);
  return s.take();
}

std::vector<float> win() {
  CueSynth s(2.0f, false, 21);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // Only the first three notes are stepped through; the fourth, 84, sounds in the chord at 0.45 s,
  // the next step after 0, 0.15 and 0.3.
  for (int i = 0; i < 3; ++i) {
    s.tone(i * 0.15f, 0.12f, CueSynth::midi(notes[i]), 0.3f, W::Square,
           {0.005f, 0.05f, 0.6f, 0.05f});
    s.tone(i * 0.15f, 0.12f, CueSynth::midi(notes[i] - 12), 0.2f, W::Triangle,
           {0.005f, 0.05f, 0.6f, 0.05f});
  }
  for (int n : {72, 76, 79, 84})
    s.tone(0.45f, 0.9f, CueSynth::midi(n), 0.18f, W::Triangle, {0.01f, 0.3f, 0.6f, 0.5f}, 0, 0,
           5.0f);
  s.tone(0.45f, 0.9f, CueSynth::midi(84), 0.2f, W::Square, {0.01f, 0.3f, 0.5f, 0.5f}, 0, 0, 5.5f);
  s.normalise(0.8f);
  return s.take();
}

std::vector<float> applause() {
  CueSynth s(3.0f, false, 22);
  // Many hands: short bright bursts, densest in the middle, fading out.
  std::uint32_t r = 12345;
  auto next = [&r] {
    // The unsigned product wraps modulo 2^32, which the generator relies on. Dropping the low 8
    // bits leaves 24, which a float holds exactly, so the result runs from 0 up to but not
    // including 1.
    r = r * 1664525u + 1013904223u;
    return static_cast<float>(r >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 600; ++i) {
    float t = 2.8f * next();
    // The starts are spread evenly, so this factor shapes the swell: it rises over 0.3 s, holds at
    // 1 until 1.8 s and falls to 0 at 2.8 s. A clap at 2.3 s gets 0.5.
    float crowd = t < 0.3f ? t / 0.3f : (t > 1.8f ? std::max(0.0f, (2.8f - t) / 1.0f) : 1.0f);
    s.noise(t, 0.004f, 0.35f * crowd * (0.5f + next()), {0.0005f, 0.012f, 0, 0.01f},
            0.5f + 0.4f * next(), 2.0f * next() - 1.0f);
  }
  s.normalise(0.7f);
  return s.take();
}

struct Chord {
  // A MIDI note number; song places the chord's other notes as semitone offsets from it.
  int root;
  bool minor;
};

// A loop of bars: bass in eighths, a soft pad, an arpeggio, a lead and drums.
std::vector<float> song(float bpm, const std::vector<Chord>& bars, const std::vector<int>& lead,
                        bool snare, std::uint32_t seed) {
  // At 120 bpm a beat is 0.5 s and a bar 2 s, so eight bars last 16 s. A change of tempo or bar
  // count must be carried into the track's seconds in kCues.
  const float beat = 60.0f / bpm, bar = 4 * beat;
  CueSynth s(bar * static_cast<float>(bars.size()), true, seed);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const float t0 = bar * static_cast<float>(b);
    const Chord c = bars[b];
    // Semitones from the root to the chord's third. With a major chord on 48 the pad below plays
    // 60, 64 and 67.
    const int third = c.minor ? 3 : 4;
    // Odd eighths jump up an octave, and each note fills 80% of its slot so that neighbours stay
    // apart.
    for (int e = 0; e < 8; ++e)
      s.tone(t0 + e * beat / 2, beat / 2 * 0.8f, CueSynth::midi(c.root + (e % 2 ? 12 : 0)), 0.22f,
             W::Triangle, {0.005f, 0.1f, 0.6f, 0.05f});
    for (int off : {12, 12 + third, 19})
      s.tone(t0, bar * 0.9f, CueSynth::midi(c.root + off), 0.05f, W::Triangle,
             {0.3f, 0.3f, 0.7f, 0.3f});
    const int arp[] = {24, 24 + third, 31, 36};
    // Four notes over sixteenths run through the pattern once per beat.
    for (int i = 0; i < 16; ++i)
      s.tone(t0 + i * beat / 4, beat / 8, CueSynth::midi(c.root + arp[i % 4]), 0.035f, W::Square,
             {0.002f, 0.06f, 0.1f, 0.04f}, i % 2 ? 0.4f : -0.4f);
    for (int q = 0; q < 4; ++q) {
      // One melody note per beat, counted across the bars; a list that is too short starts over.
      // It must not be empty, as the remainder by zero is undefined.
      const int note = lead[(b * 4 + q) % lead.size()];
      // 0 marks a rest.
      if (note > 0)
        s.tone(t0 + q * beat, beat * 0.85f, CueSynth::midi(note), 0.13f, W::Sine,
               {0.01f, 0.15f, 0.6f, 0.1f}, 0.1f, 0, 5.0f);
      s.tone(t0 + q * beat, 0.08f, 130, 0.45f, W::Sine, {0.001f, 0.12f, 0, 0.05f}, 0, 45);  // kick
      // q counts from 0, so the snare falls on the second and fourth beats.
      if (snare && q % 2 == 1) s.noise(t0 + q * beat, 0.05f, 0.18f, {0.001f, 0.1f, 0, 0.05f}, 0.5f);
      s.noise(t0 + q * beat + beat / 2, 0.01f, 0.06f, {0.0005f, 0.03f, 0, 0.02f}, 1.0f,
              0.3f);  // hat
    }
  }
  s.normalise(0.7f);
  return s.take();
}

// The second pass closes on F and G, so the loop runs from G back into C.
std::vector<float> music1() {
  // C G Am F, twice, at 120 bpm: 16 s.
  std::vector<Chord> bars = {{48, false}, {43, false}, {45, true},  {41, false},
                             {48, false}, {43, false}, {41, false}, {43, false}};
  std::vector<int> lead = {76, 79, 81, 79, 74, 71, 74, 79, 72, 76, 81, 84, 77, 76, 74, 72,
                           76, 79, 81, 79, 74, 71, 74, 79, 77, 81, 77, 74, 74, 76, 79, 0};
  return song(120, bars, lead, true, 31);
}

std::vector<float> music2() {
  // Am F C G Dm E at 96 bpm: 15 s, gentler.
  std::vector<Chord> bars = {{45, true},  {41, false}, {48, false},
                             {43, false}, {50, true},  {40, false}};
  // Four entries for each of the six bars. The 80 and 68 in the last bar are the G# of its E major
  // chord.
  std::vector<int> lead = {69, 72, 76, 0,  69, 72, 77, 76, 72, 76, 79, 0,
                           71, 74, 79, 74, 74, 77, 81, 77, 80, 76, 71, 68};
  return song(96, bars, lead, false, 32);
}

std::vector<float> menuMusic() {
  // F C Dm Bb, F C Bb C at 112 bpm: about 17 s, bright and unhurried for the garage.
  std::vector<Chord> bars = {{41, false}, {48, false}, {50, true},  {46, false},
                             {41, false}, {48, false}, {46, false}, {48, false}};
  std::vector<int> lead = {77, 0,  81, 79, 76, 0,  79, 84, 74, 77, 81, 0,  74, 77, 82, 81,
                           77, 81, 84, 0,  79, 76, 72, 76, 70, 74, 77, 82, 79, 0,  76, 0};
  return song(112, bars, lead, false, 33);
}

struct Cue {
  const char* name;
  // Has to equal the length the maker gives its CueSynth, because the clip is registered with this
  // figure before its samples are made.
  float seconds;
  std::vector<float> (*make)();
  bool kept = false;  // long enough to be worth keeping in the cache folder
};

// Part of a kept clip's file name: change it whenever a kept sound's making changes, so that
// no run plays the samples an older program made.
constexpr const char* kKeptVersion = "1";

const Cue kCues[] = {
    {"click", 0.06f, click},
    {"typing", 0.05f, typing},
    {"door_open", 0.8f, doorOpen},
    {"door_close", 0.7f, doorClose},
    {"customer_hit", 0.4f, customerHit},
    {"water_splash", 1.2f, waterSplash},
    {"repair_loop", 1.0f, repairLoop},
    {"refill_loop", 1.0f, refillLoop},
    {"checkpoint", 0.7f, checkpoint},
    {"coins", 0.6f, coins},
    {"win", 2.0f, win},
    {"applause", 3.0f, applause},
    {"music_1", 16.0f, music1, true},
    {"music_2", 15.0f, music2, true},
    {"menu_music", 17.1428571f, menuMusic, true},
};

}  // namespace

const std::vector<std::string>& generatedCueNames() {
  // A local static is built once, on the first call, so the returned reference stays valid for
  // later callers.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Cue& c : kCues) n.emplace_back(c.name);
    return n;
  }();
  return names;
}

void registerGeneratedCues(Assets& assets) {
  for (const Cue& c : kCues) {
    // Stays empty for a short effect or without a cache folder, which also skips the background
    // worker below. Otherwise it ends in, for example, audio/music_1-1.pcm.
    std::filesystem::path keptIn;
    if (c.kept && !assets.cacheDir().empty())
      keptIn = assets.cacheDir() / "audio" / (std::string(c.name) + "-" + kKeptVersion + ".pcm");
    auto clip = AudioClip::generated(c.name, c.seconds, c.make, keptIn);
    // Made the first time, the music takes a while: a worker makes it while the game starts.
    // Once kept, it is read when first played (a few milliseconds), so unplayed tracks cost no
    // memory.
    std::error_code ec;
    // With an error_code a failed lookup gives false instead of throwing, so it counts as a
    // missing file and the track is made again.
    if (!keptIn.empty() && !std::filesystem::exists(keptIn, ec)) clip->prepareInBackground();
    // The clip is moved away here, so calls on it have to come earlier.
    assets.add(AudioClip::kAssetKind, c.name, std::move(clip));
  }
}

}  // namespace cl
