/*
 * Turns a JSON file into a filled data object in two steps: the first reads, parses and checks the
 * file, the second copies its fields into the object. A failure in the first step stops the load
 * with an error text, while field errors in the second are only logged.
 */
#include "platform/engine/data_asset.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace cl::detail {

namespace {
std::string fileOf(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".json";
}
}  // namespace

std::optional<Json> readDataAssetFile(Engine& engine, const std::string& folder, const char* kind,
                                      const std::string& name, std::string& error) {
  const std::string file = fileOf(folder, name);
  auto text = engine.assets().readText(file, &error);
  if (!text) return std::nullopt;
  auto doc = SceneLoader::parseText(*text, file, error);
  if (!doc) return std::nullopt;
  auto kindField = doc->is_object() ? doc->find("kind") : doc->end();
  // A document that is not an object was given end() above, so it fails here with the same
  // message.
  if (kindField == doc->end() || !kindField->is_string() || *kindField != kind) {
    error = file + ": not a " + kind + " (its \"kind\" must say so)";
    return std::nullopt;
  }
  // Edits a copy, so that "kind" does not reach readStruct as a field.
  Json fields = *doc;
  fields.erase("kind");
  return fields;
}

void readDataAssetFields(Engine& engine, const std::string& folder, const std::string& name,
                         const TypeInfo& info, void* self, const Json& fields) {
  FieldReader reader;
  reader.engine = &engine;
  reader.where = name;
  readStruct(info, self, fields, reader);
  for (const std::string& e : reader.errors) engine.log().error(fileOf(folder, name) + ": " + e);
}

}  // namespace cl::detail
