/*
 * Gives UI tests an engine with the UI installed and small builders that put scene JSON together
 * from nested strings. A test passes the output of canvas and box to load, then reaches the
 * resulting objects by path through rt.
 */
#pragma once

#include <string>

#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace cl::test {

// An engine with the UI types, injected input and the UI system on a 1280 x 720 screen.
class UiTest : public EngineTest {
 protected:
  UiTest() {
    registerUiTypes(engine().types());
    input = &installInput(engine(), InputBackendKind::Injected);
    installUi(engine());
    ui = engine().subsystem<UiSystem>();
  }

  // A failed assertion here leaves only this helper, so the calling test carries on.
  void load(const std::string& objects) {
    ASSERT_TRUE(engine().loadSceneFromText("Ui", R"({"objects": [)" + objects + "]}"));
  }
  RectTransform& rt(const char* path) {
    SceneObject* o = engine().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<RectTransform>();
  }
  // A rect object in scene JSON.
  static std::string box(const std::string& name, const std::string& rect, const std::string& more = "",
                         const std::string& children = "") {
    // Optional parts bring their own comma only when present, keeping the JSON valid. The rect
    // argument needs at least one field, because a comma precedes it.
    std::string s = R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect + "}" +
                    (more.empty() ? "" : ", " + more) + "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
  }
  static std::string canvas(const std::string& name, const std::string& children, int sortOrder = 0) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(}], "children": [)" + children + "]}";
  }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
};

}  // namespace cl::test
