/*
 * Holds a tree of volume groups read from JSON and works out the gain a sound in a group is played
 * with. parse fills a flat list in which parents precede their children, and index 0 is the
 * master. Parameters are names that point at a group's volume, so setFloat and setGroupVolume
 * change the same value, and groupGain reads it afresh on each call.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>

#include "platform/engine/json.h"
#include "platform/engine/json_text.h"

namespace cl {
namespace {
std::string textOf(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

float AudioMixer::dbToGain(float db) {
  // The silent level gives exactly 0, which the power formula would only approach. Otherwise 0 dB
  // gives 1 and -20 dB gives 0.1.
  if (std::isnan(db) || db == kSilentDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::parse(const Json& doc, const std::string& file,
                                              std::string& error) {
  const Json* groups = doc.is_object() && doc.contains("groups") ? &doc["groups"] : nullptr;
  if (!groups || !groups->is_array() || groups->empty()) {
    error = file + ": a mixer needs a \"groups\" list, master first";
    return nullptr;
  }
  auto m = std::make_shared<AudioMixer>();
  m->file_ = file;
  for (const Json& g : *groups) {
    Group group;
    group.name = g.is_object() ? textOf(g, "name") : std::string();
    // Groups are looked up by name, so a duplicate would be unreachable. A skipped entry takes no
    // index; if the first is skipped, the next usable one becomes the master.
    if (group.name.empty() || m->findGroup(group.name) >= 0) {
      m->problems_.push_back("group " + describeJson(g) + " has no name or a name already used");
      continue;
    }
    if (auto v = g.find("volume"); v != g.end()) {
      if (v->is_number())
        group.volumeDb = v->get<float>();
      else
        m->problems_.push_back("group \"" + group.name + "\" has a bad volume");
    }
    if (!m->groups_.empty()) {
      std::string parent = textOf(g, "parent");
      // The group itself is not in the list yet, so it can only find earlier ones. That rules out
      // cycles and keeps each parent's index below its child's.
      group.parent = parent.empty() ? 0 : m->findGroup(parent);
      if (group.parent < 0) {
        m->problems_.push_back("group \"" + group.name + "\" names unknown parent \"" + parent +
                               "\"; it goes under the master");
        group.parent = 0;
      }
    }
    m->groups_.push_back(std::move(group));
  }
  if (m->groups_.empty()) {
    error = file + ": no usable group";
    return nullptr;
  }
  if (auto params = doc.find("parameters"); params != doc.end() && params->is_array()) {
    for (const Json& p : *params) {
      Parameter param;
      param.name = p.is_object() ? textOf(p, "name") : std::string();
      std::string group = p.is_object() ? textOf(p, "group") : std::string();
      param.group = m->findGroup(group);
      if (param.name.empty() || param.group < 0) {
        m->problems_.push_back("parameter " + describeJson(p) + " needs a name and a known group");
        continue;
      }
      m->parameters_.push_back(std::move(param));
    }
  }
  return m;
}

// If two parameters share a name, the first one is used. The level is stored without clamping.
bool AudioMixer::setFloat(std::string_view name, float db) {
  if (std::isnan(db)) return false;
  for (const Parameter& p : parameters_)
    if (p.name == name) {
      groups_[p.group].volumeDb = db;
      return true;
    }
  return false;
}

// Leaves db untouched when the name is unknown.
bool AudioMixer::getFloat(std::string_view name, float& db) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) {
      db = groups_[p.group].volumeDb;
      return true;
    }
  return false;
}

int AudioMixer::findGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

float AudioMixer::groupGain(int group) const {
  // An unknown group leaves the sound at full level instead of muting it.
  if (group < 0 || group >= static_cast<int>(groups_.size())) return 1.0f;
  float gain = 1.0f;
  // Parents come before children, so the walk always ends at the master.
  for (int g = group; g >= 0; g = groups_[g].parent) gain *= dbToGain(groups_[g].volumeDb);
  return gain;
}

float AudioMixer::groupVolume(int group) const {
  return group >= 0 && group < static_cast<int>(groups_.size()) ? groups_[group].volumeDb : 0.0f;
}

// An unknown group or a NaN is ignored without a report.
void AudioMixer::setGroupVolume(int group, float db) {
  if (group >= 0 && group < static_cast<int>(groups_.size()) && !std::isnan(db))
    groups_[group].volumeDb = db;
}

// Names come in index order, so a position here is the index that groupGain takes.
std::vector<std::string> AudioMixer::groupNames() const {
  std::vector<std::string> out;
  for (const Group& g : groups_) out.push_back(g.name);
  return out;
}

std::vector<std::string> AudioMixer::parameterNames() const {
  std::vector<std::string> out;
  for (const Parameter& p : parameters_) out.push_back(p.name);
  return out;
}

}  // namespace cl
