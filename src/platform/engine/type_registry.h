#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/assert.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/json_fwd.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"

// The type registry and what a type declares in it. JSON appears here only by name: the codecs
// that read and write field values (field_codecs.h) are for the sources that define `reflect`
// and those that handle scene data, so component headers stay free of the JSON library.
namespace cl {

class Engine;
class SceneObject;
class Transform;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Enum,
  ObjectRef,
  TransformRef,
  ComponentRef,
  Asset,
  List,
  Event,
  Struct
};
const char* fieldKindName(FieldKind kind);

// Where the values being read come from and where their references resolve. References read
// during a scene build are deferred until every object of the build exists.
struct FieldReader {
  Engine* engine = nullptr;
  SceneObject* self = nullptr;        // the object whose component is being set
  SceneObject* prefabRoot = nullptr;  // "@/" inside a prefab file; none in a scene file
  struct Deferred {
    std::string where;
    std::function<std::string()> resolve;  // returns an error text, empty on success
  };
  std::vector<Deferred>* deferred = nullptr;
  std::string where;  // "Component.field" for messages
  std::vector<std::string> errors;

  void fail(std::string message) { errors.push_back(where + ": " + std::move(message)); }
  // Runs now, or after the build when references are deferred.
  void later(std::function<std::string()> resolve);
};

// Looks up "@/A/B", "@./A" or "@/A/B:Type" as seen from the reader; empty error text on success.
std::string resolveObjectPath(const FieldReader& reader, std::string_view path, SceneObject*& out,
                              std::string* componentType);
Component* findComponentByTypeName(SceneObject& object, std::string_view typeName);
std::string referencePath(const SceneObject* object, const Component* component);

template <class T, class = void>
struct FieldCodec;  // one specialisation per field type the scenes can hold

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<bool(void* self, const Json& value, FieldReader& reader)> read;
  std::function<Json(const void* self)> write;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Calls on an object of the owning type; returns the operation's result or null.
  std::function<Json(void* self, const Arg& arg)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  std::function<std::shared_ptr<Component>()> factory;  // none for plain structs
  void* (*fromComponent)(Component*) = nullptr;
  std::uint32_t handlers = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // Searches this type, then its bases; `owner` receives the type that declares it.
  const FieldInfo* findField(std::string_view name, const TypeInfo** owner = nullptr) const;
  const MethodInfo* findMethod(std::string_view name, const TypeInfo** owner = nullptr) const;
  bool isA(const TypeInfo& other) const;
  std::vector<const FieldInfo*> allFields() const;
};

// Overridden handlers of T, read from where T's handlers are declared.
template <class T>
constexpr std::uint32_t handlerBitsOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    std::uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Behaviour::*)()>)
      bits |= kHandlesUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Behaviour::*)()>)
      bits |= kHandlesLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>)
      bits |= kHandlesPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Behaviour::*)()>) bits |= kHandlesGui;
    return bits;
  }
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    using Codec = FieldCodec<M>;
    info_.fields.push_back(FieldInfo{
        std::move(name), Codec::kind,
        [member](void* self, const Json& j, FieldReader& r) {
          return Codec::read(static_cast<T*>(self)->*member, j, r);
        },
        [member](const void* self) { return Codec::write(static_cast<const T*>(self)->*member); }});
    return *this;
  }

  template <class R>
  TypeBuilder& method(std::string name, R (T::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](void* self, const Arg&) {
      T* obj = static_cast<T*>(self);
      return callAndWrap<R>([&] { return (obj->*fn)(); });
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class R>
  TypeBuilder& method(std::string name, R (T::*fn)() const) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](void* self, const Arg&) {
      const T* obj = static_cast<const T*>(self);
      return callAndWrap<R>([&] { return (obj->*fn)(); });
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class R, class A>
  TypeBuilder& method(std::string name, R (T::*fn)(A)) {
    using P = std::decay_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arg = argKindOf<P>();
    m.call = [fn](void* self, const Arg& arg) {
      T* obj = static_cast<T*>(self);
      const P* value = std::get_if<P>(&arg);
      P fallback{};
      return callAndWrap<R>([&] { return (obj->*fn)(value ? *value : fallback); });
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class P>
  static constexpr ArgKind argKindOf() {
    if constexpr (std::is_same_v<P, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>)
      return ArgKind::String;
    else
      static_assert(sizeof(P) == 0, "operations take bool, int, float or string");
  }
  // J stays a template parameter so that the JSON type is only needed complete where a type's
  // operations are declared (its reflect definition), not where this header is read.
  template <class R, class F, class J = Json>
  static J callAndWrap(F&& f) {
    if constexpr (std::is_void_v<R>) {
      f();
      return J(nullptr);
    } else {
      return J(f());
    }
  }
  TypeInfo& info_;
};

// Every component type the scenes, bindings and the console can name. Each folder registers
// its types explicitly (registerPlayTypes(registry) and the like).
class TypeRegistry {
 public:
  TypeRegistry();

  // Registers T under `name`; T::reflect(TypeBuilder<T>&) adds its fields and operations when
  // T declares it. Each type registers once, in its own folder's registration, after its base:
  // a second registration of a name or a type, or a missing base, is a programmer's mistake.
  template <class T, class Base = void>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(T);
    if constexpr (!std::is_void_v<Base>) {
      info->base = find<Base>();
      CL_ASSERT(info->base, "the base of \"" + info->name + "\" is not registered yet");
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->factory = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
      info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    }
    info->handlers = handlerBitsOf<T>();
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    return insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  // Registered info of T; unregistered component types get a bare entry named after the C++ type.
  template <class T>
  const TypeInfo& require() {
    if (const TypeInfo* t = find<T>()) return *t;
    return add<T>(demangledName(typeid(T).name()));
  }
  std::vector<const TypeInfo*> all() const;
  static std::string demangledName(const char* name);  // without namespaces

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Field and operation access on a live component, through its registered type.
const FieldInfo* findField(const Component& c, std::string_view name, void** self);
bool readField(Component& c, std::string_view name, const Json& value, FieldReader& reader);
bool writeField(const Component& c, std::string_view name, Json& out);
// Calls a registered operation; `error` is set when the name or the argument does not fit.
// Every behaviour also answers kSetEnabled (bool) unless its type has an operation of that name.
inline constexpr const char* kSetEnabled = "SetEnabled";
bool acceptsSetEnabled(const Component& c);
bool callOperation(Component& c, std::string_view name, const Arg& arg, Json* result,
                   std::string* error);

}  // namespace cl
