#pragma once

namespace cl {

class Console;

// The console's own commands: frames, advance, scene, wait-scene, tree, find, get, set, call,
// settings, events, log, time, help and quit.
void addCoreCommands(Console& console);

}  // namespace cl
