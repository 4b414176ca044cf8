#pragma once

#include <memory>

#include "platform/render/texture.h"

namespace cl {

class Assets;

// Pictures made in code, all tileable: "White", "Black", "Checker", "RoadMarkings" (asphalt with
// a dashed centre line and solid edge lines along v), "Arrows" (chevrons pointing to +u),
// "Water", "Grass", "Snow", "SignFace" (a blue direction sign with a white arrow).
std::shared_ptr<Texture> makeSolidTexture(Vec4 colour, int size = 4);
std::shared_ptr<Texture> makeCheckerTexture(int size = 64, int cells = 8, Vec4 a = Vec4(1.0f),
                                            Vec4 b = Vec4(0.2f, 0.2f, 0.2f, 1.0f));
std::shared_ptr<Texture> makeRoadMarkingsTexture(int size = 256);
std::shared_ptr<Texture> makeArrowsTexture(int size = 128);
std::shared_ptr<Texture> makeWaterTexture(int size = 128);
std::shared_ptr<Texture> makeGrassTexture(int size = 128);
std::shared_ptr<Texture> makeSnowTexture(int size = 128);
std::shared_ptr<Texture> makeSignFaceTexture(int size = 128);

void addGeneratedTextures(Assets& assets);

}  // namespace cl
