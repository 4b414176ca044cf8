#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/assert.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace cl {

using Json = nlohmann::json;
class Engine;
class SceneObject;
class Transform;

// The one argument an operation bound in data may take.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind kind);
// Converts a data or console value to what an operation takes; false when it cannot.
bool convertArg(const Arg& in, ArgKind want, Arg& out);
bool argFromJson(const Json& j, Arg& out);
Json argToJson(const Arg& a);

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Enum,
  ObjectRef, TransformRef, ComponentRef, Asset, List, Event, Struct
};
const char* fieldKindName(FieldKind kind);

// A reference to a transform: the object it belongs to, read as none once that is destroyed.
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(Transform* t);
  Transform* get() const;
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* object() const { return object_.get(); }
  friend bool operator==(const TransformRef& a, const TransformRef& b) { return a.get() == b.get(); }

 private:
  Ref<SceneObject> object_;
};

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
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Behaviour::*)()>) bits |= kHandlesUpdate;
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
    m.call = [fn](void* self, const Arg&) -> Json {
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
    m.call = [fn](void* self, const Arg&) -> Json {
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
    m.call = [fn](void* self, const Arg& arg) -> Json {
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
    if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
    else static_assert(sizeof(P) == 0, "operations take bool, int, float or string");
  }
  template <class R, class F>
  static Json callAndWrap(F&& f) {
    if constexpr (std::is_void_v<R>) {
      f();
      return nullptr;
    } else {
      return Json(f());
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
bool callOperation(Component& c, std::string_view name, const Arg& arg, Json* result,
                   std::string* error);

// ---- field codecs -------------------------------------------------------------------------

namespace detail {
bool readFloat(float& out, const Json& j, FieldReader& r);
bool readFloats(float* out, int n, const Json& j, FieldReader& r);
Json writeFloats(const float* v, int n);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static bool read(bool& out, const Json& j, FieldReader& r);
  static Json write(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static bool read(int& out, const Json& j, FieldReader& r);
  static Json write(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool read(float& out, const Json& j, FieldReader& r) { return detail::readFloat(out, j, r); }
  static Json write(const float& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool read(std::string& out, const Json& j, FieldReader& r);
  static Json write(const std::string& v) { return v; }
};
template <int N, FieldKind K, class V>
struct VectorCodec {
  static constexpr FieldKind kind = K;
  static bool read(V& out, const Json& j, FieldReader& r) { return detail::readFloats(&out[0], N, j, r); }
  static Json write(const V& v) { return detail::writeFloats(&v[0], N); }
};
template <>
struct FieldCodec<Vec2> : VectorCodec<2, FieldKind::Vec2, Vec2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<3, FieldKind::Vec3, Vec3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<4, FieldKind::Vec4, Vec4> {};
// Rotations are written as Euler degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <>
struct FieldCodec<Quat> {
  static constexpr FieldKind kind = FieldKind::Quat;
  static bool read(Quat& out, const Json& j, FieldReader& r);
  static Json write(const Quat& v);
};

// Enums read as integers, or as names when the enum offers `enumNames(E{})` returning a
// sequence of names in value order.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static bool read(E& out, const Json& j, FieldReader& r) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return true;
    }
    if constexpr (requires { enumNames(E{}); }) {
      if (j.is_string()) {
        int i = 0;
        for (std::string_view n : enumNames(E{})) {
          if (n == j.get_ref<const std::string&>()) {
            out = static_cast<E>(i);
            return true;
          }
          ++i;
        }
        r.fail("unknown value \"" + j.get<std::string>() + "\"");
        return false;
      }
    }
    r.fail("expected an enum value, got " + std::string(j.type_name()));
    return false;
  }
  static Json write(const E& v) {
    if constexpr (requires { enumNames(E{}); }) {
      int i = 0;
      for (std::string_view n : enumNames(E{}))
        if (i++ == static_cast<int>(v)) return std::string(n);
    }
    return static_cast<int>(v);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static bool read(Ref<SceneObject>& out, const Json& j, FieldReader& r);
  static Json write(const Ref<SceneObject>& v);
};
template <>
struct FieldCodec<TransformRef> {
  static constexpr FieldKind kind = FieldKind::TransformRef;
  static bool read(TransformRef& out, const Json& j, FieldReader& r);
  static Json write(const TransformRef& v);
};

namespace detail {
// Resolves a component reference of C++ type `want` (checked with `accepts`).
bool readComponentRef(const Json& j, FieldReader& r, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> assign, const char* wantName);
Json writeComponentRef(const Component* c);
}  // namespace detail

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static bool read(Ref<C>& out, const Json& j, FieldReader& r) {
    Ref<C>* slot = &out;
    return detail::readComponentRef(
        j, r, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; },
        [slot](Component* c) { slot->reset(c ? dynamic_cast<C*>(c) : nullptr); }, typeid(C).name());
  }
  static Json write(const Ref<C>& v) { return detail::writeComponentRef(v.get()); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static bool read(std::vector<E>& out, const Json& j, FieldReader& r) {
    if (!j.is_array()) {
      r.fail("expected a list, got " + std::string(j.type_name()));
      return false;
    }
    out.clear();
    out.resize(j.size());  // element addresses stay put for deferred references
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) ok = FieldCodec<E>::read(out[i], j[i], r) && ok;
    return ok;
  }
  static Json write(const std::vector<E>& v) {
    Json a = Json::array();
    for (const E& e : v) a.push_back(FieldCodec<E>::write(e));
    return a;
  }
};

// Plain records held by value in components (a list of vehicles, a table of daily prizes):
// any type with `static void reflect(TypeBuilder<T>&)` that is not a component.
template <class S>
const TypeInfo& structInfo() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = typeid(S).name();
    t.cppType = typeid(S);
    TypeBuilder<S> b(t);
    S::reflect(b);
    return t;
  }();
  return info;
}
bool readStruct(const TypeInfo& info, void* self, const Json& j, FieldReader& r);
Json writeStruct(const TypeInfo& info, const void* self);

template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && !std::is_base_of_v<Component, S> &&
                                      requires(TypeBuilder<S>& b) { S::reflect(b); }>> {
  static constexpr FieldKind kind = FieldKind::Struct;
  static bool read(S& out, const Json& j, FieldReader& r) { return readStruct(structInfo<S>(), &out, j, r); }
  static Json write(const S& v) { return writeStruct(structInfo<S>(), &v); }
};

}  // namespace cl
