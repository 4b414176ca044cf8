#pragma once

#include "platform/render/renderer.h"

namespace cl {

class Engine;
class TypeRegistry;

// Registers MeshRenderer, Camera, Light, Terrain, RawImage, TextureScroller and StaticBatching.
// The UI types (registerUiTypes) must be registered first: RawImage is a Graphic.
void registerRenderTypes(TypeRegistry& registry);

// Adds the Renderer subsystem and the loaders of meshes ("Box", "Cylinder", "Sphere", "Capsule",
// "Plane", "Quad"), textures (generated ones, assets/textures/NAME.png, render textures from
// assets/textures/NAME.json) and materials (assets/materials/NAME.json). Returns the renderer.
Renderer& installRenderer(Engine& engine, RenderOptions options = {});
// Only the loaders of textures, render textures and materials (what installRenderer adds besides
// the built-in meshes and textures), for tools that read those files without drawing.
void addRenderAssetLoaders(Engine& engine);

}  // namespace cl
