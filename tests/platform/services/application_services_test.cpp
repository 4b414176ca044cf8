/*
 * Runs ApplicationServices on a test engine with hooks standing in for the operating system, so
 * that what reaches a hook can be compared with what the service returns and remembers. A table
 * sends addresses through both the static check and openUrl, which have to agree on every row. The
 * second test lets the URL hook fail, then checks that the screen and clipboard setters call their
 * hook and also keep the value for their getters. The hooks are set before the calls they observe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/application_services.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

class ApplicationServicesTest : public test::EngineTest {};

TEST_F(ApplicationServicesTest, OpensOnlyHttpsAddressesThroughTheHook) {
  struct Case {
    const char* address;
    bool accepted;
  };
  const Case cases[] = {{"https://play.google.com/store/apps/details?id=com.x", true},
                        {"https://example.com", true},
                        {"http://play.google.com/store", false},
                        {"https://", false},
                        {"https:///path", false},
                        {"https://user@evil.com/", false},
                        {"https://a.com/ b", false},
                        {"https://a.com/\"$(reboot)\"", false},
                        {"javascript:alert(1)", false},
                        {"file:///etc/passwd", false},
                        {"", false}};
  std::vector<std::string> handed;
  ApplicationServices& s = ApplicationServices::of(engine());
  ApplicationServices::Hooks hooks;
  hooks.openUrl = [&](const std::string& url) {
    handed.push_back(url);
    return true;
  };
  s.setHooks(hooks);
  std::vector<std::string> accepted;
  for (const Case& c : cases) {
    EXPECT_EQ(ApplicationServices::isHttpsAddress(c.address), c.accepted) << c.address;
    EXPECT_EQ(s.openUrl(c.address, "Test"), c.accepted) << c.address;
    if (c.accepted) accepted.push_back(c.address);
  }
  // Equal lists show that refused addresses never reached the hook, and that the accepted ones
  // arrived once, unchanged and in table order: here the first two rows.
  EXPECT_EQ(handed, accepted);
  EXPECT_EQ(s.openedUrls(), accepted);
  EXPECT_TRUE(logged(
      "Test: the address \"http://play.google.com/store\" is not an https address; not opened"));
}

TEST_F(ApplicationServicesTest, AFailingHandlerIsReportedAndScreenAndClipboardReachTheHooks) {
  ApplicationServices& s = ApplicationServices::of(engine());
  bool neverSleep = false;
  std::string clip;
  s.setHooks({.openUrl = [](const std::string&) { return false; },
              .screenSleep = [&](bool on) { neverSleep = on; },
              .clipboard = [&](const std::string& text) { clip = text; }});
  // The address itself is acceptable, so the false comes from the hook's answer.
  EXPECT_FALSE(s.openUrl("https://example.com", "Menu"));
  EXPECT_TRUE(logged("Menu: the system could not open \"https://example.com\""));
  s.setScreenNeverSleeps(true);
  EXPECT_TRUE(neverSleep);
  EXPECT_TRUE(s.screenNeverSleeps());
  s.setClipboardText("hello");
  EXPECT_EQ(clip, "hello");
  EXPECT_EQ(s.clipboardText(), "hello");
}

}  // namespace
}  // namespace cl
