#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace cl {

class Engine;
class SceneObject;

// Builds scenes and prefabs from their JSON files:
//   {"objects": [ {"name", "tag", "layer", "active", "persistent", "position", "rotation",
//                  "scale", "components": [{"type": T, "enabled": b, FIELD: VALUE...}],
//                  "children": [...]}
//               | {"prefab": NAME, <root overrides>, "overrides": [{"path", "active",
//                  "components": {T: {FIELD: VALUE}}}], "components": [...], "children": [...]} ]}
// Bad data is reported with file, object path and field, and the rest of the file still loads.
class SceneLoader {
 public:
  static constexpr int kMaxNesting = 64;

  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  std::optional<std::filesystem::path> scenePath(const std::string& name) const;
  std::optional<std::filesystem::path> prefabPath(const std::string& name) const;

  // Parsing is thread-safe and checks nesting before building a document.
  static std::shared_ptr<const Json> parseFile(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<const Json> parseText(const std::string& text, const std::string& file,
                                               std::string& error);
  std::shared_ptr<const Json> parseScene(const std::string& name, std::string& error) const;

  // Builds the document into the active scene, then creates and enables what is active.
  bool buildScene(const Json& doc, const std::string& file, std::string* error);
  SceneObject* instantiatePrefab(const std::string& name, SceneObject* parent, std::string* error,
                                 const Vec3* position = nullptr, const Quat* rotation = nullptr);
  bool building() const { return depth_ > 0; }

 private:
  struct Build {
    std::string file;
    std::vector<FieldReader::Deferred> deferred;
    std::vector<std::string> errors;
    std::vector<std::string> prefabStack;  // guards against prefabs that contain themselves
  };

  SceneObject* buildObject(const Json& o, SceneObject* parent, SceneObject* prefabRoot, Build& build);
  // `enclosingRoot` is the prefab instance whose file holds this one (none in a scene file).
  SceneObject* buildPrefabInstance(const Json& o, SceneObject* parent, SceneObject* enclosingRoot, Build& build);
  void applyTransform(SceneObject& object, const Json& o, Build& build);
  void addComponents(SceneObject& object, const Json& list, SceneObject* prefabRoot, Build& build);
  void setFields(Component& c, const Json& fields, SceneObject* prefabRoot, Build& build, bool skipKeys);
  void finish(Build& build, const std::vector<SceneObject*>& roots);
  std::shared_ptr<const Json> prefab(const std::string& name, std::string& error);
  void report(Build& build, const SceneObject* object, const std::string& message);

  Engine& engine_;
  int depth_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const Json>> prefabs_;
};

}  // namespace cl
