/*
 * Moves component fields, operation arguments and object references between live objects and JSON,
 * guided by TypeInfo records that are chained through their base pointers. A lookup walks that
 * chain and also reports the type that declares the member, because a component has to be
 * converted to that type before its field or method is used. Field codecs report problems through
 * the FieldReader, whose where text names the place being read. References go through
 * FieldReader::later, so with a deferred list they are resolved only after the objects they name
 * can exist.
 */
#include "platform/engine/reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/json_text.h"

namespace cl {

const char* fieldKindName(FieldKind kind) {
  // Indexed by the enumerator's value, so the order of the names has to follow the order of
  // FieldKind.
  static const char* names[] = {"bool",  "int",      "float", "string", "vec2",      "vec3",
                                "vec4",  "rotation", "enum",  "object", "transform", "component",
                                "asset", "list",     "event", "record"};
  return names[static_cast<int>(kind)];
}

bool argFromJson(const Json& j, Arg& out) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer()) {
    // A number an int or a float cannot hold is refused, never wrapped or cast undefined.
    using Int = std::numeric_limits<int>;
    // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass the range test.
    if (j.is_number_unsigned()
            ? j.get<std::uint64_t>() > std::uint64_t{Int::max()}
            : j.get<std::int64_t>() < Int::min() || j.get<std::int64_t>() > Int::max())
      return false;
    out = j.get<int>();
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused together with values beyond the float range.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
  } else if (j.is_string())
    out = j.get<std::string>();
  else
    return false;
  return true;
}

// An empty Arg becomes null, which argFromJson turns back into an empty Arg.
Json argToJson(const Arg& a) {
  return std::visit(
      [](const auto& v) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return nullptr;
        else
          return Json(v);
      },
      a);
}

// ---- types --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::findField(std::string_view n, const TypeInfo** owner) const {
  // The walk goes from the derived type to its bases, so a field declared nearer to this type
  // hides one of the same name further up. owner receives the declaring type and is left untouched
  // when nothing is found.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) {
        if (owner) *owner = t;
        return &f;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) {
        if (owner) *owner = t;
        return &m;
      }
  return nullptr;
}

// Types are compared by address, which relies on one TypeInfo existing per type;
// TypeRegistry::insert checks for that. A type counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// The type's own fields come first, then those of its base and so on. A name declared at two
// levels is listed twice, with the one findField would return in front.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields) out.push_back(&f);
  return out;
}

TypeRegistry::TypeRegistry() = default;

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  // The raw pointer stays good in both maps because types_ holds unique_ptrs: growing the vector
  // moves the pointers, not the TypeInfo they own.
  TypeInfo* t = info.get();
  // A second entry would leave types that named the first as their base pointing at a stale one.
  CL_ASSERT(!byName_.count(t->name), "type name \"" + t->name + "\" registered twice");
  auto sameType = byType_.find(t->cppType);
  // The message is built only on failure, when sameType names the earlier entry.
  CL_ASSERT(sameType == byType_.end(),
            "\"" + t->name + "\" is registered already, as \"" + sameType->second->name + "\"");
  types_.push_back(std::move(info));
  byName_[t->name] = t;
  byType_[t->cppType] = t;
  return *t;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// Gives the last part of a C++ type name, so "N2cl9BehaviourE" demangles to "cl::Behaviour" and
// comes back as "Behaviour". A name that cannot be demangled is used as it was passed.
std::string TypeRegistry::demangledName(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  // __cxa_demangle allocates its result with malloc, so it is released with free, after the text
  // has been copied. On failure d is null and free does nothing.
  std::free(d);
  auto colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

// ---- live access --------------------------------------------------------------------------

const FieldInfo* findField(const Component& c, std::string_view name, void** self) {
  const TypeInfo* owner = nullptr;
  const FieldInfo* f = c.type().findField(name, &owner);
  // The field's read and write functions expect a pointer to the type that declared the field,
  // which may be a base of the component's type, so the conversion is done by owner and not by
  // c.type().
  if (f && self) *self = owner->fromComponent(const_cast<Component*>(&c));
  return f;
}

bool readField(Component& c, std::string_view name, const Json& value, FieldReader& reader) {
  void* self = nullptr;
  const FieldInfo* f = findField(c, name, &self);
  if (!f) {
    reader.fail("unknown field \"" + std::string(name) + "\" of " + c.typeName());
    return false;
  }
  // The codec reports errors under "Type.field" while it runs. The caller's text is put back
  // afterwards so that later errors are not attributed to this field.
  std::string where = reader.where;
  reader.where = c.typeName() + "." + f->name;
  bool ok = f->read(self, value, reader);
  reader.where = where;
  return ok;
}

bool writeField(const Component& c, std::string_view name, Json& out) {
  void* self = nullptr;
  const FieldInfo* f = findField(c, name, &self);
  if (!f) return false;
  out = f->write(self);
  return true;
}

// True for a behaviour whose type chain declares no operation of that name itself; a declared one
// takes precedence over the built-in switch.
bool acceptsSetEnabled(const Component& c) {
  return dynamic_cast<const Behaviour*>(&c) && !c.type().findMethod(kSetEnabled);
}

bool callOperation(Component& c, std::string_view name, const Arg& arg, Json* result,
                   std::string* error) {
  const TypeInfo* owner = nullptr;
  const MethodInfo* m = c.type().findMethod(name, &owner);
  if (!m && name == kSetEnabled && acceptsSetEnabled(c)) {
    // Every behaviour can be switched on and off from data and the console.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      Arg on;
      if (!convertArg(arg, ArgKind::Bool, on)) {
        if (error) *error = c.typeName() + "." + kSetEnabled + " takes bool";
        return false;
      }
      b->setEnabled(std::get<bool>(on));
      if (result) *result = nullptr;
      return true;
    }
  }
  if (!m) {
    if (error) *error = c.typeName() + " has no operation \"" + std::string(name) + "\"";
    return false;
  }
  Arg converted;
  if (m->arg == ArgKind::None && !std::holds_alternative<std::monostate>(arg)) {
    // An argument given to an operation without one is dropped, as bound buttons do.
  } else if (!convertArg(arg, m->arg, converted)) {
    if (error) *error = c.typeName() + "." + m->name + " takes " + argKindName(m->arg);
    return false;
  }
  // Like fields, the operation is called on the component converted to the type that declares it.
  // The result is moved out only here, so a refused call leaves result untouched.
  Json r = m->call(owner->fromComponent(&c), converted);
  if (result) *result = std::move(r);
  return true;
}

// ---- references ---------------------------------------------------------------------------

void FieldReader::later(std::function<std::string()> resolve) {
  // With a deferred list the resolver is stored together with the current where text, since the
  // reader will have moved on by the time it runs. Without one it runs at once and a non-empty
  // answer is reported as a failure.
  if (deferred) {
    deferred->push_back({where, std::move(resolve)});
    return;
  }
  std::string e = resolve();
  if (!e.empty()) fail(e);
}

// Returns an empty string on success and an error text otherwise, with out set to null in that
// case. A path starting with "@/" is absolute, or counts from the prefab root if the reader has
// one; "@." is the base object itself and "@./" leads to something below it.
std::string resolveObjectPath(const FieldReader& r, std::string_view path, SceneObject*& out,
                              std::string* componentType) {
  out = nullptr;
  std::string_view p = path;
  if (p.size() < 2 || p[0] != '@')
    return "bad reference \"" + std::string(path) + "\" (expected \"@/...\")";
  p.remove_prefix(1);
  auto colon = p.rfind(':');
  auto slash = p.rfind('/');
  // Only a colon after the last slash separates a component type. "@/Room/Door:Lock" gives the
  // type "Lock" and the path "/Room/Door", while in "@/A:1/B" the colon belongs to an object name.
  // The suffix is cut off even when the caller did not ask for the type.
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon > slash)) {
    if (componentType) *componentType = std::string(p.substr(colon + 1));
    p = p.substr(0, colon);
  } else if (componentType) {
    componentType->clear();
  }
  if (p.starts_with("./") || p == ".") {
    if (!r.self) return "relative reference \"" + std::string(path) + "\" has no base object";
    Transform* t = p == "." ? &r.self->transform() : r.self->transform().find(p.substr(2));
    out = t ? &t->object() : nullptr;
  } else if (p.starts_with("/")) {
    // The prefab root takes precedence over the engine. Its find starts below the root, so the
    // leading slash is removed, whereas the engine is given the path with it. If the reader has
    // neither, out stays null and the path is reported as not found.
    if (r.prefabRoot) {
      Transform* t =
          p == "/" ? &r.prefabRoot->transform() : r.prefabRoot->transform().find(p.substr(1));
      out = t ? &t->object() : nullptr;
    } else if (r.engine) {
      out = r.engine->find(p);
    }
  } else {
    return "bad reference \"" + std::string(path) + "\" (expected \"@/...\" or \"@./...\")";
  }
  if (!out) return "no object at \"" + std::string(path) + "\"";
  return {};
}

// A component also matches by the name of any of its base types. The first match in component
// order wins, even if a later component has exactly that type. Components already marked for
// destruction are passed over.
Component* findComponentByTypeName(SceneObject& object, std::string_view typeName) {
  for (const auto& c : object.components()) {
    if (c->destroyRequested()) continue;
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

// Builds the form that resolveObjectPath takes apart: "@", the object's path and, for a component,
// ":" with its type name. No object gives an empty string, which isNullRef treats as no reference.
std::string referencePath(const SceneObject* object, const Component* component) {
  if (!object) return {};
  std::string p = "@" + object->path();
  if (component) p += ":" + component->typeName();
  return p;
}

namespace {
// Both null and "" mean that no reference is set, so the readers clear the target instead of
// looking up a path.
bool isNullRef(const Json& j) {
  return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty());
}
}  // namespace

bool FieldCodec<Ref<SceneObject>>::read(Ref<SceneObject>& out, const Json& j, FieldReader& r) {
  if (isNullRef(j)) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    r.fail("expected an object path, got " + std::string(j.type_name()));
    return false;
  }
  // The resolver may run after this function has returned and writes through this address, so the
  // field must neither move nor be destroyed before the deferred list has been worked through.
  Ref<SceneObject>* slot = &out;
  std::string path = j.get<std::string>();
  // The resolver keeps its own copy of the reader because the original may be gone or changed by
  // then. The copy preserves the base object, prefab root and engine, and drops the deferred list,
  // which resolving does not need.
  FieldReader base = r;
  base.deferred = nullptr;
  r.later([slot, path, base] {
    SceneObject* o = nullptr;
    std::string e = resolveObjectPath(base, path, o, nullptr);
    if (e.empty()) slot->reset(o);
    return e;
  });
  // True means only that the value has the form of a reference. A path that leads nowhere is
  // reported by the resolver, which then leaves the field as it was.
  return true;
}

Json FieldCodec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
  return v ? Json(referencePath(v.get(), nullptr)) : Json(nullptr);
}

bool FieldCodec<TransformRef>::read(TransformRef& out, const Json& j, FieldReader& r) {
  if (isNullRef(j)) {
    out = TransformRef();
    return true;
  }
  if (!j.is_string()) {
    r.fail("expected an object path, got " + std::string(j.type_name()));
    return false;
  }
  TransformRef* slot = &out;
  std::string path = j.get<std::string>();
  FieldReader base = r;
  base.deferred = nullptr;
  // Resolves to an object as for Ref<SceneObject>, then stores that object's transform; slot has
  // the same lifetime requirement.
  r.later([slot, path, base] {
    SceneObject* o = nullptr;
    std::string e = resolveObjectPath(base, path, o, nullptr);
    if (e.empty()) *slot = TransformRef(&o->transform());
    return e;
  });
  return true;
}

Json FieldCodec<TransformRef>::write(const TransformRef& v) {
  return v ? Json(referencePath(v.object(), nullptr)) : Json(nullptr);
}

namespace detail {

// The typed part is left to the callbacks: accepts tests whether a component fits the field and
// assign stores it, with null for no reference. Both are copied into the resolver and may be
// called after this function returns, so what they refer to has to live until then.
bool readComponentRef(const Json& j, FieldReader& r, std::function<bool(Component*)> accepts,
                      std::function<void(Component*)> assign, const char* wantName) {
  if (isNullRef(j)) {
    assign(nullptr);
    return true;
  }
  if (!j.is_string()) {
    r.fail("expected a component path, got " + std::string(j.type_name()));
    return false;
  }
  std::string path = j.get<std::string>();
  FieldReader base = r;
  base.deferred = nullptr;
  std::string want = TypeRegistry::demangledName(wantName);
  r.later([path, base, accepts, assign, want] {
    SceneObject* o = nullptr;
    std::string type;
    std::string e = resolveObjectPath(base, path, o, &type);
    if (!e.empty()) return e;
    Component* found = nullptr;
    // A named type has to be found and also fit the field. Without a name, as in "@/Door", the
    // first component that fits and is not being destroyed is taken.
    if (!type.empty()) {
      found = findComponentByTypeName(*o, type);
      if (!found) return "no " + type + " on \"" + path + "\"";
      if (!accepts(found)) return type + " at \"" + path + "\" is not a " + want;
    } else {
      for (const auto& c : o->components())
        if (!c->destroyRequested() && accepts(c.get())) {
          found = c.get();
          break;
        }
      if (!found) return "no " + want + " on \"" + path + "\"";
    }
    assign(found);
    return std::string();
  });
  return true;
}

Json writeComponentRef(const Component* c) {
  return c ? Json(referencePath(&c->object(), c)) : Json(nullptr);
}

namespace {
// A JSON number as a float; none when it is too big for one (1e308 would be infinity, which no
// position, speed or volume survives).
std::optional<float> finiteFloat(const Json& j) {
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}
}  // namespace

bool readFloat(float& out, const Json& j, FieldReader& r) {
  double value = 0.0;
  // The double codec supplies the type check and its message; finiteFloat then tests the range, so
  // 1e39 is refused although it is a valid double.
  if (!FieldCodec<double>::read(value, j, r)) return false;
  auto v = finiteFloat(j);
  if (!v) {
    r.fail(j.dump() + " is out of range");
    return false;
  }
  out = *v;
  return true;
}

bool readFloats(float* out, int n, const Json& j, FieldReader& r) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    r.fail("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  // Room for four, so n may be at most 4. Values are gathered here first and copied at the end, so
  // a bad element leaves out unchanged instead of half written.
  float values[4];
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      r.fail("expected a list of " + std::to_string(n) + " numbers");
      return false;
    }
    auto v = finiteFloat(j[i]);
    if (!v) {
      r.fail(j[i].dump() + " is out of range");
      return false;
    }
    values[i] = *v;
  }
  std::copy_n(values, n, out);
  return true;
}

Json writeFloats(const float* v, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) a.push_back(v[i]);
  return a;
}

}  // namespace detail

bool FieldCodec<bool>::read(bool& out, const Json& j, FieldReader& r) {
  // The integers 0 and 1 are accepted besides true and false; a float such as 1.0 is not.
  if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1))
    out = j.get<int>() == 1;
  else {
    r.fail("expected true or false, got " + describeJson(j));
    return false;
  }
  return true;
}

bool FieldCodec<double>::read(double& out, const Json& j, FieldReader& r) {
  if (!j.is_number()) {
    r.fail("expected a number, got " + std::string(j.type_name()));
    return false;
  }
  out = j.get<double>();
  return true;
}

bool FieldCodec<int>::read(int& out, const Json& j, FieldReader& r) {
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
      r.fail("integer out of range: " + describeJson(j));
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  // A float with no fractional part is accepted, so 3.0 reads as 3 and 3.5 is refused. The
  // magnitude test comes before the cast because converting a double that does not fit an int is
  // undefined.
  if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
      std::abs(j.get<double>()) < 2147483647.0) {
    out = static_cast<int>(j.get<double>());
    return true;
  }
  r.fail("expected an integer, got " + describeJson(j));
  return false;
}

bool FieldCodec<std::string>::read(std::string& out, const Json& j, FieldReader& r) {
  if (j.is_null())
    out.clear();
  else if (j.is_string())
    out = j.get<std::string>();
  else {
    r.fail("expected text, got " + std::string(j.type_name()));
    return false;
  }
  return true;
}

// Four numbers are a quaternion in x, y, z, w order; anything else has to be three Euler angles in
// degrees.
bool FieldCodec<Quat>::read(Quat& out, const Json& j, FieldReader& r) {
  if (j.is_array() && j.size() == 4) {
    float v[4];
    if (!detail::readFloats(v, 4, j, r)) return false;
    // The constructor takes w first, while the list has it last. [0, 0, 0, 2] becomes w = 2 and
    // normalises to the identity.
    Quat q(v[3], v[0], v[1], v[2]);
    // Normalising a zero (or vanishing) quaternion gives NaNs, not a rotation.
    if (!(glm::length(q) > 1e-6f)) {
      r.fail("a zero quaternion is no rotation");
      return false;
    }
    out = glm::normalize(q);
    return true;
  }
  Vec3 e;
  if (!detail::readFloats(&e[0], 3, j, r)) return false;
  out = quatFromEuler(e);
  return true;
}

// Writes three Euler angles whichever form was read, so a rotation loaded from four numbers is
// saved as degrees.
Json FieldCodec<Quat>::write(const Quat& v) {
  Vec3 e = eulerFromQuat(v);
  return detail::writeFloats(&e[0], 3);
}

// Fields missing from the record keep their current values. A bad or unknown field does not end
// the loop, so one pass reports every problem, and the fields that could be read are still stored.
bool readStruct(const TypeInfo& info, void* self, const Json& j, FieldReader& r) {
  if (!j.is_object()) {
    r.fail("expected a record (an object), got " + std::string(j.type_name()));
    return false;
  }
  bool ok = true;
  std::string where = r.where;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.findField(it.key());
    if (!f) {
      r.fail("unknown field \"" + it.key() + "\"");
      ok = false;
      continue;
    }
    r.where = where + "." + f->name;
    // The read stands before && ok so that it still happens after an earlier field has failed.
    ok = f->read(self, it.value(), r) && ok;
    r.where = where;
  }
  return ok;
}

Json writeStruct(const TypeInfo& info, const void* self) {
  Json o = Json::object();
  for (const FieldInfo& f : info.fields) o[f.name] = f.write(self);
  return o;
}

}  // namespace cl
