/*
 * Maps each C++ field type to JSON at compile time: the compiler picks a FieldCodec
 * specialization, whose kind, read and write serve that type. Lists call the codec of their
 * element type, and records go through the TypeInfo built by structInfo, so nested data is handled
 * by recursion. Problems go to the FieldReader, and read returns false. References may be filled
 * in after read has returned, so a field must keep its address until the deferred steps have run.
 */
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/event.h"
#include "platform/engine/json.h"
#include "platform/engine/json_text.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

// How each kind of field reads from and writes to scene data (JSON), one FieldCodec per type.
namespace cl {

// False when the value cannot be an argument; readEvent accepts a bool, number or text.
bool argFromJson(const Json& j, Arg& out);
Json argToJson(const Arg& a);

namespace detail {
bool readFloat(float& out, const Json& j, FieldReader& r);
// The caller must supply room for n adjacent floats at out.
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
  static bool read(float& out, const Json& j, FieldReader& r) {
    return detail::readFloat(out, j, r);
  }
  // The JSON library holds floating-point numbers as double, so 0.1f is stored as
  // 0.10000000149011612.
  static Json write(const float& v) { return v; }
};
template <>
struct FieldCodec<double> {
  // Shares its kind with float, so the kind alone does not tell how wide the C++ field is.
  static constexpr FieldKind kind = FieldKind::Float;
  static bool read(double& out, const Json& j, FieldReader& r);
  static Json write(const double& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool read(std::string& out, const Json& j, FieldReader& r);
  static Json write(const std::string& v) { return v; }
};
// Common base of the vector codecs. It treats &v[0] as an array, so V must keep its components
// side by side: Vec3 passes N = 3 and needs three adjacent floats there.
template <int N, FieldKind K, class V>
struct VectorCodec {
  static constexpr FieldKind kind = K;
  static bool read(V& out, const Json& j, FieldReader& r) {
    return detail::readFloats(&out[0], N, j, r);
  }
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
    // A number is cast as it stands and is not compared with the names.
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return true;
    }
    // enumNames is looked up through the enum's type, so declare it in the enum's namespace.
    // Without it this block drops out and a text ends in the error below.
    if constexpr (requires { enumNames(E{}); }) {
      if (j.is_string()) {
        int i = 0;
        // The position in the list is the value, so the enum must count from 0 without gaps: with
        // names A, B, C the text "C" gives 2. The match is exact, including case.
        for (std::string_view n : enumNames(E{})) {
          if (n == j.get_ref<const std::string&>()) {
            out = static_cast<E>(i);
            return true;
          }
          ++i;
        }
        r.fail("unknown value " + describeJson(j));
        return false;
      }
    }
    r.fail("expected an enum value, got " + std::string(j.type_name()));
    return false;
  }
  static Json write(const E& v) {
    // Writes the name where there is one and the number otherwise; read accepts both. With three
    // names, value 1 gives the second name and value 5 is written as 5.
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

// Covers references to Component and to each class derived from it. The cast also accepts
// subclasses of C, so a field of a base type can refer to a derived component.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static bool read(Ref<C>& out, const Json& j, FieldReader& r) {
    // The lambda keeps the field's address, not its value, so the field must not move before
    // assign has run. A null component clears the reference.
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
    // Null is refused here, unlike for events and assets, and the old contents are kept.
    if (!j.is_array()) {
      r.fail("expected a list, got " + std::string(j.type_name()));
      return false;
    }
    // Clearing first makes resize build fresh elements, so nothing of an old element survives
    // where the new data leaves a field out.
    out.clear();
    out.resize(j.size());  // element addresses stay put for deferred references
    bool ok = true;
    // The read stands before "&& ok" so that it runs for each element; the other way round, the
    // first failure would hide the errors of later ones.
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
  // Built on first use and shared from then on, so reflect runs once per record type and the
  // returned reference stays valid.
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
// The void pointer carries no type, so self must point to an object of the very type info
// describes; the codec below pairs structInfo<S>() with an S.
bool readStruct(const TypeInfo& info, void* self, const Json& j, FieldReader& r);
Json writeStruct(const TypeInfo& info, const void* self);

// Chosen for classes with a matching reflect; components are shut out because they are held by
// reference, not by value.
template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S> && !std::is_base_of_v<Component, S> &&
        requires(TypeBuilder<S> & b) {
  S::reflect(b);
} >> {
  static constexpr FieldKind kind = FieldKind::Struct;
  static bool read(S & out, const Json& j, FieldReader& r) {
    return readStruct(structInfo<S>(), &out, j, r);
  }
  static Json write(const S& v) {
    return writeStruct(structInfo<S>(), &v);
  }
};

namespace detail {
bool readEvent(EventBase& out, const Json& j, FieldReader& r);
Json writeEvent(const EventBase& e);
}  // namespace detail

// One reader and writer serve events of any value type, since the bindings live in EventBase.
// Listeners added in code are neither read nor written.
template <class... A>
struct FieldCodec<Event<A...>> {
  static constexpr FieldKind kind = FieldKind::Event;
  static bool read(Event<A...>& out, const Json& j, FieldReader& r) {
    return detail::readEvent(out, j, r);
  }
  static Json write(const Event<A...>& v) { return detail::writeEvent(v); }
};

namespace detail {
std::shared_ptr<Asset> readAsset(const Json& j, FieldReader& r, const char* kind);
}

template <class T>
struct FieldCodec<AssetRef<T>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static bool read(AssetRef<T>& out, const Json& j, FieldReader& r) {
    // Null and empty text both mean no asset and count as success.
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      out = {};
      return true;
    }
    // The cast gives null if the asset is missing or of another class; the field then keeps its
    // old value.
    auto asset = std::dynamic_pointer_cast<T>(detail::readAsset(j, r, T::kAssetKind));
    if (!asset) return false;
    out = AssetRef<T>(std::move(asset));
    return true;
  }
  static Json write(const AssetRef<T>& v) { return v ? Json(v->name()) : Json(nullptr); }
};

}  // namespace cl
