#pragma once

#include <vector>

#include "platform/render/static_batcher.h"

namespace cl {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class Terrain;

// What the renderer draws: the enabled renderers, cameras, lights and terrains on active
// objects. Components join when enabled and leave when disabled or destroyed.
class RenderWorld {
 public:
  // The world of the engine's renderer; none when no renderer is installed.
  static RenderWorld* of(Engine& engine);

  void add(MeshRenderer* r);
  void remove(MeshRenderer* r);
  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l);
  void remove(Light* l);
  void add(Terrain* t);
  void remove(Terrain* t);

  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Terrain*>& terrains() const { return terrains_; }
  // The merged meshes of static scenery, in place of their renderers.
  StaticBatcher& statics() { return statics_; }
  const StaticBatcher& statics() const { return statics_; }

 private:
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Terrain*> terrains_;
  StaticBatcher statics_;
};

}  // namespace cl
