#pragma once

// A mixer: groups in a tree under a master, each with a volume in decibels, and exposed
// parameters that drive a group's volume. Read from assets/audio/<name>.mixer.json:
//
//   {"groups": [{"name": "Master"},
//               {"name": "Music", "parent": "Master", "volume": 0},
//               {"name": "Sfx", "parent": "Master", "volume": -3}],
//    "parameters": [{"name": "MusicAudio", "group": "Music"},
//                   {"name": "SfxAudio", "group": "Sfx"}]}
//
// The first group is the master; a parent must be listed before its children. A source routed
// to a group is scaled by that group's gain times the gains of every group above it, with
// gain = 10^(dB/20); minus infinity decibels is silence.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/json_fwd.h"

namespace cl {

class AudioMixer : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioMixer";
  static constexpr float kSilentDb = -std::numeric_limits<float>::infinity();

  static std::shared_ptr<AudioMixer> parse(const Json& doc, const std::string& file,
                                           std::string& error);
  static float dbToGain(float db);

  // Exposed parameters, in decibels. False when there is no such parameter (or the level is NaN).
  bool setFloat(std::string_view name, float db);
  bool getFloat(std::string_view name, float& db) const;

  int findGroup(std::string_view name) const;  // -1 when absent
  float groupGain(int group) const;            // 1 for -1 (not routed through the mixer)
  float groupVolume(int group) const;          // decibels
  void setGroupVolume(int group, float db);
  std::vector<std::string> groupNames() const;
  std::vector<std::string> parameterNames() const;
  const std::vector<std::string>& problems() const { return problems_; }
  const std::string& file() const { return file_; }

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float volumeDb = 0.0f;
  };
  struct Parameter {
    std::string name;
    int group = 0;
  };
  std::string file_;
  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
  std::vector<std::string> problems_;
};

}  // namespace cl
