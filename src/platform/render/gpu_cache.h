#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace cl {

class Mesh;
class Texture;
class RenderTexture;
class TerrainData;

// GL objects for the CPU-side assets, made on first use and remade when an asset's version
// moves. Entries are keyed by address and remember their owner weakly, so an entry whose asset
// is gone (or whose address was reused) is dropped instead of drawn. Lives and dies with the
// GL context.
class GpuCache {
 public:
  struct MeshEntry {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  // Where per-instance model matrices come from (attributes 3 to 6 of every mesh).
  static constexpr unsigned kInstanceAttrib = 3;

  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const MeshEntry* mesh(const std::shared_ptr<Mesh>& mesh);
  // The texture's GL name; textures not owned by a shared_ptr are uploaded into a scratch slot.
  unsigned texture(const Texture& texture);
  // Pixels owned elsewhere (sprites): `owner` tells when they are gone.
  unsigned rawTexture(const void* key, std::weak_ptr<const void> owner, int width, int height,
                      const std::uint8_t* rgba, std::uint64_t version, bool linear, bool repeat,
                      bool mipmaps, bool coverage = false);
  unsigned weightTexture(const std::shared_ptr<TerrainData>& data);
  const Target* renderTarget(RenderTexture& texture);
  unsigned whiteTexture() const { return white_; }
  unsigned instanceBuffer() const { return instances_; }
  // Points the instance attributes of the bound VAO at byte `offset` of the instance buffer.
  static void pointInstances(std::size_t offset);

  static Target makeTarget(int width, int height, bool sampled);
  static void destroyTarget(Target& t);

  // Drops entries whose owners are gone; cheap enough to run every few frames.
  void sweep();

 private:
  struct TexEntry {
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool coverage = false;  // one byte per pixel
    std::weak_ptr<const void> owner;
  };
  struct MeshSlot {
    MeshEntry gl;
    std::uint64_t version = 0;
    std::weak_ptr<const void> owner;
  };
  struct TargetSlot {
    Target gl;
    std::weak_ptr<const void> owner;
  };
  unsigned upload(TexEntry& e, int width, int height, const std::uint8_t* rgba, bool linear,
                  bool repeat, bool mipmaps, bool coverage = false);

  std::unordered_map<const void*, MeshSlot> meshes_;
  std::unordered_map<const void*, TexEntry> textures_;
  std::unordered_map<const void*, TargetSlot> targets_;
  TexEntry scratch_;
  unsigned white_ = 0;
  unsigned instances_ = 0;
};

}  // namespace cl
