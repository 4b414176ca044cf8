/*
 * Registers the render components under string names and teaches the engine's asset store to load
 * textures, render textures and materials by name. Loaders share one contract: a null result means
 * failure, with the reason left in `error`. The render-texture loader goes back through the asset
 * store to the texture loader, and installRenderer adds the built-in assets and these loaders
 * before it creates the Renderer.
 */
#include "platform/render/render_setup.h"

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/json_text.h"
#include "platform/render/camera.h"
#include "platform/render/generated_textures.h"
#include "platform/render/image_io.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_primitives.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/raw_image.h"
#include "platform/render/render_texture.h"
#include "platform/render/static_batching.h"
#include "platform/render/terrain.h"
#include "platform/render/texture_scroller.h"
#include "platform/ui/graphic.h"

namespace cl {

void registerRenderTypes(TypeRegistry& registry) {
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Camera>("Camera");
  registry.add<Light>("Light");
  registry.add<Terrain>("Terrain");
  registry.add<TextureScroller>("TextureScroller");
  registry.add<StaticBatching>("StaticBatching");
  registry.add<RawImage, Graphic>("RawImage");
}

namespace {

std::shared_ptr<Asset> loadTexture(Assets& assets, const std::string& name, std::string& error) {
  // The name becomes part of file paths below, so it is checked before anything is looked up.
  if (!Assets::isPlainName(name)) {
    error = "bad texture name \"" + name + "\"";
    return nullptr;
  }
  // A PNG takes precedence: with both map.png and map.json present, the JSON is not looked at,
  // even if the PNG fails to decode.
  if (auto png = assets.findFile("textures", name, ".png")) {
    auto t = readImageFile(*png, error);
    if (!t) error = "texture \"" + name + "\": " + error;
    return t;
  }
  if (assets.findFile("textures", name, ".json")) {
    const std::string file = "textures/" + name + ".json";
    auto text = assets.readText(file, &error);
    if (!text) return nullptr;
    auto parsed = parseJsonText(*text, file, error);
    if (!parsed) return nullptr;
    const Json& doc = *parsed;
    if (!doc.is_object()) {
      error = file + ": not a JSON object";
      return nullptr;
    }
    auto rt = doc.find("renderTexture");
    if (rt == doc.end() || !rt->is_object()) {
      error = file + ": expected {\"renderTexture\": {\"width\": W, \"height\": H}}";
      return nullptr;
    }
    auto w = rt->find("width"), h = rt->find("height");
    // The order of the tests matters: missing keys are ruled out before the iterators are
    // dereferenced, and non-integers before get<int>. A width of 0 is refused here with a message,
    // whereas the RenderTexture constructor would quietly raise it to 1.
    if (w == rt->end() || h == rt->end() || !w->is_number_integer() || !h->is_number_integer() ||
        w->get<int>() < 1 || h->get<int>() < 1 || w->get<int>() > 4096 || h->get<int>() > 4096) {
      error = file + ": renderTexture.width and .height must be whole numbers from 1 to 4096";
      return nullptr;
    }
    return std::make_shared<RenderTexture>(w->get<int>(), h->get<int>());
  }
  error = "no texture \"" + name + "\" (looked for textures/" + name + ".png and .json)";
  return nullptr;
}

}  // namespace

void addRenderAssetLoaders(Engine& engine) {
  Assets& assets = engine.assets();
  assets.addLoader(
      Mesh::kAssetKind,
      [](Assets&, const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // Reaching this loader is always a failure, since it builds nothing; the listed meshes
        // come from addPrimitiveMeshes instead.
        error = "no mesh \"" + name + "\" (meshes: Box, Cylinder, Sphere, Capsule, Plane, Quad)";
        return nullptr;
      });
  assets.addLoader(Texture::kAssetKind, loadTexture);
  assets.addLoader(
      RenderTexture::kAssetKind,
      [](Assets& a, const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // The same object as the texture of that name, so a camera and an image share it.
        auto t = a.load(Texture::kAssetKind, name, &error);
        if (!t) return nullptr;
        // The name may equally belong to a PNG, which loads fine as a texture but cannot be a
        // camera's target, so the type is checked here.
        if (!std::dynamic_pointer_cast<RenderTexture>(t)) {
          error = "texture \"" + name + "\" is not a render texture";
          return nullptr;
        }
        return t;
      });
  assets.addLoader(
      Material::kAssetKind,
      [&engine](Assets& a, const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        if (!Assets::isPlainName(name)) {
          error = "bad material name \"" + name + "\"";
          return nullptr;
        }
        const std::string file = "materials/" + name + ".json";
        auto text = a.readText(file, &error);
        if (!text) {
          // Wraps the reason readText gave, so the message has both the material's name and the
          // cause.
          error = "no material \"" + name + "\" (" + error + ")";
          return nullptr;
        }
        auto doc = parseJsonText(*text, file, error);
        if (!doc) return nullptr;
        std::vector<std::string> problems;
        auto m = Material::fromJson(*doc, a, file, problems);
        // The material still loads; what was wrong in it is reported.
        for (const auto& p : problems) engine.log().error(p);
        return m;
      });
}

Renderer& installRenderer(Engine& engine, RenderOptions options) {
  addPrimitiveMeshes(engine.assets());
  addGeneratedTextures(engine.assets());
  addRenderAssetLoaders(engine);
  // Outside headless mode the constructor tries to open the window and its context at once. If
  // that fails the renderer is still returned, with hasContext() false and the reason in
  // contextError().
  return engine.addSubsystem(std::make_unique<Renderer>(engine, std::move(options)));
}

}  // namespace cl
