/*
 * Turns scene and prefab JSON into scene objects. buildScene and instantiatePrefab each open a
 * Build record, which carries the current file name, the problems, the object count and the
 * deferred references through buildObject and buildPrefabInstance, two methods that call each
 * other down the tree. Both entry points end in finish, which resolves the references, logs the
 * problems and, for the outermost build, has the engine create the behaviours. Parsed prefabs and
 * the reasons others were rejected stay in the loader, shared by later builds.
 */
#include "platform/engine/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/json_text.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

// The result points into `o` and is valid only while that document lives. Null means the key is
// absent; a key holding a JSON null still gives a pointer.
const Json* member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

}  // namespace

// Scene and prefab names come from data and the console: plain names only, never paths.
std::optional<std::filesystem::path> SceneLoader::scenePath(const std::string& name) const {
  return engine_.assets().findFile("scenes", name, ".json");
}

std::optional<std::filesystem::path> SceneLoader::prefabPath(const std::string& name) const {
  return engine_.assets().findFile("prefabs", name, ".json");
}

std::shared_ptr<const Json> SceneLoader::parseText(const std::string& text, const std::string& file,
                                                   std::string& error) {
  auto doc = parseJsonText(text, file, error);
  if (!doc) return nullptr;
  // Shared and const, so the prefab cache and the builds walking a document can hold the same
  // copy.
  return std::make_shared<const Json>(std::move(*doc));
}

std::shared_ptr<const Json> SceneLoader::parseFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  std::ostringstream s;
  s << in.rdbuf();
  // Messages carry the bare file name, not the directory it was found in.
  return parseText(s.str(), file.filename().string(), error);
}

// Scenes are not cached: each call reads and parses the file again, unlike prefab().
std::shared_ptr<const Json> SceneLoader::parseScene(const std::string& name, std::string& error) const {
  auto path = scenePath(name);
  if (!path) {
    error = "No scene named \"" + name + "\"";
    return nullptr;
  }
  return parseFile(*path, error);
}

// Looks in the parsed prefabs, then in the remembered failures, then on disk. A name without a
// file is not remembered, so it is looked up again on the next call; a file that was read and
// rejected is not read again.
std::shared_ptr<const Json> SceneLoader::prefab(const std::string& name, std::string& error) {
  auto it = prefabs_.find(name);
  if (it != prefabs_.end()) return it->second;
  if (auto failed = failedPrefabs_.find(name); failed != failedPrefabs_.end()) {
    error = failed->second;
    return nullptr;
  }
  auto path = prefabPath(name);
  if (!path) {
    error = "no prefab named \"" + name + "\"";
    return nullptr;
  }
  std::string why;
  auto doc = parseFile(*path, why);
  // The shape is checked here, once per file, because buildPrefabInstance indexes "objects"[0]
  // without looking again.
  const Json* objects = doc && doc->is_object() ? member(*doc, "objects") : nullptr;
  if (doc &&
      (!objects || !objects->is_array() || objects->size() != 1 || !(*objects)[0].is_object()))
    why = path->filename().string() + ": a prefab holds exactly one root object in \"objects\"";
  if (!why.empty()) {
    error = failedPrefabs_[name] = why;
    return nullptr;
  }
  prefabs_[name] = doc;
  return doc;
}

void SceneLoader::report(Build& build, const SceneObject* object, const std::string& message) {
  if (build.full()) {
    ++build.unreported;  // counted without building the text: there may be millions
    return;
  }
  // Gives, for example, `level.json: /Root/Door: "tag" must be text`; without an object the path
  // part is left out.
  build.problem(build.file + ": " + (object ? object->path() + ": " : std::string()) + message);
}

// False means the document has no "objects" list and nothing was built. Bad entries further down
// still give true, with the first problem copied to `error`.
bool SceneLoader::buildScene(const Json& doc, const std::string& file, std::string* error) {
  const Json* objects = doc.is_object() ? member(doc, "objects") : nullptr;
  if (!objects || !objects->is_array()) {
    std::string e = file + ": a scene is an object with an \"objects\" list";
    engine_.log().error(e);
    if (error) *error = e;
    return false;
  }
  Build build(file);
  std::vector<SceneObject*> roots;
  // Paired with the decrement in finish. A return between the two would leave building() true for
  // good, and later builds would take themselves for nested ones and never create their
  // behaviours.
  ++depth_;
  for (const Json& o : *objects) {
    if (!o.is_object()) {
      report(build, nullptr, "every entry of \"objects\" must be an object");
      continue;
    }
    if (SceneObject* r = buildObject(o, nullptr, nullptr, build)) {
      roots.push_back(r);
      // Read for top-level entries only; the key has no effect on a child.
      if (const Json* p = member(o, "persistent"); p && p->is_boolean() && p->get<bool>())
        engine_.markPersistent(r);
    }
  }
  finish(build, roots);
  if (error && !build.errors.empty()) *error = build.errors.front();
  return true;
}

// Wraps the name in the same JSON a scene entry would hold, so both kinds of instance go through
// buildPrefabInstance. Returns null when no root could be made.
SceneObject* SceneLoader::instantiatePrefab(const std::string& name, SceneObject* parent, std::string* error,
                                            const Vec3* position, const Quat* rotation) {
  Build build(name + ".json");
  ++depth_;
  Json request = {{"prefab", name}};
  SceneObject* root = buildPrefabInstance(request, parent, nullptr, build);
  // Replaces the placement the prefab gave its root. It has to come before finish, whose behaviour
  // creation should already see the object in its final place.
  if (root && position) root->transform().setPosition(*position);
  if (root && rotation) root->transform().setRotation(*rotation);
  std::vector<SceneObject*> roots;
  if (root) roots.push_back(root);
  finish(build, roots);
  if (error && !build.errors.empty()) *error = build.errors.front();
  return root;
}

// The order matters. References are resolved once all objects of the build exist, and their
// failures join the list before it is logged. The depth drops before behaviours are created, so a
// prefab instantiated from an onCreate handler counts as an outermost build of its own and gets
// its behaviours at once.
void SceneLoader::finish(Build& build, const std::vector<SceneObject*>& roots) {
  for (auto& d : build.deferred) {
    // An empty string means the reference was resolved.
    std::string e = d.resolve();
    if (!e.empty()) build.problem(build.file + ": " + d.where + ": " + e);
  }
  build.deferred.clear();
  for (const auto& e : build.errors) engine_.log().error(e);
  if (build.unreported > 0)
    engine_.log().error(build.topFile + ": " + std::to_string(build.unreported) +
                        " more problems are not shown");
  --depth_;
  if (depth_ > 0) return;  // an enclosing build creates everything once it is done
  for (SceneObject* r : roots) engine_.createBehaviours(*r);
}

// With the cap at 200000, the 200000th call still returns true. The next one finds the count equal
// to the cap, records the problem, pushes the count to 200001 and returns false; calls after that
// fail without another report.
bool SceneLoader::spend(Build& build) {
  if (build.created == kMaxObjectsPerLoad) {
    build.problem(build.topFile + ": the load would create more than " +
                  std::to_string(kMaxObjectsPerLoad) + " objects; the rest is left out");
    ++build.created;  // reported once
  }
  if (build.created > kMaxObjectsPerLoad) return false;
  ++build.created;
  return true;
}

// `prefabRoot` is passed down unchanged to the whole subtree, for field readers to resolve
// references against. Null means the object was not created, and its children are then skipped as
// well.
SceneObject* SceneLoader::buildObject(const Json& o, SceneObject* parent, SceneObject* prefabRoot, Build& build) {
  if (member(o, "prefab")) return buildPrefabInstance(o, parent, prefabRoot, build);
  std::string name = "Object";
  if (const Json* n = member(o, "name")) {
    if (n->is_string()) name = n->get<std::string>();
    else report(build, parent, "\"name\" must be text");
  }
  // Charged before the object is made, so a refused one leaves nothing behind in the scene.
  if (!spend(build)) return nullptr;
  SceneObject* object = engine_.createObject(std::move(name), parent);
  applyTransform(*object, o, build);
  if (const Json* c = member(o, "components")) addComponents(*object, *c, prefabRoot, build);
  if (const Json* children = member(o, "children")) {
    if (!children->is_array()) {
      report(build, object, "\"children\" must be a list");
    } else {
      for (const Json& child : *children) {
        if (!child.is_object()) {
          report(build, object, "every child must be an object");
          continue;
        }
        // The result is not needed: the child hangs from `object`, and finish is given roots only.
        buildObject(child, object, prefabRoot, build);
      }
    }
  }
  return object;
}

// Covers tag, layer and active flag as well as placement; "name" is left to the callers. Absent
// keys change nothing, which lets buildPrefabInstance call this twice on one root: first with the
// prefab's values, then with the instance's on top.
void SceneLoader::applyTransform(SceneObject& object, const Json& o, Build& build) {
  FieldReader r;
  r.engine = &engine_;
  if (const Json* t = member(o, "tag")) {
    if (t->is_string()) object.setTag(t->get<std::string>());
    else report(build, &object, "\"tag\" must be text");
  }
  if (const Json* l = member(o, "layer")) {
    if (l->is_number_integer()) object.setLayer(l->get<int>());
    else report(build, &object, "\"layer\" must be an integer");
  }
  if (const Json* a = member(o, "active")) {
    // On an object that is not live yet this only updates flags; no handler runs.
    if (a->is_boolean()) object.setActive(a->get<bool>());
    else report(build, &object, "\"active\" must be true or false");
  }
  Transform& tr = object.transform();
  if (const Json* p = member(o, "position")) {
    // Read into a local first, so a value that fails to parse leaves the transform as it was.
    Vec3 v;
    r.where = "transform.position";
    if (FieldCodec<Vec3>::read(v, *p, r)) tr.setLocalPosition(v);
  }
  if (const Json* q = member(o, "rotation")) {
    Quat v;
    r.where = "transform.rotation";
    if (FieldCodec<Quat>::read(v, *q, r)) tr.setLocalRotation(v);
  }
  if (const Json* s = member(o, "scale")) {
    Vec3 v;
    r.where = "transform.scale";
    if (FieldCodec<Vec3>::read(v, *s, r)) tr.setLocalScale(v);
  }
  for (const auto& e : r.errors) report(build, &object, e);
}

void SceneLoader::addComponents(SceneObject& object, const Json& list, SceneObject* prefabRoot, Build& build) {
  if (!list.is_array()) {
    report(build, &object, "\"components\" must be a list");
    return;
  }
  for (const Json& c : list) {
    const Json* type = c.is_object() ? member(c, "type") : nullptr;
    if (!type || !type->is_string()) {
      report(build, &object, "every component needs a \"type\"");
      continue;
    }
    const TypeInfo* info = engine_.types().find(type->get_ref<const std::string&>());
    // A registered type without a factory cannot be created from data and is reported like an
    // unregistered name.
    if (!info || !info->factory) {
      report(build, &object, "unknown component type \"" + type->get<std::string>() + "\"");
      continue;
    }
    Component* comp = object.addComponent(*info);
    if (!comp) continue;
    if (const Json* en = member(c, "enabled")) {
      // Written straight to the field, which runs no handler; the flag applies to behaviours and
      // not to other components.
      if (auto* b = dynamic_cast<Behaviour*>(comp); b && en->is_boolean()) b->enabled_ = en->get<bool>();
    }
    // The component's own keys sit beside its fields in this JSON object, hence the request to
    // skip "type" and "enabled".
    setFields(*comp, c, prefabRoot, build, true);
  }
}

// Reads each key into the field of that name; an unknown key is reported and the others are still
// read. Overrides pass `skipKeys` as false, because their map holds nothing but fields.
void SceneLoader::setFields(Component& c, const Json& fields, SceneObject* prefabRoot, Build& build,
                            bool skipKeys) {
  if (!fields.is_object()) {
    report(build, &c.object(), c.typeName() + ": fields must be an object");
    return;
  }
  FieldReader r;
  r.engine = &engine_;
  r.self = &c.object();
  r.prefabRoot = prefabRoot;
  // Lets a field queue work for finish, since the object it refers to may come later in the file.
  r.deferred = &build.deferred;
  const std::string objectPath = c.object().path();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (skipKeys && (key == "type" || key == "enabled")) continue;
    void* self = nullptr;
    // findField gives the field's description and, through `self`, the address its reader works
    // on.
    const FieldInfo* f = findField(c, key, &self);
    r.where = objectPath + ": " + c.typeName() + "." + key;
    if (!f) {
      r.fail("unknown field");
      continue;
    }
    f->read(self, it.value(), r);
  }
  // These texts already start with the object path from `where`, so they bypass report, which
  // would add it a second time.
  for (auto& e : r.errors) build.problem(build.file + ": " + e);
}

// Builds in layers, later ones winning: the prefab's own root, the instance's keys, the
// "overrides" in list order, then extra components and children. Failures up to the prefab lookup
// return null before any object is made.
SceneObject* SceneLoader::buildPrefabInstance(const Json& o, SceneObject* parent, SceneObject* enclosingRoot,
                                              Build& build) {
  const Json* p = member(o, "prefab");
  if (!p || !p->is_string()) {
    report(build, parent, "\"prefab\" must be a prefab name");
    return nullptr;
  }
  std::string name = p->get<std::string>();
  // The stack holds the prefabs being read right now. If A holds B and B holds A, the second A
  // finds itself in [A, B] and is refused; two A instances side by side pass, as the first has
  // been popped.
  for (const auto& open : build.prefabStack)
    if (open == name) {
      report(build, parent, "prefab \"" + name + "\" contains itself");
      return nullptr;
    }
  // An instance counts as created whether or not its prefab can be read: a broken prefab used a
  // million times costs as much to walk as a million objects.
  if (!spend(build)) return nullptr;
  // With 32 prefabs already open, a 33rd inside them is refused.
  if (build.prefabStack.size() >= static_cast<std::size_t>(kMaxPrefabDepth)) {
    report(build, parent,
           "prefab \"" + name + "\" is nested deeper than " + std::to_string(kMaxPrefabDepth) +
               " prefabs");
    return nullptr;
  }
  std::string error;
  // `doc` must stay in scope for as long as `rootJson` below refers into it.
  auto doc = prefab(name, error);
  if (!doc) {
    report(build, parent, error);
    return nullptr;
  }
  SceneObject* root = engine_.createObject("Object", parent);
  std::string outerFile = build.file;
  build.file = name + ".json";
  build.prefabStack.push_back(name);
  const Json& rootJson = (*doc)["objects"][0];
  // Build the prefab's root in place so that "@/" inside the prefab names this instance.
  {
    if (const Json* n = member(rootJson, "name"); n && n->is_string()) root->setName(n->get<std::string>());
    applyTransform(*root, rootJson, build);
    if (const Json* c = member(rootJson, "components")) addComponents(*root, *c, root, build);
    if (const Json* children = member(rootJson, "children"); children && children->is_array())
      for (const Json& child : *children)
        if (child.is_object()) buildObject(child, root, root, build);
  }
  // Popped and restored before the instance's own data is applied, so problems there name the file
  // that holds the instance.
  build.prefabStack.pop_back();
  build.file = outerFile;

  // Instance overrides, resolved in the enclosing file's terms.
  if (const Json* n = member(o, "name"); n && n->is_string()) root->setName(n->get<std::string>());
  applyTransform(*root, o, build);
  if (const Json* overrides = member(o, "overrides")) {
    if (!overrides->is_array()) {
      report(build, root, "\"overrides\" must be a list");
    } else {
      for (const Json& ov : *overrides) {
        const Json* path = ov.is_object() ? member(ov, "path") : nullptr;
        // An override with no path, or an empty one, aims at the root. `t` becomes null only when
        // a given path finds nothing, so `path` is set in the report below.
        Transform* t = &root->transform();
        if (path && path->is_string() && !path->get_ref<const std::string&>().empty())
          t = root->transform().find(path->get<std::string>());
        if (!t) {
          report(build, root, "override path \"" + path->get<std::string>() + "\" finds nothing");
          continue;
        }
        SceneObject& target = t->object();
        // The root already took these values from the instance entry itself; an override aimed at
        // it affects components only.
        if (&target != root) applyTransform(target, ov, build);
        if (const Json* comps = member(ov, "components")) {
          if (!comps->is_object()) {
            report(build, &target, "override \"components\" must map type names to fields");
            continue;
          }
          for (auto it = comps->begin(); it != comps->end(); ++it) {
            Component* c = findComponentByTypeName(target, it.key());
            if (!c) {
              report(build, &target, "override names " + it.key() + ", which the object does not have");
              continue;
            }
            setFields(*c, it.value(), enclosingRoot, build, false);
          }
        }
        // "components" above changes what the target already has, while "add" attaches new
        // components in the list form used by scene objects.
        if (const Json* add = member(ov, "add")) addComponents(target, *add, enclosingRoot, build);
      }
    }
  }
  if (const Json* c = member(o, "components")) addComponents(*root, *c, enclosingRoot, build);
  if (const Json* children = member(o, "children"); children && children->is_array())
    for (const Json& child : *children)
      if (child.is_object()) buildObject(child, root, enclosingRoot, build);
  return root;
}

}  // namespace cl
