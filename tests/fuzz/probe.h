/*
 * Describes an enum, a record and a component to the engine's reflection, so that data can reach
 * their members by name. Each reflect() pairs a text name with a member pointer, and a member left
 * out there is not offered under a name. Probe holds the other two types as fields, the record
 * inside a vector, so one component leads to nested values as well as plain ones. Its methods
 * leave their effect in its own fields or fire its event.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/reflection.h"

namespace cl::fuzz {

enum class ProbeMode { Summer, Winter, Free };
// The names follow the order of the enumerators: Winter has value 1 and stands at index 1. A new
// mode needs its name at the same position and a larger array size.
inline std::array<std::string_view, 3> enumNames(ProbeMode) {
  return {"Summer", "Winter", "Free"};
}

struct ProbeRecord {
  int coins = 0;
  std::string text;
  std::vector<float> weights;
  static void reflect(TypeBuilder<ProbeRecord>& t) {
    t.field("coins", &ProbeRecord::coins)
        .field("text", &ProbeRecord::text)
        .field("weights", &ProbeRecord::weights);
  }
};

// A component with a field of every kind the scenes can hold and operations of every argument
// kind, so that fuzzed scenes and console lines reach each codec and binding.
class Probe : public Behaviour {
 public:
  bool flag = false;
  int number = 0;
  float ratio = 0;
  std::string label;
  Vec2 size{0};
  Vec3 offset{0};
  Vec4 colour{0};
  Quat turn = identityQuat();
  ProbeMode mode = ProbeMode::Summer;
  Ref<SceneObject> panel;
  TransformRef pose;
  Ref<Probe> other;
  std::vector<Ref<SceneObject>> list;
  std::vector<ProbeRecord> records;
  Event<> clicked;
  // Counts calls of Hit and sums the arguments of Count. It is not among the reflected fields
  // below.
  int calls = 0;

  void Hit() { ++calls; }
  void Count(int n) { calls += n; }
  // While ratio has its default 0, a finite factor leaves it at 0, so the effect shows only once
  // ratio has been set to something else.
  void Scale(float f) { ratio *= f; }
  void Say(std::string s) { label = std::move(s); }
  void Toggle(bool b) { flag = b; }
  void Fire() { clicked.invoke(); }

  static void reflect(TypeBuilder<Probe>& t) {
    t.field("flag", &Probe::flag)
        .field("number", &Probe::number)
        .field("ratio", &Probe::ratio)
        .field("label", &Probe::label)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("colour", &Probe::colour)
        .field("turn", &Probe::turn)
        .field("mode", &Probe::mode)
        .field("panel", &Probe::panel)
        .field("pose", &Probe::pose)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .field("records", &Probe::records)
        .field("clicked", &Probe::clicked);
    t.method("Hit", &Probe::Hit)
        .method("Count", &Probe::Count)
        .method("Scale", &Probe::Scale)
        .method("Say", &Probe::Say)
        .method("Toggle", &Probe::Toggle)
        .method("Fire", &Probe::Fire);
  }
};

}  // namespace cl::fuzz
