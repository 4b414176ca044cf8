/*
 * Keeps the lists of components that Renderer draws from, reached through the engine's Renderer
 * subsystem. Adding ignores duplicates, and removing something that is not listed does nothing.
 * The lists hold plain pointers and own nothing, so a component must be removed before it is
 * destroyed.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace cl {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeKeepingOrder(std::vector<T*>& list, T* item) {
  // Erasing keeps the others in order, which matters for cameras: onRender sorts them stably, so
  // equal depths draw in list order.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

RenderWorld* RenderWorld::of(Engine& engine) {
  Renderer* r = engine.subsystem<Renderer>();
  return r ? &r->world() : nullptr;
}

void RenderWorld::add(MeshRenderer* r) { addOnce(renderers_, r); }
void RenderWorld::remove(MeshRenderer* r) {
  // Order does not matter here (draws are sorted), so removal swaps with the last entry.
  for (std::size_t i = renderers_.size(); i-- > 0;)
    if (renderers_[i] == r) {
      // If r is itself the last entry this assigns it to itself, and the pop still removes it.
      renderers_[i] = renderers_.back();
      renderers_.pop_back();
      return;
    }
}
void RenderWorld::add(Camera* c) { addOnce(cameras_, c); }
void RenderWorld::remove(Camera* c) { removeKeepingOrder(cameras_, c); }
void RenderWorld::add(Light* l) { addOnce(lights_, l); }
void RenderWorld::remove(Light* l) { removeKeepingOrder(lights_, l); }
void RenderWorld::add(Terrain* t) { addOnce(terrains_, t); }
void RenderWorld::remove(Terrain* t) { removeKeepingOrder(terrains_, t); }

}  // namespace cl
