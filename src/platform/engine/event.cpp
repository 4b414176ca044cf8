/*
 * Turns the binding lists in scene data into calls on objects and components, and writes them back
 * out. Reading takes two steps: readEvent copies an entry's texts and fixed argument at once, then
 * hands r.later a step that looks up the target and fills resolved or resolvedObject.
 * invokeBindings calls through those references alone, so a binding whose step has failed is
 * logged, not called. writeEvent needs no lookup, as it works from the stored texts.
 */
#include "platform/engine/event.h"

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

// Runs the bindings in data order; one that fails is logged, if an engine is set, and the next
// still runs.
void EventBase::invokeBindings(const Arg& value) {
  for (EventBinding& b : bindings) {
    if (b.component == EventBinding::kObject) {
      SceneObject* o = b.resolvedObject.get();
      // A fixed argument wins over the event's value: with arg false in the data, an event fired
      // with true still hides the object.
      const Arg& arg = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
      Arg on;
      if (o && convertArg(arg, ArgKind::Bool, on))
        o->setActive(std::get<bool>(on));
      else if (engine)
        engine->log().error("Event binding GameObject.SetActive on " + b.target +
                            (o ? ": the argument must be a bool" : ": the target is gone"));
      continue;
    }
    Component* c = b.resolved.get();
    if (!c) {
      if (engine)
        engine->log().error("Event binding " + b.component + "." + b.operation + " on " + b.target +
                            ": the target is gone");
      continue;
    }
    const Arg& arg = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
    std::string error;
    if (!callOperation(*c, b.operation, arg, nullptr, &error) && engine)
      engine->log().error("Event binding on " + b.target + ": " + error);
  }
}

namespace detail {

bool readEvent(EventBase& out, const Json& j, FieldReader& r) {
  if (j.is_null()) {
    out.bindings.clear();
    return true;
  }
  if (!j.is_array()) {
    r.fail("expected a list of bindings, got " + std::string(j.type_name()));
    return false;
  }
  out.engine = r.engine;
  out.bindings.clear();
  // Malformed entries are skipped, so at most j.size() are added and the vector does not
  // reallocate in this loop.
  out.bindings.reserve(j.size());  // deferred resolution keeps pointers to the entries
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    if (!b.is_object() || !b.contains("target") || !b.contains("operation") ||
        !b["target"].is_string() || !b["operation"].is_string()) {
      r.fail("binding " + std::to_string(i) + " needs \"target\" and \"operation\"");
      ok = false;
      continue;
    }
    EventBinding& eb = out.bindings.emplace_back();
    eb.target = b["target"].get<std::string>();
    eb.operation = b["operation"].get<std::string>();
    if (b.contains("component") && b["component"].is_string())
      eb.component = b["component"].get<std::string>();
    // An unusable argument fails the read, yet the entry stays and its target is still looked up,
    // so both errors can be reported.
    if (b.contains("arg") && !argFromJson(b["arg"], eb.arg)) {
      r.fail("binding " + std::to_string(i) + ": the argument must be a bool, number or text");
      ok = false;
    }
    EventBinding* slot = &eb;
    FieldReader base = r;
    base.deferred = nullptr;
    // The step returns an error message; an empty one means the binding is resolved.
    r.later([slot, base] {
      SceneObject* o = nullptr;
      std::string type;
      std::string e = resolveObjectPath(base, slot->target, o, &type);
      if (!e.empty()) return e;
      if (slot->component.empty()) slot->component = type;
      if (slot->component == EventBinding::kObject) {
        if (slot->operation != EventBinding::kSetActive)
          return "GameObject has no operation \"" + slot->operation + "\" (only SetActive)";
        // Tries the conversion only to report a bad argument early; the value stays as written and
        // is converted when the event fires.
        Arg probe;
        if (!std::holds_alternative<std::monostate>(slot->arg) &&
            !convertArg(slot->arg, ArgKind::Bool, probe))
          return std::string("GameObject.SetActive takes bool");
        slot->resolvedObject.reset(o);
        return std::string();
      }
      Component* c = nullptr;
      if (!slot->component.empty()) {
        c = findComponentByTypeName(*o, slot->component);
        if (!c) return "no " + slot->component + " on \"" + slot->target + "\"";
      } else {
        // Takes the first component, in the object's order, that has the operation, and stores its
        // type name so that writeEvent names it.
        for (const auto& comp : o->components())
          if (comp->type().findMethod(slot->operation)) {
            c = comp.get();
            break;
          }
        if (!c) return "no component with \"" + slot->operation + "\" on \"" + slot->target + "\"";
        slot->component = c->typeName();
      }
      const MethodInfo* m = c->type().findMethod(slot->operation);
      // A method the type itself lists under this name goes first; this branch serves components
      // that have none.
      if (!m && slot->operation == kSetEnabled && acceptsSetEnabled(*c)) {
        Arg probe;
        if (!std::holds_alternative<std::monostate>(slot->arg) &&
            !convertArg(slot->arg, ArgKind::Bool, probe))
          return slot->component + "." + kSetEnabled + " takes bool";
        slot->resolved.reset(c);
        return std::string();
      }
      if (!m) return slot->component + " has no operation \"" + slot->operation + "\"";
      Arg probe;
      if (!std::holds_alternative<std::monostate>(slot->arg) && m->arg != ArgKind::None &&
          !convertArg(slot->arg, m->arg, probe))
        return slot->component + "." + slot->operation + " takes " + argKindName(m->arg);
      slot->resolved.reset(c);
      return std::string();
    });
  }
  return ok;
}

Json writeEvent(const EventBase& e) {
  Json a = Json::array();
  for (const EventBinding& b : e.bindings) {
    Json o = {{"target", b.target}, {"component", b.component}, {"operation", b.operation}};
    // Leaving arg out keeps the binding without a fixed argument, so after reading back it still
    // passes the event's own value.
    if (!std::holds_alternative<std::monostate>(b.arg)) o["arg"] = argToJson(b.arg);
    a.push_back(std::move(o));
  }
  return a;
}

}  // namespace detail
}  // namespace cl
