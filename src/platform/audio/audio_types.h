#pragma once

namespace cl {

class Engine;
class TypeRegistry;

enum class AudioBackendKind { Sdl, Null };

// Registers AudioSource with the type registry.
void registerAudioTypes(TypeRegistry& registry);
// Adds the audio subsystem with the given output (the SDL device falls back to none when it
// cannot open), the clip and mixer loaders, the generated cue clips, and the "MainMixer" mixer
// when assets/audio/MainMixer.mixer.json exists.
void installAudio(Engine& engine, AudioBackendKind backend);

}  // namespace cl
