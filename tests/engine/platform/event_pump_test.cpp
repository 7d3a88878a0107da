// SDL events become fingers, keys and lifecycle notifications: positions
// flipped to a lower-left origin in frame pixels, the mouse and each touch a
// finger of its own, key names, pause, focus and quit sent once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/window.h"
#include "tests/support/test_app.h"

namespace {

using engine::Finger;
using engine::Vector2;

// Hands hand-built SDL events to an EventPump and checks what reaches the rest of the engine.
// Finger events are gathered as text in log, key states are read through Input, and a Lifecycle
// component writes application notifications to calls. Fingers and keys are checked after
// app.Step, while the lifecycle tests never step, because those notifications arrive during Handle
// or Poll. The window is shared by the whole suite; the app, the scene and the pump are new for
// each test.
class Lifecycle : public engine::Component {
 public:
  std::vector<std::string>* calls = nullptr;

 protected:
  void OnApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls->push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { calls->push_back("quit"); }
};

class EventPumpTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is constructed, which matters because the pump member
  // dereferences this pointer.
  static void SetUpTestSuite() { window = new engine::Window({.size = {200, 100}, .headless = true}); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    auto& fingers = app.App().GetFingers();
    downs = fingers.FingerDown.Subscribe([this](const Finger& f) { log.push_back("down " + Describe(f)); });
    ups = fingers.FingerUp.Subscribe([this](const Finger& f) { log.push_back("up " + Describe(f)); });
    updates = fingers.FingerUpdate.Subscribe([this](const Finger& f) {
      // Updates without movement are left out, so a finger that is merely held adds nothing to the
      // log.
      if (f.ScreenDelta().SqrMagnitude() > 0) log.push_back("move " + Describe(f));
    });
    scene.CreateObject("Watcher").AddComponent<Lifecycle>().calls = &calls;
  }

  // Coordinates are cut to five characters, not rounded to fixed decimals: 10.5 becomes "10.50",
  // 0.5 becomes "0.500" and 100 becomes "100.0".
  static std::string Describe(const Finger& f) {
    return std::to_string(f.Index) + " " + std::to_string(f.ScreenPosition.x).substr(0, 5) + "," +
           std::to_string(f.ScreenPosition.y).substr(0, 5);
  }

  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the member that belongs to the type has to be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    pump.Handle(e);
  }
  // SDL gives touch positions as fractions of the window, from 0 to 1 with the origin at the upper
  // left, unlike the mouse's whole pixels.
  void Touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    pump.Handle(e);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    pump.Handle(e);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    pump.Handle(e);
  }

  inline static engine::Window* window = nullptr;
  test_support::TestApp app;
  // Uses app and so has to be declared after it; pump likewise needs app and the window.
  engine::Scene& scene = app.Load([](engine::Scene&) {});
  engine::EventPump pump{*window, {app.App().GetFingers(), app.App().GetKeyboard(), app.App()}};
  std::vector<std::string> log;
  std::vector<std::string> calls;
  // Declared last and so destroyed first, while the log their handlers write to and the app still
  // exist.
  engine::Subscription downs, ups, updates;
};

TEST_F(EventPumpTest, TheMouseIsFingerZeroAtTheFlippedCentreOfItsPixel) {
  // In the window of 200 by 100, pixel (10, 0) has its centre at x = 10.5 and, counted from below,
  // y = 100 - 0.5 = 99.5.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 0);
  app.Step();
  Mouse(SDL_MOUSEMOTION, 20, 99);
  app.Step();
  Mouse(SDL_MOUSEMOTION, 30, 50);  // moves only count while the button is held
  Mouse(SDL_MOUSEBUTTONUP, 30, 50);
  app.Step();
  Mouse(SDL_MOUSEMOTION, 40, 40);
  // Neither the move after the release nor the right button may add a line to the log.
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 40, SDL_BUTTON_RIGHT);
  app.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 10.50,99.50", "move 0 20.50,0.500", "move 0 30.50,49.50",
                                           "up 0 30.50,49.50"}));
}

TEST_F(EventPumpTest, EachTouchIsAFingerOfItsOwnAtTheLowestFreeIndex) {
  Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
  // Fractions are scaled without the half pixel of the mouse: 0.25 * 200 = 50 and (1 - 0.25) * 100
  // = 75.
  Touch(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  Touch(SDL_FINGERDOWN, 78, 0.5f, 1.0f);
  app.Step();
  Touch(SDL_FINGERUP, 77, 0.25f, 0.25f);
  Touch(SDL_FINGERMOTION, 99, 0.9f, 0.9f);  // a finger that never went down is ignored
  app.Step();
  // Index 1 was freed by touch 77, so this new touch gets it although index 2 is still in use.
  Touch(SDL_FINGERDOWN, 79, 1.0f, 0.0f);
  app.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 0.500,99.50", "down 1 50.00,75.00", "down 2 100.0,0.000",
                                           "up 1 50.00,75.00", "down 1 200.0,100.0"}));
}

TEST_F(EventPumpTest, KeysArriveByNameAndRepeatsAreNotPresses) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  const Case cases[] = {{SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"}, {SDLK_a, "A"},
                        {SDLK_LEFT, "Left"},   {SDLK_RETURN, "Return"}, {SDLK_AC_BACK, "Escape"}};
  for (const Case& c : cases) EXPECT_STREQ(engine::EventPump::KeyName(c.key), c.name);

  Key(SDL_KEYDOWN, SDLK_SPACE);
  app.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown("Space"));
  // A repeat comes while the key is held: it must keep GetKey true without counting as another
  // press.
  Key(SDL_KEYDOWN, SDLK_SPACE, true);
  app.Step();
  EXPECT_FALSE(engine::Input::GetKeyDown("Space"));
  EXPECT_TRUE(engine::Input::GetKey("Space"));
  Key(SDL_KEYUP, SDLK_SPACE);
  // The release and this press fall in the same step, and both must be visible after it. The back
  // key shares the name "Escape" with the escape key.
  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  app.Step();
  EXPECT_TRUE(engine::Input::GetKeyUp("Space"));
  EXPECT_TRUE(engine::Input::GetKeyDown("Escape"));
}

TEST_F(EventPumpTest, FocusPauseAndQuitReachTheComponentsOnceEach) {
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  pump.Handle(background);  // already paused by the minimise
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(pump.Poll());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Goes through SDL's own queue, so that Poll has to fetch it; SDL_PushEvent returns 1 when the
  // event was added.
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(pump.Poll());
  SDL_Event terminating{};
  terminating.type = SDL_APP_TERMINATING;
  // A second reason to quit, which must not call the components again.
  pump.Handle(terminating);
  EXPECT_TRUE(pump.QuitRequested());
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(EventPumpTest, AHiddenWindowPausesUntilItShowsAgain) {
  WindowEvent(SDL_WINDOWEVENT_SHOWN);  // not paused: nothing to resume
  WindowEvent(SDL_WINDOWEVENT_HIDDEN);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused
  // One show ends the pause although both hiding and minimising asked for it: pauses are not
  // counted.
  WindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
