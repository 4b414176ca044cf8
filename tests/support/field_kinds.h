#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/reflection.h"

namespace cl::test {

// Components with a field of every kind scene data can hold and operations of every argument
// kind: the scene loading tests and the fuzz targets read data into them.
enum class Mode { Summer, Winter, Free };
inline std::array<std::string_view, 3> enumNames(Mode) {
  return {"Summer", "Winter", "Free"};
}

struct Prize {
  int coins = 0;
  std::string text;
  static void reflect(TypeBuilder<Prize>& t) {
    t.field("coins", &Prize::coins).field("text", &Prize::text);
  }
};

class Target : public Behaviour {
 public:
  std::string last;
  std::int64_t calls = 0;  // wide: the console fuzz target sums any ints a script passes
  float scale = 1.0f;
  bool on = false;
  void Hit() { ++calls; }
  void Say(std::string s) { last = s; }
  void Count(int n) { calls += n; }
  void Scale(float f) { scale *= f; }
  void Switch(bool b) { on = b; }
  static void reflect(TypeBuilder<Target>& t) {
    t.method("Hit", &Target::Hit)
        .method("Say", &Target::Say)
        .method("Count", &Target::Count)
        .method("Scale", &Target::Scale)
        .method("Switch", &Target::Switch);
  }
};

class Everything : public Behaviour {
 public:
  bool flag = false;
  int number = 0;
  float ratio = 0;
  std::string label;
  Vec2 size{0};
  Vec3 offset{0};
  Vec4 colour{0};
  Quat turn = identityQuat();
  Mode mode = Mode::Summer;
  Ref<SceneObject> panel;
  TransformRef pose;
  Ref<Target> target;
  std::vector<Ref<SceneObject>> list;
  std::vector<Prize> prizes;
  Event<> clicked;
  static void reflect(TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag)
        .field("number", &Everything::number)
        .field("ratio", &Everything::ratio)
        .field("label", &Everything::label)
        .field("size", &Everything::size)
        .field("offset", &Everything::offset)
        .field("colour", &Everything::colour)
        .field("turn", &Everything::turn)
        .field("mode", &Everything::mode)
        .field("panel", &Everything::panel)
        .field("pose", &Everything::pose)
        .field("target", &Everything::target)
        .field("list", &Everything::list)
        .field("prizes", &Everything::prizes)
        .field("clicked", &Everything::clicked);
  }
};

// Registers both under their own names.
inline void registerFieldKinds(TypeRegistry& types) {
  types.add<Target>("Target");
  types.add<Everything>("Everything");
}

}  // namespace cl::test
