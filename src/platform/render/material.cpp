/*
 * Keeps a material's colours and texture slots in maps by property name and builds materials from
 * parsed JSON. Getters return a default for an unset name and insert nothing; setters create the
 * entry if needed and raise the version, so a caller that remembers the last count can notice a
 * change. fromJson gathers messages instead of stopping and returns a material even when the input
 * is not an object.
 */
#include "platform/render/material.h"

#include "platform/engine/json.h"

namespace cl {

std::shared_ptr<Material> Material::clone() const {
  auto m = std::make_shared<Material>(*this);
  // The copy takes over version_ as well, so both start at the same count and a version only means
  // something together with its material.
  m->setName(name() + " (Instance)");
  return m;
}

Vec4 Material::getColor(const std::string& property) const {
  auto it = colors_.find(property);
  if (it != colors_.end()) return it->second;
  return property == kColor ? Vec4(1.0f) : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void Material::setColor(const std::string& property, Vec4 colour) {
  colors_[property] = colour;
  ++version_;
}

bool Material::hasProperty(const std::string& property) const {
  // A slot made by setting just an offset or scale counts too, even if no texture was assigned.
  return colors_.count(property) || textures_.count(property);
}

const TextureSlot* Material::slot(const std::string& property) const {
  auto it = textures_.find(property);
  // Map entries stay in place when others are added, so the pointer outlives later setter calls
  // and shows their changes.
  return it == textures_.end() ? nullptr : &it->second;
}

Texture* Material::getTexture(const std::string& property) const {
  const TextureSlot* s = slot(property);
  return s ? s->texture.get() : nullptr;
}

void Material::setTexture(const std::string& property, AssetRef<Texture> texture) {
  textures_[property].texture = std::move(texture);
  ++version_;
}

Vec2 Material::getTextureOffset(const std::string& property) const {
  const TextureSlot* s = slot(property);
  return s ? s->offset : Vec2(0.0f);
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
  textures_[property].offset = offset;
  ++version_;
}

Vec2 Material::getTextureScale(const std::string& property) const {
  const TextureSlot* s = slot(property);
  return s ? s->scale : Vec2(1.0f);
}

void Material::setTextureScale(const std::string& property, Vec2 scale) {
  textures_[property].scale = scale;
  ++version_;
}

namespace {

// Needs exactly n numbers. A wrong length leaves `out` untouched, but a non-number in the middle
// leaves the earlier elements written.
bool readVec(const Json& j, int n, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// The position in the name table becomes the enum value, so both must keep the same order: "Unlit"
// at index 1 gives ShadingModel::Unlit. Case matters, and `out` keeps its default when no name
// matches.
template <class E, std::size_t N>
bool readEnum(const Json& j, const std::string_view (&names)[N], E& out) {
  if (!j.is_string()) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == j.get_ref<const std::string&>()) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

std::shared_ptr<Material> Material::fromJson(const Json& j, Assets& assets, const std::string& file,
                                             std::vector<std::string>& errors) {
  auto m = std::make_shared<Material>();
  if (!j.is_object()) {
    errors.push_back(file + ": a material is a JSON object");
    return m;
  }
  auto fail = [&](const std::string& where, const std::string& what) {
    errors.push_back(file + ": " + where + ": " + what);
  };
  // An absent key is no error and keeps the default; the same holds for the keys below.
  if (auto it = j.find("shading"); it != j.end() && !readEnum(*it, kShadingModelNames, m->shading))
    fail("shading", "expected \"Lit\" or \"Unlit\"");
  if (auto it = j.find("blend"); it != j.end() && !readEnum(*it, kBlendModeNames, m->blend))
    fail("blend", "expected \"Opaque\" or \"Transparent\"");
  if (auto it = j.find("renderQueue"); it != j.end()) {
    if (it->is_number_integer())
      m->renderQueue = it->get<int>();
    else
      fail("renderQueue", "expected an integer");
  }
  if (auto it = j.find("colors"); it != j.end()) {
    if (!it->is_object())
      fail("colors", "expected an object of colours");
    else
      for (auto& [name, value] : it->items()) {
        Vec4 c(1.0f);
        // [0.2, 0.4, 0.6] fails the four-element read on its length, then fills three and keeps
        // alpha at 1.
        if (readVec(value, 4, &c[0]) || readVec(value, 3, &c[0]))
          m->setColor(name, c);
        else
          fail("colors." + name, "expected [r, g, b] or [r, g, b, a]");
      }
  }
  if (auto it = j.find("textures"); it != j.end()) {
    if (!it->is_object())
      fail("textures", "expected an object of texture slots");
    else
      for (auto& [name, value] : it->items()) {
        const std::string where = "textures." + name;
        if (!value.is_object()) {
          fail(where, "expected {\"texture\": NAME, \"offset\": [u, v], \"scale\": [u, v]}");
          continue;
        }
        // The slot exists from here on, even if its texture fails to load, so a valid offset or
        // scale is still kept. Writing to the map directly leaves version_ alone, as nobody has
        // seen this material yet.
        TextureSlot& slot = m->textures_[name];
        if (auto t = value.find("texture"); t != value.end()) {
          if (!t->is_string()) {
            fail(where + ".texture", "expected a texture name");
          } else {
            std::string err;
            auto tex = assets.load<Texture>(t->get<std::string>(), &err);
            if (tex)
              slot.texture = AssetRef<Texture>(tex);
            else
              fail(where + ".texture",
                   err.empty() ? "no texture \"" + t->get<std::string>() + "\"" : err);
          }
        }
        if (auto o = value.find("offset"); o != value.end() && !readVec(*o, 2, &slot.offset[0]))
          fail(where + ".offset", "expected [u, v]");
        if (auto s = value.find("scale"); s != value.end() && !readVec(*s, 2, &slot.scale[0]))
          fail(where + ".scale", "expected [u, v]");
      }
  }
  return m;
}

}  // namespace cl
