#pragma once

#include <filesystem>
#include <optional>

namespace cl {

class Engine;
class TypeRegistry;

// How a run of the game is set up: the application fills it from the command line, and the
// tests that play the game take the headless form with a store in memory.
struct GameSetup {
  bool headless = true;            // no window, no audio device, injected input
  std::filesystem::path dataDir;   // settings, analytics queue, crash reports; empty: in memory
  std::filesystem::path cacheDir;  // what the game makes once and keeps (music); empty: nowhere
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;
  std::filesystem::path windowIcon;  // a PNG; none when empty
  // Addresses go to the desktop's opener (a player's run); otherwise they are only recorded.
  bool openAddresses = false;
};

// Shown when the store can be read but not written (a full disk, a read-only folder).
inline constexpr const char* kCannotSaveToast =
    "Progress cannot be saved right now: the device's storage is full or read-only. The game "
    "keeps trying while it runs.";

// Every folder's component types, each folder's registration once, lower layers (and so every
// base type) first.
void registerAllTypes(TypeRegistry& types);

// Everything a run of the game has: every subsystem (each takes its turn by its slot, so the
// order here does not matter) and every type. The application and the tests that run the game
// install through this one function.
void installGame(Engine& engine, const GameSetup& setup);

}  // namespace cl
