#include "platform/engine/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {
namespace {

// Scene and prefab names come from data and the console: plain names only, never paths.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
      return false;
  return name.find("..") == std::string::npos;
}

// Depth of the deepest nesting, found without building anything.
int nestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

int lineOf(const std::string& text, std::size_t byte) {
  int line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

const Json* member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::filesystem::path> SceneLoader::scenePath(const std::string& name) const {
  if (!isPlainName(name)) return std::nullopt;
  auto p = engine_.assets().root() / "scenes" / (name + ".json");
  if (!std::filesystem::is_regular_file(p)) return std::nullopt;
  return p;
}

std::optional<std::filesystem::path> SceneLoader::prefabPath(const std::string& name) const {
  if (!isPlainName(name)) return std::nullopt;
  auto p = engine_.assets().root() / "prefabs" / (name + ".json");
  if (!std::filesystem::is_regular_file(p)) return std::nullopt;
  return p;
}

std::shared_ptr<const Json> SceneLoader::parseText(const std::string& text, const std::string& file,
                                                   std::string& error) {
  if (nestingDepth(text) > kMaxNesting) {
    error = file + ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  try {
    return std::make_shared<const Json>(Json::parse(text));
  } catch (const Json::parse_error& e) {
    error = file + ":" + std::to_string(lineOf(text, e.byte)) + ": " + e.what();
  } catch (const std::exception& e) {
    error = file + ": " + e.what();
  }
  return nullptr;
}

std::shared_ptr<const Json> SceneLoader::parseFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return parseText(s.str(), file.filename().string(), error);
}

std::shared_ptr<const Json> SceneLoader::parseScene(const std::string& name, std::string& error) const {
  auto path = scenePath(name);
  if (!path) {
    error = "No scene named \"" + name + "\"";
    return nullptr;
  }
  return parseFile(*path, error);
}

std::shared_ptr<const Json> SceneLoader::prefab(const std::string& name, std::string& error) {
  auto it = prefabs_.find(name);
  if (it != prefabs_.end()) return it->second;
  auto path = prefabPath(name);
  if (!path) {
    error = "no prefab named \"" + name + "\"";
    return nullptr;
  }
  auto doc = parseFile(*path, error);
  if (!doc) return nullptr;
  const Json* objects = doc->is_object() ? member(*doc, "objects") : nullptr;
  if (!objects || !objects->is_array() || objects->size() != 1 || !(*objects)[0].is_object()) {
    error = path->filename().string() + ": a prefab holds exactly one root object in \"objects\"";
    return nullptr;
  }
  prefabs_[name] = doc;
  return doc;
}

void SceneLoader::report(Build& build, const SceneObject* object, const std::string& message) {
  build.errors.push_back(build.file + ": " + (object ? object->path() + ": " : std::string()) + message);
}

bool SceneLoader::buildScene(const Json& doc, const std::string& file, std::string* error) {
  const Json* objects = doc.is_object() ? member(doc, "objects") : nullptr;
  if (!objects || !objects->is_array()) {
    std::string e = file + ": a scene is an object with an \"objects\" list";
    engine_.log().error(e);
    if (error) *error = e;
    return false;
  }
  Build build;
  build.file = file;
  std::vector<SceneObject*> roots;
  ++depth_;
  for (const Json& o : *objects) {
    if (!o.is_object()) {
      report(build, nullptr, "every entry of \"objects\" must be an object");
      continue;
    }
    if (SceneObject* r = buildObject(o, nullptr, nullptr, build)) {
      roots.push_back(r);
      if (const Json* p = member(o, "persistent"); p && p->is_boolean() && p->get<bool>())
        engine_.markPersistent(r);
    }
  }
  finish(build, roots);
  if (error && !build.errors.empty()) *error = build.errors.front();
  return true;
}

SceneObject* SceneLoader::instantiatePrefab(const std::string& name, SceneObject* parent, std::string* error,
                                            const Vec3* position, const Quat* rotation) {
  Build build;
  build.file = name + ".json";
  ++depth_;
  Json request = {{"prefab", name}};
  SceneObject* root = buildPrefabInstance(request, parent, nullptr, build);
  if (root && position) root->transform().setPosition(*position);
  if (root && rotation) root->transform().setRotation(*rotation);
  std::vector<SceneObject*> roots;
  if (root) roots.push_back(root);
  finish(build, roots);
  if (error && !build.errors.empty()) *error = build.errors.front();
  return root;
}

void SceneLoader::finish(Build& build, const std::vector<SceneObject*>& roots) {
  for (auto& d : build.deferred) {
    std::string e = d.resolve();
    if (!e.empty()) build.errors.push_back(build.file + ": " + d.where + ": " + e);
  }
  build.deferred.clear();
  for (const auto& e : build.errors) engine_.log().error(e);
  --depth_;
  if (depth_ > 0) return;  // an enclosing build creates everything once it is done
  for (SceneObject* r : roots) engine_.createBehaviours(*r);
}

SceneObject* SceneLoader::buildObject(const Json& o, SceneObject* parent, SceneObject* prefabRoot, Build& build) {
  if (member(o, "prefab")) return buildPrefabInstance(o, parent, prefabRoot, build);
  std::string name = "Object";
  if (const Json* n = member(o, "name")) {
    if (n->is_string()) name = n->get<std::string>();
    else report(build, parent, "\"name\" must be text");
  }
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
        buildObject(child, object, prefabRoot, build);
      }
    }
  }
  return object;
}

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
    if (a->is_boolean()) object.setActive(a->get<bool>());
    else report(build, &object, "\"active\" must be true or false");
  }
  Transform& tr = object.transform();
  if (const Json* p = member(o, "position")) {
    Vec3 v;
    if (FieldCodec<Vec3>::read(v, *p, r)) tr.setLocalPosition(v);
  }
  if (const Json* q = member(o, "rotation")) {
    Quat v;
    if (FieldCodec<Quat>::read(v, *q, r)) tr.setLocalRotation(v);
  }
  if (const Json* s = member(o, "scale")) {
    Vec3 v;
    if (FieldCodec<Vec3>::read(v, *s, r)) tr.setLocalScale(v);
  }
  for (const auto& e : r.errors) report(build, &object, "transform" + e);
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
    if (!info || !info->factory) {
      report(build, &object, "unknown component type \"" + type->get<std::string>() + "\"");
      continue;
    }
    Component* comp = object.addComponent(*info);
    if (!comp) continue;
    if (const Json* en = member(c, "enabled")) {
      if (auto* b = dynamic_cast<Behaviour*>(comp); b && en->is_boolean()) b->enabled_ = en->get<bool>();
    }
    setFields(*comp, c, prefabRoot, build, true);
  }
}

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
  r.deferred = &build.deferred;
  const std::string objectPath = c.object().path();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (skipKeys && (key == "type" || key == "enabled")) continue;
    void* self = nullptr;
    const FieldInfo* f = findField(c, key, &self);
    r.where = objectPath + ": " + c.typeName() + "." + key;
    if (!f) {
      r.fail("unknown field");
      continue;
    }
    f->read(self, it.value(), r);
  }
  for (auto& e : r.errors) build.errors.push_back(build.file + ": " + e);
}

SceneObject* SceneLoader::buildPrefabInstance(const Json& o, SceneObject* parent, SceneObject* enclosingRoot,
                                              Build& build) {
  const Json* p = member(o, "prefab");
  if (!p || !p->is_string()) {
    report(build, parent, "\"prefab\" must be a prefab name");
    return nullptr;
  }
  std::string name = p->get<std::string>();
  for (const auto& open : build.prefabStack)
    if (open == name) {
      report(build, parent, "prefab \"" + name + "\" contains itself");
      return nullptr;
    }
  std::string error;
  auto doc = prefab(name, error);
  if (!doc) {
    report(build, parent, error);
    return nullptr;
  }
  std::string outerFile = build.file;
  build.file = name + ".json";
  build.prefabStack.push_back(name);
  const Json& rootJson = (*doc)["objects"][0];
  SceneObject* root = engine_.createObject("Object", parent);
  // Build the prefab's root in place so that "@/" inside the prefab names this instance.
  {
    if (const Json* n = member(rootJson, "name"); n && n->is_string()) root->setName(n->get<std::string>());
    applyTransform(*root, rootJson, build);
    if (const Json* c = member(rootJson, "components")) addComponents(*root, *c, root, build);
    if (const Json* children = member(rootJson, "children"); children && children->is_array())
      for (const Json& child : *children)
        if (child.is_object()) buildObject(child, root, root, build);
  }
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
        Transform* t = &root->transform();
        if (path && path->is_string() && !path->get_ref<const std::string&>().empty())
          t = root->transform().find(path->get<std::string>());
        if (!t) {
          report(build, root, "override path \"" + path->get<std::string>() + "\" finds nothing");
          continue;
        }
        SceneObject& target = t->object();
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
