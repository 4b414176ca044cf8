/*
 * Builds the scene's GLSL programs on demand, one for each distinct combination of surface
 * features. A ShaderKey is reduced to a small integer that indexes the cache, and on a miss the
 * same key is turned into a block of #define lines placed ahead of the shared vertex and fragment
 * sources. The preprocessor then drops the inputs, uniforms and steps a variant does not use. Key
 * packing and the define block must ignore and clamp the same fields, or two different programs
 * would compete for one cache slot.
 */
#include "platform/render/scene_shaders.h"

#include <algorithm>

namespace cl {
namespace {

// Has no #version line, since header() supplies it. The mat4 attribute takes locations 3 to 6, one
// per column, so later attributes must start at 7. Normals go through the inverse transpose, which
// keeps them perpendicular to the surface under uneven scale.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
out vec2 vUv;
#if LIT
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
#if LIT
  vWorld = w.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
#endif
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// Terrain weights are divided by their sum, so painted weights need not add up to 1. A point or
// spot light fades as (1 - d²/range²)²: at distance 5 with range 10 that is 0.75² = 0.5625, and it
// reaches zero at the range. Emission is added after lighting, so it shows in the dark too.
const char* kFragment = R"(
in vec2 vUv;
#if LIT
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uAmbient;
#endif
#if SUN
uniform vec3 uSunDir;    // the way it shines
uniform vec3 uSunColor;  // rgb colour times intensity
#endif
#if LOCAL_LIGHTS > 0
uniform int uLocalCount;                 // of the slots below, those that hold a light
uniform vec4 uLightPos[LOCAL_LIGHTS];    // xyz position, w type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[LOCAL_LIGHTS];    // xyz direction it shines along, w range
uniform vec4 uLightColor[LOCAL_LIGHTS];  // rgb colour times intensity
uniform vec4 uLightCone[LOCAL_LIGHTS];   // x cos of the outer half angle, y cos of the inner one
#endif
uniform vec4 uEmission;
#if TERRAIN_LAYERS > 0
uniform sampler2D uWeights;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerST[4];
#else
uniform vec4 uColor;
#endif
#if MAIN_TEXTURE
uniform sampler2D uMainTex;
uniform vec4 uMainST;
#endif
#if DETAIL_TEXTURE
uniform sampler2D uDetailTex;
uniform vec4 uDetailST;
#endif
out vec4 fragColor;

void main() {
#if TERRAIN_LAYERS > 0
  vec4 w = texture(uWeights, vUv);
  vec4 first = texture(uLayer0, vUv * uLayerST[0].xy + uLayerST[0].zw);
  vec4 albedo = first * w.r;
  float sum = w.r;
#if TERRAIN_LAYERS > 1
  albedo += texture(uLayer1, vUv * uLayerST[1].xy + uLayerST[1].zw) * w.g;
  sum += w.g;
#endif
#if TERRAIN_LAYERS > 2
  albedo += texture(uLayer2, vUv * uLayerST[2].xy + uLayerST[2].zw) * w.b;
  sum += w.b;
#endif
#if TERRAIN_LAYERS > 3
  albedo += texture(uLayer3, vUv * uLayerST[3].xy + uLayerST[3].zw) * w.a;
  sum += w.a;
#endif
  // Where no layer is painted the first one shows.
  albedo = sum < 0.001 ? first : albedo / sum;
  albedo.a = 1.0;
#else
  vec4 albedo = uColor;
#if MAIN_TEXTURE
  albedo *= texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
#endif
#if DETAIL_TEXTURE
  albedo *= texture(uDetailTex, vUv * uDetailST.xy + uDetailST.zw);
#endif
#endif
  vec3 c = albedo.rgb;
#if LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
#if SUN
  light += uSunColor * max(dot(n, -uSunDir), 0.0);
#endif
#if LOCAL_LIGHTS > 0
  for (int i = 0; i < LOCAL_LIGHTS; ++i) {
    if (i >= uLocalCount) break;
    vec3 l;
    float atten = 1.0;
    if (uLightPos[i].w < 0.5) {
      l = -uLightDir[i].xyz;
    } else {
      vec3 d = uLightPos[i].xyz - vWorld;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float t = clamp(1.0 - (dist * dist) / (uLightDir[i].w * uLightDir[i].w), 0.0, 1.0);
      atten = t * t;
      if (uLightPos[i].w > 1.5) {
        float cosAngle = dot(-l, uLightDir[i].xyz);
        atten *= smoothstep(uLightCone[i].x, uLightCone[i].y, cosAngle);
      }
    }
    light += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
  }
#endif
  c *= light;
#endif
  fragColor = vec4(c + uEmission.rgb, albedo.a);
}
)";

// GLSL wants #version ahead of everything but comments and blank space, so this text must come
// first in both stages. LIT, SUN and the rest are always defined, as 0 or 1 or a count, which lets
// the sources test them with #if.
std::string header(const ShaderKey& k) {
  const bool lit = k.kind != ShaderKey::Kind::Unlit;
  const bool terrain = k.kind == ShaderKey::Kind::Terrain;
  std::string h = "#version 330 core\n";
  auto define = [&h](const char* name, int value) {
    h += "#define ";
    h += name;
    h += ' ';
    h += std::to_string(value);
    h += '\n';
  };
  define("LIT", lit ? 1 : 0);
  define("SUN", lit && k.sun ? 1 : 0);
  // The value also sizes the uniform arrays in the fragment source, so it is kept within 0 to
  // kMaxLocalLights.
  define("LOCAL_LIGHTS", lit ? std::clamp(k.localLights, 0, ShaderKey::kMaxLocalLights) : 0);
  // A terrain has at least one layer here: a 0 would switch the shader to its uColor branch.
  define("TERRAIN_LAYERS", terrain ? std::clamp(k.terrainLayers, 1, 4) : 0);
  define("MAIN_TEXTURE", !terrain && k.mainTexture ? 1 : 0);
  define("DETAIL_TEXTURE", !terrain && k.detailTexture ? 1 : 0);
  return h;
}

}  // namespace

// Bits 0-1 hold the kind, 2 and 3 the textures, 4-6 the terrain layers, 7 the sun and 8 upwards
// the local lights. A lit key with a main texture, sun and 8 lights gives 1 + 4 + 128 + 2048 =
// 2181. Fields the kind does not use are packed as 0, so keys differing only in those compare
// equal.
std::uint32_t ShaderKey::packed() const {
  const bool lit = kind != Kind::Unlit;
  const bool terrain = kind == Kind::Terrain;
  std::uint32_t p = static_cast<std::uint32_t>(kind);
  p |= static_cast<std::uint32_t>(!terrain && mainTexture) << 2;
  p |= static_cast<std::uint32_t>(!terrain && detailTexture) << 3;
  p |= static_cast<std::uint32_t>(terrain ? std::clamp(terrainLayers, 1, 4) : 0) << 4;
  p |= static_cast<std::uint32_t>(lit && sun) << 7;
  p |= static_cast<std::uint32_t>(lit ? std::clamp(localLights, 0, kMaxLocalLights) : 0) << 8;
  return p;
}

ShaderProgram* SceneShaders::get(const ShaderKey& key, std::string& error) {
  const std::uint32_t id = key.packed();
  auto it = programs_.find(id);
  // A null entry marks a variant that failed earlier; it is reported again without another
  // compile.
  if (it != programs_.end()) {
    if (!it->second) error = "shader variant " + std::to_string(id) + " did not build";
    return it->second.get();
  }
  auto program = std::make_unique<ShaderProgram>();
  const std::string h = header(key);
  const std::string vertex = h + kVertex, fragment = h + kFragment;
  if (!program->build(vertex.c_str(), fragment.c_str(), error)) {
    programs_.emplace(id, nullptr);
    return nullptr;
  }
  // Sampler units are set on the program in use, and they stay with it, so setting them once here
  // is enough. A cache hit does not bind the program.
  program->use();
  if (key.kind == ShaderKey::Kind::Terrain) {
    program->set("uWeights", kWeightsUnit);
    const char* layers[] = {"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
    for (int l = 0; l < 4; ++l) program->set(layers[l], kFirstLayerUnit + l);
  } else {
    program->set("uMainTex", kMainUnit);
    program->set("uDetailTex", kDetailUnit);
  }
  // The map keeps ownership. The pointer is taken before the move and stays valid when the map
  // grows, as only the unique_ptr is moved.
  ShaderProgram* out = program.get();
  programs_.emplace(id, std::move(program));
  return out;
}

}  // namespace cl
