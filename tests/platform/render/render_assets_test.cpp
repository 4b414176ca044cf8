/*
 * Checks what the renderer draws from, namely built-in meshes, materials, terrain weight maps and
 * image files, and the screenshots it writes. Each test starts with a 32 by 32 headless renderer.
 * A screenshot request is acted on by a later step() unless it is refused or cancelled first.
 * Tests that write files put the process id in the name, so that parallel runs keep apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/reflection.h"
#include "platform/render/image_io.h"
#include "platform/render/mesh_primitives.h"
#include "platform/render/terrain.h"
#include "render_fixture.h"

namespace cl::test {
namespace {

class RenderAssetsTest : public RenderTest {
 protected:
  void SetUp() override { install(32, 32, RenderMode::Headless); }
};

// The cross product of two edges must point the same way as the vertex normals. With x right, y up
// and z away from the viewer, the corners (0,0,0), (0,1,0), (1,0,0) run clockwise and give
// (0,0,-1), which points back at the viewer, so a positive dot product means clockwise from
// outside.
TEST_F(RenderAssetsTest, PrimitivesWindClockwiseSeenFromOutside) {
  for (const char* name : {"Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"}) {
    SCOPED_TRACE(name);
    auto mesh = engine().assets().load<Mesh>(name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0u);
    int wrong = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
      Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // Triangles of almost no area are skipped, since their cross product has no usable
      // direction.
      if (glm::length(face) > 1e-6f && glm::dot(face, a.normal + b.normal + c.normal) < 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(engine().assets().load<Mesh>("Plane")->bounds().extents(), Vec3(5, 0, 5));
  EXPECT_EQ(engine().assets().load<Mesh>("Cylinder")->bounds().extents(), Vec3(0.5f, 1, 0.5f));
}

TEST_F(RenderAssetsTest, MaterialInstancesAreOwnedByOneRenderer) {
  auto shared = std::make_shared<Material>(Vec4(1, 0, 0, 1));
  shared->setName("Red");
  SceneObject* a = engine().createObject("A");
  SceneObject* b = engine().createObject("B");
  auto* ra = a->addComponent<MeshRenderer>();
  auto* rb = b->addComponent<MeshRenderer>();
  ra->sharedMaterial = rb->sharedMaterial = AssetRef<Material>(shared);

  // The first material() call gives the renderer a copy of its own and later calls return that
  // same copy; writes through it must not show in the shared material.
  Material* own = ra->material();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(ra->material(), own);  // made once
  EXPECT_EQ(own->name(), "Red (Instance)");
  own->setColor(Material::kEmissionColor, Vec4(1));
  own->setTextureOffset(Material::kMainTex, Vec2(0.5f, 0));
  EXPECT_EQ(shared->getColor(Material::kEmissionColor), Vec4(0, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial->getTextureOffset(Material::kMainTex), Vec2(0));

  // Changing the shared one reaches every renderer still showing it.
  shared->setTextureOffset(Material::kDetailTex, Vec2(0.25f, 0.5f));
  EXPECT_EQ(rb->sharedMaterial->getTextureOffset("_DetailAlbedoMap"), Vec2(0.25f, 0.5f));
  // A new shared material drops the old instance.
  ra->setSharedMaterial(AssetRef<Material>(shared));
  EXPECT_EQ(ra->sharedMaterial.get(), shared.get());
  // The new instance is copied from the shared material again, so the emission of 1 written to the
  // old one is gone and black is back.
  EXPECT_EQ(ra->material()->getColor(Material::kEmissionColor), Vec4(0, 0, 0, 1));
}

TEST_F(RenderAssetsTest, MaterialFilesLoadAndReportBadEntries) {
  std::string error;
  auto road = engine().assets().load<Material>("Road", &error);
  ASSERT_TRUE(road) << error;
  EXPECT_TRUE(road->mainTexture());
  EXPECT_EQ(road->getTextureScale(Material::kMainTex), Vec2(1, 4));

  std::vector<std::string> problems;
  Json bad = Json::parse(
      R"({"colors": {"_Color": "red"}, "textures": {"_MainTex": {"texture": "NoSuchPicture"}}})");
  // Each bad entry adds one problem and loading goes on, so both are reported and a material still
  // comes back. The indexes below rely on colours being read before textures.
  auto m = Material::fromJson(bad, engine().assets(), "materials/Bad.json", problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("materials/Bad.json: colors._Color"), std::string::npos);
  EXPECT_NE(problems[1].find("textures._MainTex.texture"), std::string::npos);
  EXPECT_NE(problems[1].find("NoSuchPicture"), std::string::npos);
  EXPECT_EQ(m->color(), Vec4(1));  // what was wrong keeps its default
}

TEST_F(RenderAssetsTest, AMissingTextureInASceneIsReportedAndTheSceneLoads) {
  const char* scene = R"({"objects": [{"name": "Sign", "components": [
      {"type": "MeshRenderer", "mesh": "Box", "material": "Road"},
      {"type": "RawImage", "texture": "NoSuchPicture"}]}]})";
  ASSERT_TRUE(engine().loadSceneFromText("Broken", scene));
  EXPECT_TRUE(logged("NoSuchPicture"));
  EXPECT_TRUE(logged("/Sign"));
  SceneObject* sign = engine().find("/Sign");
  ASSERT_TRUE(sign);
  EXPECT_TRUE(sign->getComponent<MeshRenderer>()->mesh);
}

TEST_F(RenderAssetsTest, AlphamapsReadAndWriteBlocksClippedToTheMap) {
  TerrainData data(Vec3(10, 0, 10), 4, std::vector<TerrainLayer>(2));
  AlphaMap all = data.getAlphamaps();
  ASSERT_EQ(all.width(), 4);
  ASSERT_EQ(all.layers(), 2);
  EXPECT_EQ(all(3, 2, 0), 1.0f);
  EXPECT_EQ(all(3, 2, 1), 0.0f);
  AlphaMap block(3, 3, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) block(x, y, 1) = 0.5f;
  auto before = data.version();
  // Block cells 0 to 2 land on map cells 2 to 4, and the map ends at 3. So block(1, 1) sets (3,
  // 3), row and column 2 of the block are dropped, and (1, 1) keeps its weight.
  data.setAlphamaps(2, 2, block);  // overhangs the map by one cell each way
  EXPECT_GT(data.version(), before);
  AlphaMap after = data.getAlphamaps();
  EXPECT_EQ(after(3, 3, 1), 0.5f);
  // Layer 0 of the block was left at zero and overwrites the old weight of 1. The weights of a
  // cell are stored as given, not scaled to add up to 1.
  EXPECT_EQ(after(3, 3, 0), 0.0f);
  EXPECT_EQ(after(1, 1, 0), 1.0f);
  EXPECT_EQ(data.getAlphamaps(3, 3, 5, 5).width(), 1);
}

TEST_F(RenderAssetsTest, HeadlessDrawsOnlyTheFramesAScreenshotAsksFor) {
  auto dir = std::filesystem::temp_directory_path() / ("cl_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  addCamera(Vec3(0, 0, -5), Vec4(1, 0, 0, 1));
  step(3);
  EXPECT_EQ(renderer().framesDrawn(), 0u);
  EXPECT_FALSE(renderer().hasContext());

  renderer().requestScreenshot(dir / "shot.png");
  renderer().requestScreenshot(dir / "no-such-dir" / "shot.png");
  step(2);
  // Only the accepted request needs a frame, so one of the two steps draws and the other does not.
  EXPECT_EQ(renderer().framesDrawn(), 1u);
  // The one into a missing folder was refused at once, so its result comes first.
  ASSERT_EQ(renderer().screenshots().size(), 2u);
  EXPECT_FALSE(renderer().screenshots()[0].ok);
  EXPECT_TRUE(renderer().screenshots()[1].ok);
  EXPECT_TRUE(logged("no-such-dir"));

  std::string error;
  auto png = readImageFile(dir / "shot.png", error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width(), 32);
  EXPECT_EQ(png->height(), 32);
  // No mesh is in the scene, so the centre shows the camera's red background.
  EXPECT_TRUE(near(png->getPixel(16, 16), Vec4(1, 0, 0, 1)));
  std::filesystem::remove_all(dir);
}

// With three rows, file row 0 is compared with texture row 2, which starts at byte 2 * 7 * 4 = 56.
TEST_F(RenderAssetsTest, AWrittenPngReadsBackPixelForPixel) {
  const auto file =
      std::filesystem::temp_directory_path() / ("cl_png_" + std::to_string(::getpid()) + ".png");
  const int w = 7, h = 3;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  // As 37 is odd, the values do not repeat within 256 bytes, so the 84 bytes here all differ and a
  // swapped row, column or channel shows up.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::string error;
  ASSERT_TRUE(writePngFile(file, w, h, rgba, error)) << error;
  auto png = readImageFile(file, error);
  // Removed before the assertions, which would leave the test early.
  std::filesystem::remove(file);
  ASSERT_TRUE(png) << error;
  ASSERT_EQ(png->width(), w);
  ASSERT_EQ(png->height(), h);
  // Texture rows run from the bottom; the file's from the top.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
      EXPECT_EQ(png->pixels()[static_cast<std::size_t>((h - 1 - y) * w * 4 + x)],
                rgba[static_cast<std::size_t>(y * w * 4 + x)]);
}

TEST_F(RenderAssetsTest, AScreenshotNeverReplacesAnythingButAPictureAndNeverWaitsForLater) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("cl_shots_" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "precious.txt") << "keep me";
  // Writing through this link would overwrite the text file, which is read back below to show that
  // its content survived.
  fs::create_symlink(dir / "precious.txt", dir / "link.png");
  addCamera(Vec3(0, 0, -5));
  struct Case {
    fs::path path;
    const char* why;
  };
  const Case cases[] = {
      {dir / "folder", "is not a regular file"},
      {dir / "link.png", "is not a regular file"},
      {dir / "missing" / "shot.png", "does not exist"},
      {"", "no file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string error;
    EXPECT_FALSE(renderer().requestScreenshot(c.path, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_FALSE(renderer().screenshotPending());
  }
  step(2);
  EXPECT_EQ(renderer().framesDrawn(), 0u);
  std::ifstream in(dir / "precious.txt");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep me");

  // A screenshot whose frame was not drawn is dropped, not written by some later frame.
  ASSERT_TRUE(renderer().requestScreenshot(dir / "later.png"));
  // Cancelling also adds a failed result to the list, and the steps that follow must not bring the
  // request back.
  renderer().cancelScreenshots("no frame was drawn");
  EXPECT_FALSE(renderer().screenshotPending());
  EXPECT_FALSE(renderer().screenshots().back().ok);
  step(2);
  EXPECT_FALSE(fs::exists(dir / "later.png"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cl::test
