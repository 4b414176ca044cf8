#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/light.h"
#include "platform/render/render_texture.h"
#include "platform/render/static_batching.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace cl::test {
namespace {

const Vec4 kBlue(0, 0, 1, 1), kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlack(0, 0, 0, 1);

class SceneRenderTest : public RenderTest {
 protected:
  void SetUp() override { install(64, 64); }
};

TEST_F(SceneRenderTest, AnUnlitBoxShowsItsColourWhereTheCameraLooks) {
  addCamera(Vec3(0, 0, -5));
  addMesh("Box", Vec3(0, 0, 0), Vec3(1.5f), kRed);
  step();
  EXPECT_TRUE(near(at(32, 32), kRed));
  // Two opposite corners must show the background, so the box really ends within the view and does
  // not fill it.
  EXPECT_TRUE(near(at(3, 3), kBlue));
  EXPECT_TRUE(near(at(60, 60), kBlue));
}

TEST_F(SceneRenderTest, WorldAxesLandOnTheExpectedSidesOfTheScreen) {
  // x is right and y is up on the screen of a camera looking along +z.
  addCamera(Vec3(0, 0, -5));
  addMesh("Box", Vec3(1.5f, 0, 0), Vec3(1.0f), kRed);
  addMesh("Box", Vec3(0, 1.5f, 0), Vec3(1.0f), kGreen);
  step();
  // Pixel rows count from the top, so up on the screen is 32 - 14. Checking the opposite side each
  // time catches a picture that is mirrored.
  EXPECT_TRUE(near(at(32 + 14, 32), kRed));
  EXPECT_TRUE(near(at(32 - 14, 32), kBlue));
  EXPECT_TRUE(near(at(32, 32 - 14), kGreen));
  EXPECT_TRUE(near(at(32, 32 + 14), kBlue));
}

TEST_F(SceneRenderTest, DisabledCamerasAndInactiveObjectsDrawNothing) {
  struct Case {
    const char* name;
    bool disableCamera;
    bool deactivateObject;
    Vec4 centre;
  };
  // Black and blue tell the two failures apart: with the camera off nothing clears the frame to
  // blue, while with the object inactive the camera still runs and shows its background.
  const Case cases[] = {{"both on", false, false, kRed},
                        {"camera disabled", true, false, kBlack},
                        {"object inactive", false, true, kBlue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = addCamera(Vec3(0, 0, -5));
    MeshRenderer* box = addMesh("Box", Vec3(0), Vec3(1.5f), kRed);
    cam->setEnabled(!c.disableCamera);
    box->object().setActive(!c.deactivateObject);
    step();
    EXPECT_TRUE(near(at(32, 32), c.centre));
    // Camera and box are removed and one frame is run, so the next case does not draw with
    // leftovers from this one.
    engine().destroy(&cam->object());
    engine().destroy(&box->object());
    step();
  }
}

TEST_F(SceneRenderTest, ObjectsOutsideTheViewAreCulled) {
  addCamera(Vec3(0, 0, -5));
  addMesh("Box", Vec3(0), Vec3(1.0f), kRed);
  addMesh("Box", Vec3(0, 0, -20), Vec3(1.0f), kRed);  // behind the camera
  // Seen from 5 units back, 40 to the side is about 83 degrees off the view axis.
  addMesh("Box", Vec3(40, 0, 0), Vec3(1.0f), kRed);   // far to the right
  step();
  EXPECT_EQ(renderer().stats().visibleRenderers, 1);
  EXPECT_EQ(renderer().stats().culledRenderers, 2);
}

TEST_F(SceneRenderTest, RenderersSharingMeshAndMaterialDrawInOneBatch) {
  addCamera(Vec3(0, 0, -20));
  auto shared = AssetRef<Material>(unlit(kRed));
  for (int i = 0; i < 10; ++i)
    addMesh("Box", Vec3(i - 5.0f, 0, 0), Vec3(0.5f), kRed)->sharedMaterial = shared;
  addMesh("Sphere", Vec3(0, 3, 0), Vec3(1.0f), kGreen);
  step();
  EXPECT_EQ(renderer().stats().visibleRenderers, 11);
  EXPECT_EQ(renderer().stats().drawCalls, 2);
}

TEST_F(SceneRenderTest, TextureOffsetMovesThePattern) {
  // Left half black, right half white, drawn on a quad that fills the view.
  auto halves = std::make_shared<Texture>(2, 1);
  halves->setPixel(0, 0, kBlack);
  halves->setPixel(1, 0, Vec4(1));
  halves->filter = TextureFilter::Nearest;
  halves->mipmaps = false;
  halves->apply();
  addCamera(Vec3(0, 0, -1));
  MeshRenderer* quad = addMesh("Quad", Vec3(0), Vec3(4.0f), Vec4(1));
  quad->sharedMaterial->setMainTexture(AssetRef<Texture>(halves));
  quad->sharedMaterial->setTextureScale(
      Material::kMainTex, Vec2(0.25f, 1.0f));  // a quarter of the texture across the view
  quad->sharedMaterial->setTextureOffset(Material::kMainTex,
                                         Vec2(0.375f, 0.0f));  // centred on the middle line
  step();
  EXPECT_TRUE(near(at(16, 32), kBlack));
  EXPECT_TRUE(near(at(48, 32), Vec4(1)));
  quad->sharedMaterial->setTextureOffset(Material::kMainTex, Vec2(0.875f, 0.0f));  // half a turn on
  step();
  EXPECT_TRUE(near(at(16, 32), Vec4(1)));
  EXPECT_TRUE(near(at(48, 32), kBlack));
}

TEST_F(SceneRenderTest, EmissionAddsToALitSurfaceInTheDark) {
  renderer().setAmbientColor(Vec3(0));
  addCamera(Vec3(0, 0, -5));
  MeshRenderer* box = addMesh("Box", Vec3(0), Vec3(1.5f), Vec4(1));
  box->sharedMaterial->shading = ShadingModel::Lit;
  step();
  EXPECT_TRUE(near(at(32, 32), kBlack));  // no light at all
  // Goes through `material()`, so this renderer gets its own copy, which must still be lit like
  // the shared one for the result to mean anything.
  box->material()->setColor(Material::kEmissionColor, Vec4(0, 0.5f, 0, 1));
  step();
  EXPECT_TRUE(near(at(32, 32), Vec4(0, 0.5f, 0, 1)));
}

TEST_F(SceneRenderTest, SpotLightsLightTheirConeOnly) {
  renderer().setAmbientColor(Vec3(0));
  SceneObject* cam = engine().createObject("Camera");
  cam->transform().setPosition(Vec3(0, 10, 0));
  cam->transform().setEulerAngles(Vec3(90, 0, 0));  // looking down
  auto* c = cam->addComponent<Camera>();
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = kBlue;
  // The plane is 10 wide and scaled by 2, so the floor reaches 10 units out from the centre, much
  // further than the patch under the lamp.
  MeshRenderer* floor = addMesh("Plane", Vec3(0), Vec3(2.0f), Vec4(1));
  floor->sharedMaterial->shading = ShadingModel::Lit;
  SceneObject* spot = engine().createObject("Spot");
  spot->transform().setPosition(Vec3(0, 4, 0));
  spot->transform().setEulerAngles(Vec3(90, 0, 0));
  auto* light = spot->addComponent<Light>();
  light->type = LightType::Spot;
  light->spotAngle = 30.0f;
  light->range = 20.0f;
  light->intensity = 2.0f;
  step();
  // Only red is compared: the background is pure blue, so red can come only from the lit white
  // floor.
  EXPECT_GT(at(32, 32).x, 0.5f);
  EXPECT_LT(at(4, 32).x, 0.05f);
  // With the lamp at zero the centre must go dark, which proves that the brightness above came
  // from it.
  light->intensity = 0.0f;
  step();
  EXPECT_LT(at(32, 32).x, 0.05f);
}

TEST_F(SceneRenderTest, TheSkyFillsWhatNothingCovers) {
  Camera* cam = addCamera(Vec3(0, 0, -5));
  cam->clearFlags = CameraClear::Skybox;
  addMesh("Box", Vec3(0), Vec3(1.5f), kRed);
  step();
  EXPECT_TRUE(near(at(32, 32), kRed));
  const Vec4 sky = at(3, 3);  // above the horizon: light blue
  EXPECT_GT(sky.z, 0.8f);
  EXPECT_GT(sky.z, sky.x + 0.05f);
}

// Three coloured point lights over a floor, each at its own spot, and a white one over a box
// whose reach misses the floor: every surface shows the lights that reach it and only those,
// whatever number of light slots its program has.
TEST_F(SceneRenderTest, EachSurfaceShowsTheLightsThatReachIt) {
  renderer().setAmbientColor(Vec3(0));
  SceneObject* cam = engine().createObject("Camera");
  cam->transform().setPosition(Vec3(0, 10, 0));
  cam->transform().setEulerAngles(Vec3(90, 0, 0));  // looking down, +x to the right, +z up
  auto* c = cam->addComponent<Camera>();
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = kBlack;
  MeshRenderer* floor = addMesh("Plane", Vec3(-1, 0, 0), Vec3(0.6f, 1, 1.2f), Vec4(1));
  floor->sharedMaterial->shading = ShadingModel::Lit;
  MeshRenderer* box = addMesh("Box", Vec3(4, 0, 0), Vec3(1.5f, 0.1f, 1.5f), Vec4(1));
  box->setSharedMaterial(floor->sharedMaterial);
  auto point = [&](Vec3 at, Vec4 colour, float range) {
    SceneObject* o = engine().createObject("Lamp");
    o->transform().setPosition(at);
    auto* l = o->addComponent<Light>();
    l->type = LightType::Point;
    l->color = colour;
    l->range = range;
    l->intensity = 3.0f;
  };
  point(Vec3(-2.5f, 0.5f, 3), kRed, 2.5f);
  point(Vec3(-2.5f, 0.5f, -3), kGreen, 2.5f);
  point(Vec3(0.5f, 0.5f, 0), kBlue, 1.5f);
  point(Vec3(4, 0.6f, 0), Vec4(1), 1.2f);
  step();
  // The camera sees 11.5 m across its 64 pixels.
  auto pixelAt = [&](float x, float z) {
    return at(32 + static_cast<int>(std::lround(x * 64 / 11.547f)),
              32 - static_cast<int>(std::lround(z * 64 / 11.547f)));
  };
  EXPECT_TRUE(near(pixelAt(-2.5f, 3), kRed, 0.3f));
  EXPECT_TRUE(near(pixelAt(-2.5f, -3), kGreen, 0.3f));
  EXPECT_TRUE(near(pixelAt(0.5f, 0), kBlue, 0.3f));
  EXPECT_TRUE(near(pixelAt(-2.5f, 0), kBlack, 0.02f));
  EXPECT_TRUE(near(pixelAt(4, 0), Vec4(1), 0.3f));
}

// The programs a scene needs are made while it loads, those of objects still hidden included.
TEST_F(SceneRenderTest, ASceneLoadBuildsTheProgramsOfItsHiddenObjects) {
  ASSERT_TRUE(engine().loadSceneFromText("Warm", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "intensity": 0}]},
    {"name": "Road", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Road"}]},
    {"name": "Ring", "active": false,
     "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "CheckpointRing"}]}]})"));
  step();
  EXPECT_EQ(renderer().stats().programsBuilt, 0);
  engine().find("/Road")->setActive(true);
  engine().find("/Ring")->setActive(true);
  engine().find("/Lamp")->getComponent<Light>()->intensity = 1.0f;
  step();
  EXPECT_EQ(renderer().stats().visibleRenderers, 2);
  EXPECT_EQ(renderer().stats().programsBuilt, 0);
}

// Scenery under a StaticBatching root is merged per material and cell into one draw, a mirrored
// piece included; a piece that changes afterwards leaves the merge and shows as it now is.
TEST_F(SceneRenderTest, StaticSceneryIsMergedAndAPieceThatChangesLeavesTheMerge) {
  addCamera(Vec3(0, 0, -10));
  SceneObject* root = engine().createObject("Town");
  root->addComponent<StaticBatching>();
  auto red = AssetRef<Material>(unlit(kRed));
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer* r = addMesh("Box", Vec3(-3.0f + 3.0f * i, 0, 0), Vec3(1.5f), kRed, root);
    r->setSharedMaterial(red);
    pieces.push_back(r);
  }
  pieces[2]->transform().setLocalScale(Vec3(-1.5f, 1.5f, 1.5f));  // mirrored
  // Laid out like that before the scene is first drawn, as a loaded scene is.
  renderer().onSceneLoaded();
  step();
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().world().statics().memberCount(), 3u);
  const int left = 32 - 17, right = 32 + 17;  // 3 m: the camera sees 11.5 m over 64 pixels
  EXPECT_TRUE(near(at(left, 32), kRed));
  EXPECT_TRUE(near(at(right, 32), kRed)) << "the mirrored box faces the camera too";

  pieces[0]->transform().setPosition(Vec3(-3.0f, 3.0f, 0));
  pieces[1]->setEnabled(false);
  step();
  EXPECT_EQ(renderer().world().statics().memberCount(), 1u);
  EXPECT_TRUE(near(at(left, 32), kBlue)) << "moved away";
  EXPECT_TRUE(near(at(left, 32 - 17), kRed)) << "shown where it went, 3 m up";
  EXPECT_TRUE(near(at(32, 32), kBlue)) << "hidden";
  EXPECT_TRUE(near(at(right, 32), kRed));
}

// Far enough to span a few pixels, a round mesh draws with its low-detail version.
TEST_F(SceneRenderTest, ASphereFarAwayDrawsWithFewerTriangles) {
  addCamera(Vec3(0, 0, -5));
  MeshRenderer* ball = addMesh("Sphere", Vec3(0), Vec3(4.0f), kRed);
  const std::uint64_t full = ball->mesh->triangleCount(),
                      low = ball->mesh->lowDetail->triangleCount();
  ASSERT_LT(low * 4, full);
  step();
  EXPECT_EQ(renderer().stats().triangles, full);
  EXPECT_TRUE(near(at(32, 32), kRed));
  ball->transform().setPosition(Vec3(0, 0, 120));  // about two pixels across
  step();
  EXPECT_EQ(renderer().stats().triangles, low);
  EXPECT_TRUE(near(at(32, 32), kRed)) << "still there";
}

TEST_F(SceneRenderTest, ACameraDrawsIntoItsRenderTexture) {
  auto target = std::make_shared<RenderTexture>(16, 16);
  // This camera and its box stand 100 units away from the other camera. If it drew to the screen
  // instead of its texture, green or red would turn up there.
  Camera* mapCam = addCamera(Vec3(100, 0, -5), kGreen);
  mapCam->targetTexture = AssetRef<RenderTexture>(target);
  addMesh("Box", Vec3(100, 0, 0), Vec3(1.5f), kRed);
  addCamera(Vec3(0, 0, -5));  // the screen sees only its background
  step();
  // The texture must carry the number of the current frame, so it was drawn in this very step.
  EXPECT_EQ(target->lastDrawnFrame, engine().frameCount());
  EXPECT_TRUE(near(at(32, 32), kBlue));
}

TEST_F(SceneRenderTest, AMapCameraRedrawsItsTextureEveryFrameIntervalFrames) {
  auto target = std::make_shared<RenderTexture>(16, 16);
  Camera* mapCam = addCamera(Vec3(100, 0, -5), kGreen);
  mapCam->targetTexture = AssetRef<RenderTexture>(target);
  mapCam->frameInterval = 3;
  std::vector<std::uint64_t> drawn;
  for (int i = 0; i < 7; ++i) {
    step();
    if (target->lastDrawnFrame == engine().frameCount()) drawn.push_back(engine().frameCount());
  }
  const std::uint64_t first = drawn.empty() ? 0 : drawn.front();
  EXPECT_EQ(drawn, (std::vector<std::uint64_t>{first, first + 3, first + 6}));
}

TEST_F(SceneRenderTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  Camera* a = addCamera(Vec3(0));
  Camera* b = addCamera(Vec3(0));
  EXPECT_EQ(Camera::main(engine()), a);
  // The tag beats creation order, but only while the camera is enabled. The steps below walk
  // through the fallback: tagged and enabled, then the first enabled one, then null when none is
  // left.
  b->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(engine()), b);
  b->setEnabled(false);
  EXPECT_EQ(Camera::main(engine()), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(engine()), nullptr);
}

TEST_F(SceneRenderTest, TerrainBlendsItsLayersByTheWeightMap) {
  addCamera(Vec3(0, 10, 0), kBlue)->transform().setEulerAngles(Vec3(90, 0, 0));
  renderer().setAmbientColor(Vec3(1));  // lit by ambient alone: the layer colours show as they are
  SceneObject* ground = engine().createObject("Ground");
  // A terrain starts at its corner, so moving it by half its size of 20 centres it under the
  // camera.
  ground->transform().setPosition(Vec3(-10, 0, -10));
  auto* terrain = ground->addComponent<Terrain>();
  terrain->size = Vec3(20, 0, 20);
  terrain->alphamapResolution = 2;
  terrain->layers = {{AssetRef<Texture>(engine().assets().load<Texture>("White")), Vec2(1)},
                     {AssetRef<Texture>(engine().assets().load<Texture>("Black")), Vec2(1)}};
  // Size, resolution and layers are set before the data is reset and fetched, so the map used
  // below fits them.
  terrain->setTerrainData(nullptr);
  TerrainData& data = terrain->terrainData();
  step();
  EXPECT_TRUE(near(at(32, 32), Vec4(1)));
  // Merge layer 0 into layer 1 as the winter look does: all black.
  AlphaMap w = data.getAlphamaps();
  for (int x = 0; x < data.alphamapWidth(); ++x)
    for (int y = 0; y < data.alphamapHeight(); ++y) {
      // Layer 1 has to take the larger weight before layer 0 is cleared. Here max(1, 0) = 1 moves
      // over; in the other order both would end at 0.
      w(x, y, 1) = std::max(w(x, y, 0), w(x, y, 1));
      w(x, y, 0) = 0.0f;
    }
  // The edited map goes back through `setAlphamaps()`, and the next frame must pick it up without
  // the terrain being built anew.
  data.setAlphamaps(0, 0, w);
  step();
  EXPECT_TRUE(near(at(32, 32), kBlack));
}

}  // namespace
}  // namespace cl::test
