/*
 * Feeds hand-built SDL events to the SDL backend and checks that they come out of the same queries
 * as injected input. The helpers fill in just the event fields these tests need, send() passes an
 * event on, and step() applies what has arrived. Positions are converted on the way, from SDL's
 * top-left origin to a bottom-left one, and that needs the screen size set beforehand.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace cl {
namespace {

class SdlInputTest : public test::EngineTest {
 protected:
  // Mouse heights are flipped against 600, and finger positions, which SDL gives as fractions, are
  // scaled by 800 and 600. Changing this size changes the positions expected below.
  SdlInputTest() : input(installInput(engine(), InputBackendKind::Sdl)) { input.setScreenSize(800, 600); }
  void send(SDL_Event e) { input.handleSdlEvent(&e); }
  static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // SDL marks mouse events made from touches with a special device id in which; the default of 0
  // stands for an ordinary mouse.
  static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  Input& input;
};

TEST_F(SdlInputTest, KeysMouseAndFingersArriveInScreenPixelsFromTheBottomLeft) {
  send(key(SDL_KEYDOWN, SDLK_UP));
  send(key(SDL_KEYDOWN, SDLK_2));
  send(key(SDL_KEYDOWN, SDLK_2, true));  // auto-repeat adds nothing
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));  // a finger's echo: ignored
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL's finger ids can be large, so this one is given the small id 1, while 0 belongs to the
  // mouse.
  finger.tfinger.fingerId = 991;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  send(finger);
  step();
  EXPECT_TRUE(input.keyPressed(Key::Up));
  EXPECT_TRUE(input.keyPressed("2"));
  // Just the mouse and the finger count. The echo would otherwise have added a touch or moved the
  // mouse to (300, 300).
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.findTouch(0)->position, Vec2(100, 600 - 50));  // the mouse, flipped
  ASSERT_NE(input.findTouch(1), nullptr);
  // A quarter of 800 is 200 across; a quarter of 600 is 150 from the top, which is 450 from the
  // bottom.
  EXPECT_EQ(input.findTouch(1)->position, Vec2(200, 450));

  send(key(SDL_KEYUP, SDLK_UP));
  send(mouseButton(SDL_MOUSEBUTTONUP, 100, 50));
  step();
  EXPECT_TRUE(input.keyReleased(Key::Up));
  EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Ended);
  // The finger had no event in this frame, so it stays down, untouched by the mouse's release.
  EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace cl
