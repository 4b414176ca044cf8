/*
 * Mirrors CPU-side meshes, textures, terrain weights and render targets as GL objects. A lookup
 * finds the slot by address, checks whether its owner has died or its version or size has moved,
 * renews the weak owner, and then returns the existing object or fills it again through upload()
 * or makeTarget(). sweep() frees slots whose owners are gone and the destructor frees the rest, so
 * the GL context must be current from construction to destruction. Pointers from mesh() and
 * renderTarget() point into the maps and end when their slot is swept.
 */
#include "platform/render/gpu_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/terrain_data.h"

namespace cl {

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps, and without them this texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Made up front because mesh() ties the instance attributes of each VAO to this buffer.
  glGenBuffers(1, &instances_);
}

GpuCache::~GpuCache() {
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.gl.vao);
    glDeleteBuffers(1, &m.gl.vbo);
    glDeleteBuffers(1, &m.gl.ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [k, t] : targets_) destroyTarget(t.gl);
  if (scratch_.id) glDeleteTextures(1, &scratch_.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instances_);
}

// A 4 by 4 matrix fills four attributes of four floats, 64 bytes in all, so the parts start at 0,
// 16, 32 and 48. To start at instance 10, pass 640. GL takes the buffer from the current
// GL_ARRAY_BUFFER binding, so the instance buffer must be bound as well as the VAO.
void GpuCache::pointInstances(std::size_t offset) {
  for (unsigned i = 0; i < 4; ++i)
    glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                          reinterpret_cast<const void*>(offset + sizeof(float) * 4 * i));
}

const GpuCache::MeshEntry* GpuCache::mesh(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  MeshSlot& slot = meshes_[mesh.get()];
  // A new mesh can take a dead one's address and even its version number. Setting a version that
  // no mesh is expected to reach forces an upload, which reuses the old GL names.
  if (slot.owner.expired() && slot.gl.vao) slot.version = ~0ull;  // an old mesh at this address
  slot.owner = mesh;
  if (slot.gl.vao && slot.version == mesh->version()) return &slot.gl;
  if (!slot.gl.vao) {
    glGenVertexArrays(1, &slot.gl.vao);
    glGenBuffers(1, &slot.gl.vbo);
    glGenBuffers(1, &slot.gl.ibo);
  }
  // The VAO records the attribute layout and the index buffer binding, so it stays bound until
  // both are set.
  glBindVertexArray(slot.gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // An attribute keeps the buffer that is bound when its pointer is set, so the vertex buffer must
  // give way before pointInstances().
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (unsigned i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kInstanceAttrib + i);
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(kInstanceAttrib + i, 1);
  }
  pointInstances(0);
  // Unbound so that a later index buffer binding does not replace this mesh's.
  glBindVertexArray(0);
  slot.gl.indexCount = static_cast<int>(mesh->indices.size());
  slot.version = mesh->version();
  return &slot.gl;
}

unsigned GpuCache::upload(TexEntry& e, int width, int height, const std::uint8_t* rgba, bool linear,
                          bool repeat, bool mipmaps, bool coverage) {
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // Rows are tightly packed. Under GL's default alignment of 4, a coverage row 5 pixels wide would
  // be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  // Storage of the same size and format is overwritten in place. A new entry has width 0, so a
  // real picture first takes the other branch, which also sets the swizzle; a change of format
  // goes there too.
  if (e.width == width && e.height == height && e.coverage == coverage) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, rgba);
    // A quarter of the memory, read by the same shaders as white with the coverage as alpha.
    const GLint swizzle[4] = {coverage ? GL_ONE : GL_RED, coverage ? GL_ONE : GL_GREEN,
                              coverage ? GL_ONE : GL_BLUE, coverage ? GL_RED : GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  e.width = width;
  e.height = height;
  e.coverage = coverage;
  // The smaller levels are derived from level 0, which has just changed.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                         : (mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return e.id;
}

unsigned GpuCache::rawTexture(const void* key, std::weak_ptr<const void> owner, int width,
                              int height, const std::uint8_t* rgba, std::uint64_t version,
                              bool linear, bool repeat, bool mipmaps, bool coverage) {
  if (width <= 0 || height <= 0 || !rgba) return white_;
  TexEntry& e = textures_[key];
  // Read before the owner is renewed, or the death of the previous owner at this address would go
  // unnoticed. The filter, wrap, mipmap and coverage arguments are not compared: a change in them
  // takes effect at the next upload, which needs a new version or size.
  bool stale = e.owner.expired() || e.version != version || e.width != width || e.height != height;
  e.owner = std::move(owner);
  if (e.id && !stale) return e.id;
  e.version = version;
  return upload(e, width, height, rgba, linear, repeat, mipmaps, coverage);
}

unsigned GpuCache::texture(const Texture& t) {
  if (t.isRenderTarget()) {
    const Target* target = renderTarget(static_cast<RenderTexture&>(const_cast<Texture&>(t)));
    return target ? target->color : white_;
  }
  // Too few bytes for the stated size would make GL read past the end; 64 by 64 at 4 bytes needs
  // 16384.
  if (t.width() <= 0 || t.height() <= 0 ||
      t.pixels().size() < static_cast<std::size_t>(t.width()) * t.height() * t.bytesPerPixel())
    return white_;
  std::weak_ptr<const Texture> owner = t.weak_from_this();
  bool linear = t.filter == TextureFilter::Linear, repeat = t.wrap == TextureWrap::Repeat;
  // All such textures share one GL name, so the returned name holds this picture just until the
  // next unshared texture is asked for. Zeroing the size makes upload() allocate new storage.
  if (owner.expired()) {
    // Not shared: nothing tells when it dies, so it is uploaded each time it is drawn.
    scratch_.width = scratch_.height = 0;
    return upload(scratch_, t.width(), t.height(), t.pixels().data(), linear, repeat, false,
                  t.isCoverage());
  }
  return rawTexture(&t, owner, t.width(), t.height(), t.pixels().data(), t.version(), linear,
                    repeat, t.mipmaps, t.isCoverage());
}

// Packs the terrain's layer weights into one RGBA texture, a layer per channel. The data must not
// be null, as it is read without a check.
unsigned GpuCache::weightTexture(const std::shared_ptr<TerrainData>& data) {
  TexEntry& e = textures_[data.get()];
  bool stale = e.owner.expired() || e.version != data->version();
  e.owner = data;
  if (e.id && !stale) return e.id;
  const int w = data->alphamapWidth(), h = data->alphamapHeight(), layers = data->alphamapLayers();
  AlphaMap all = data->getAlphamaps();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  // The first four layers go to R, G, B and A, and channels without a layer stay 0. Adding 0.5
  // rounds to nearest: a weight of 0.5 gives 127.5 + 0.5 = 128.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int l = 0; l < std::min(layers, 4); ++l)
        px[(static_cast<std::size_t>(y) * w + x) * 4 + l] =
            static_cast<std::uint8_t>(std::clamp(all(x, y, l), 0.0f, 1.0f) * 255.0f + 0.5f);
  e.version = data->version();
  return upload(e, w, h, px.data(), true, false, false);
}

// Leaves the new framebuffer bound and its pixels undefined; a caller that needs the earlier
// binding must save and restore it, as renderTarget() does.
GpuCache::Target GpuCache::makeTarget(int width, int height, bool sampled) {
  Target t;
  t.width = width;
  t.height = height;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampled ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampled ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  return t;
}

void GpuCache::destroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Zeroed names make a second call do nothing.
  t = {};
}

const GpuCache::Target* GpuCache::renderTarget(RenderTexture& texture) {
  TargetSlot& slot = targets_[&texture];
  // A resize discards the old picture. The texture has to be held by a shared_ptr: otherwise its
  // owner reads as expired on each call, and the target is rebuilt and cleared every time.
  bool stale = slot.owner.expired() || slot.gl.width != texture.width() ||
               slot.gl.height != texture.height();
  std::weak_ptr<const Texture> owner = texture.weak_from_this();
  slot.owner = owner;
  if (slot.gl.fbo && !stale) return &slot.gl;
  // texture() can lead here in the middle of drawing, and makeTarget() rebinds the framebuffer, so
  // the current one is put back at the end.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  destroyTarget(slot.gl);
  slot.gl = makeTarget(texture.width(), texture.height(), true);
  // A target nobody drew into yet shows black, not what the driver left in it.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear() obeys the scissor, which would leave part of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return &slot.gl;
}

// GL names are deleted before their slot is erased, since the slot holds them. erase() returns the
// next entry, so the iterator advances by hand in the other case. The white and scratch textures
// are outside the maps and stay.
void GpuCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.gl.vao);
      glDeleteBuffers(1, &it->second.gl.vbo);
      glDeleteBuffers(1, &it->second.gl.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  for (auto it = targets_.begin(); it != targets_.end();)
    if (it->second.owner.expired()) {
      destroyTarget(it->second.gl);
      it = targets_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace cl
