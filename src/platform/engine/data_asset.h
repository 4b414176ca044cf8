#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

namespace detail {
// The fields of folder/name.json once its kind is checked (the "kind" key removed).
std::optional<Json> readDataAssetFile(Engine& engine, const std::string& folder, const char* kind,
                                      const std::string& name, std::string& error);
// Fills `self` from the fields; bad ones are logged with the file.
void readDataAssetFields(Engine& engine, const std::string& folder, const std::string& name,
                         const TypeInfo& info, void* self, const Json& fields);
}  // namespace detail

// Shared data of the game (event assets, the remote switches) read from JSON files under a
// folder of the assets. Each file names its kind and sets the fields T reflects, e.g.
// assets/events/FirebaseInit.json: {"kind": "FirebaseInit", "DescriptionText": "..."}.
// Assets are loaded once per engine, so every field naming one shares the same instance.
// Bad fields are logged with the file and the rest is read; a file that does not parse, or is
// of another kind, is no asset. A type with `void onLoaded(Engine&)` hears when it is read.
template <class T>
void addDataAssetLoader(Engine& engine, std::string folder) {
  engine.assets().addLoader(
      T::kAssetKind,
      [&engine, folder = std::move(folder)](Assets&, const std::string& name,
                                            std::string& error) -> std::shared_ptr<Asset> {
        auto fields = detail::readDataAssetFile(engine, folder, T::kAssetKind, name, error);
        if (!fields) return nullptr;
        auto asset = std::make_shared<T>();
        detail::readDataAssetFields(engine, folder, name, structInfo<T>(), asset.get(), *fields);
        if constexpr (requires { asset->onLoaded(engine); }) asset->onLoaded(engine);
        return asset;
      });
}

}  // namespace cl
