/*
 * Builds the pieces the render tests share: an engine with the UI and a renderer, cameras with a
 * plain background, and unlit meshes whose pixels show their colour directly. `install()` has to
 * run before `renderer()` or `at()` is used, because it sets the pointer they follow.
 */
#include "render_fixture.h"

#include <cmath>
#include <sstream>

#include "platform/ui/ui.h"

namespace cl::test {

void RenderTest::install(int width, int height, RenderMode mode) {
  registerUiTypes(engine().types());
  registerRenderTypes(engine().types());
  installUi(engine());
  RenderOptions options;
  options.mode = mode;
  options.width = width;
  options.height = height;
  renderer_ = &installRenderer(engine(), options);
}

Camera* RenderTest::addCamera(Vec3 position, Vec4 background, float yaw) {
  SceneObject* o = engine().createObject("Camera");
  o->transform().setPosition(position);
  o->transform().setEulerAngles(Vec3(0, yaw, 0));
  auto* c = o->addComponent<Camera>();
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = background;
  return c;
}

std::shared_ptr<Material> RenderTest::unlit(Vec4 colour) {
  auto m = std::make_shared<Material>(colour);
  m->shading = ShadingModel::Unlit;
  m->setName("Unlit");
  return m;
}

MeshRenderer* RenderTest::addMesh(const std::string& mesh, Vec3 position, Vec3 scale, Vec4 colour,
                                  SceneObject* parent) {
  SceneObject* o = engine().createObject(mesh, parent);
  // Position is in world space while scale is local, so under a parent the mesh still lands at
  // `position` but takes on the parent's scale.
  o->transform().setPosition(position);
  o->transform().setLocalScale(scale);
  auto* r = o->addComponent<MeshRenderer>();
  r->mesh = AssetRef<Mesh>(engine().assets().load<Mesh>(mesh));
  // Every mesh gets a material of its own, so a test can change one without touching the others.
  // Tests about sharing must assign a common material themselves.
  r->sharedMaterial = AssetRef<Material>(unlit(colour));
  return r;
}

::testing::AssertionResult near(Vec4 a, Vec4 e, float tolerance) {
  // Stops at the first channel that is too far off and reports the whole colour, which makes a
  // failed pixel check readable.
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - e[i]) > tolerance) {
      std::ostringstream s;
      s << "got (" << a.x << ", " << a.y << ", " << a.z << "), want (" << e.x << ", " << e.y << ", " << e.z << ")";
      return ::testing::AssertionFailure() << s.str();
    }
  return ::testing::AssertionSuccess();
}

}  // namespace cl::test
