#pragma once

#include <string>
#include <vector>

namespace cl {

class Assets;

// Names of the sounds made in code: click, typing, door_open, door_close, customer_hit,
// water_splash, repair_loop, refill_loop, checkpoint, coins, win, applause, music_1, music_2,
// menu_music.
const std::vector<std::string>& generatedCueNames();
// Registers each of them as an AudioClip asset; the samples are made when first played. With a
// cache folder (Assets::cacheDir) the music tracks are made once, on a worker as the game
// starts, and kept there; later runs read them back when first played.
void registerGeneratedCues(Assets& assets);

}  // namespace cl
