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
  // Caps that keep data from exhausting the stack or the memory: prefabs inside prefabs, and the
  // objects one load (a scene, or an instance with everything inside it) may create.
  static constexpr int kMaxPrefabDepth = 32;
  static constexpr std::size_t kMaxObjectsPerLoad = 200000;
  // Problems one load reports; the rest are counted in one more line.
  static constexpr int kMaxReportedProblems = 100;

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
    explicit Build(std::string topFile) : file(topFile), topFile(std::move(topFile)) {}
    std::string file;     // the file being read: the top file or a prefab inside it
    std::string topFile;  // the scene, or the prefab instantiated
    std::vector<FieldReader::Deferred> deferred;
    std::vector<std::string> errors;  // the first kMaxReportedProblems
    int unreported = 0;
    bool full() const { return errors.size() >= static_cast<std::size_t>(kMaxReportedProblems); }
    void problem(std::string text) {
      if (full())
        ++unreported;
      else
        errors.push_back(std::move(text));
    }
    std::vector<std::string> prefabStack;  // guards against prefabs that contain themselves
    std::size_t created = 0;
  };

  // Counts one more object of the build; false once the build has created its share.
  bool spend(Build& build);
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
  // Every prefab read so far, and why those that failed did: a broken prefab used ten thousand
  // times is read once.
  std::unordered_map<std::string, std::shared_ptr<const Json>> prefabs_;
  std::unordered_map<std::string, std::string> failedPrefabs_;
};

}  // namespace cl
