#pragma once

namespace cl {

class Console;

// Console commands of the engine's subsystems: click, text, key, touch, sounds, teleport, utc.
// Each answers an error when its subsystem is not installed.
void addPlatformCommands(Console& console);

}  // namespace cl
