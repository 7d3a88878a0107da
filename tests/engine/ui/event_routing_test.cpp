// Pointer events from fingers: which object a touch reaches (the topmost UI
// graphic that takes it, else the nearest collider a world raycaster meets), and the sequence of
// enter, down, move, drag, up, click and exit it gets.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world_raycaster.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/support/pointer_recorder.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using namespace engine;

// Gathers the events of a test in one shared list of strings, so the order in which different
// objects react can be compared directly. Recorder components write entries such as "Box:down" and
// the buttons' click listeners write "Play:clicked". A test builds a scene, steps once so it is
// laid out, moves fingers in screen pixels and compares the whole list, so an extra event fails it
// just as a lost one does. The last test skips fingers and asks the event system directly what
// lies under a point.
std::vector<std::string>& g_events = test_support::PointerRecorder::Events();
using Recorder = test_support::PointerRecorder;

// An image with a hole: points inside `hole` (screen pixels) miss it.
class HoledImage : public UIImage {
 public:
  Rect hole;
  // The camera is ignored because `hole` is already in screen pixels. Returning false turns down
  // only this point; the search then goes on to whatever lies below.
  bool IsRaycastLocationValid(Vector2 p, const Camera*) override { return !hole.Contains(p); }
};

class Routing : public UiFixture {
 protected:
  // The list outlives each fixture, so entries of an earlier test would otherwise show up in the
  // next one's comparison.
  Routing() { g_events.clear(); }

  // The listener keeps the pointer `name`, not a copy of the text, so pass a string that outlives
  // the button, such as a literal. Its ":clicked" differs from the recorder's ":click", which
  // tells a button's own click from a raw pointer click.
  Button& AddButton(engine::Scene& scene, Transform& parent, const char* name, Vector2 at) {
    auto& node = Node(scene, name, &parent, at, {200, 100});
    node.GetGameObject().AddComponent<UIImage>();
    auto& button = node.GetGameObject().AddComponent<Button>();
    button.OnClick().AddListener([name] { g_events.push_back(std::string(name) + ":clicked"); });
    return button;
  }
  // A box collider 2 units wide at the world origin, seen by a main camera
  // that shows 10 units of height: the box covers screen x 348..732, y 768..1152.
  void AddWorld(engine::Scene& scene) {
    auto& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(true);
    // The size is half the visible height, so 10 units fill 1920 pixels, 192 pixels a unit. The
    // box's 2 units become 384 pixels around the screen centre (540, 960), which gives 540 - 192 =
    // 348 to 540 + 192 = 732 across.
    camera.SetOrthographicSize(5);
    auto& box = scene.CreateObject("Box");
    box.AddComponent<BoxCollider2D>().Size = {2, 2};
    box.AddComponent<Recorder>();
  }
};

TEST_F(Routing, ATapOnAButtonCallsItsClickListenersOnce) {
  Build([&](engine::Scene& scene, Transform& canvas) { AddButton(scene, canvas, "Play", {300, 400}); });
  app.Step();
  // Off centre but inside: the button covers x 200 to 400 and y 350 to 450.
  app.Tap({310, 410});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
}

TEST_F(Routing, AButtonOnACameraCanvasIsTappedWhereTheCameraShowsIt) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddButton(scene, canvas, "Play", {300, 400});
    auto& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({5, 5, -20});  // anywhere: the canvas stands in front of it
    auto& camera = eye.AddComponent<Camera>();
    auto& c = *canvas.GetGameObject().GetComponent<Canvas>();
    c.SetRenderMode(RenderMode::ScreenSpaceCamera);
    c.SetWorldCamera(&camera);
    c.SetPlaneDistance(50);
  });
  app.Step();
  // The button's right edge is at x 400, so this point is 10 pixels inside it and the next one 10
  // pixels outside. A canvas placed or scaled wrongly before the camera would shift that edge and
  // change the number of clicks.
  app.Tap({390, 440});
  app.Tap({410, 440});  // just right of it
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
}

TEST_F(Routing, NoClickWhenTheFingerLiftsElsewhereOrTheButtonIsNotInteractable) {
  Build([&](engine::Scene& scene, Transform& canvas) { AddButton(scene, canvas, "Play", {300, 400}); });
  app.Step();
  app.Down(0, {300, 400});
  app.Step();
  // The step after each change gives press, move and lift a frame of their own, so the lift is
  // judged with the finger already away from the button.
  app.Move(0, {900, 1500});
  app.Step();
  app.Up(0, {900, 1500});
  app.Step();
  EXPECT_TRUE(g_events.empty());

  // Nothing was recorded so far, so the list needs no clearing before this second half.
  Get<Button>("Play").SetInteractable(false);
  app.Tap({300, 400});
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Routing, ATouchBlockingGroupOverAButtonKeepsItFromThePress) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddButton(scene, canvas, "Play", {300, 400});
    // Created after the button, the cover is drawn over it, and it spans the whole screen. Its
    // colour is fully transparent, yet it still takes touches: what counts is the raycast, not
    // what can be seen.
    auto& cover = Node(scene, "Cover", &canvas, {540, 960}, {1080, 1920});
    cover.GetGameObject().AddComponent<UIImage>().SetColor(Color::Clear());
    cover.GetGameObject().AddComponent<CanvasGroup>();
  });
  app.Step();
  app.Tap({300, 400});
  EXPECT_TRUE(g_events.empty());
  // The same cover, no longer blocking: the press reaches the button below.
  Get<CanvasGroup>("Cover").SetBlocksRaycasts(false);
  app.Tap({300, 400});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
}

TEST_F(Routing, AGroupThatIsNotInteractableKeepsItsButtonsFromClicking) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& panel = Node(scene, "Panel", &canvas, {540, 960}, {1080, 1920});
    // The panel has no graphic, so it cannot take the press itself. The click is lost only because
    // the button asks the groups above it; its own interactable flag is never changed.
    panel.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    AddButton(scene, panel, "Play", {300, 400});
  });
  app.Step();
  app.Tap({300, 400});
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(Get<Button>("Play").IsInteractable());
}

TEST_F(Routing, ARaycastFilterThatRejectsAPointLetsThePressThroughToWhatLiesBelow) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddButton(scene, canvas, "Play", {300, 400});
    auto& layer = Node(scene, "Guard", &canvas, {540, 960}, {1080, 1920});
    // The hole spans x 250 to 350 and y 350 to 450, only the middle of the button's 200 to 400.
    // That leaves a strip on either side where the button lies under a part of the layer that
    // takes touches.
    layer.GetGameObject().AddComponent<HoledImage>().hole = {250, 350, 100, 100};
    layer.GetGameObject().AddComponent<Recorder>();
  });
  app.Step();
  app.Tap({300, 400});  // inside the hole
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
  g_events.clear();
  app.Tap({380, 420});  // on the button, outside the hole: the layer takes it
  EXPECT_EQ(g_events, (std::vector<std::string>{"Guard:enter", "Guard:down", "Guard:up", "Guard:click", "Guard:exit"}));
}

TEST_F(Routing, ATouchOnAButtonsLabelReachesTheButton) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    Button& button = AddButton(scene, canvas, "Play", {300, 400});
    // The label is a child of the button and is drawn over its image, but has no click handler.
    // The click has to climb from the label to the parent that handles it.
    auto& label = *scene.CreateObject<RectTransform>("Label", &button.GetTransform()).GetNode<RectTransform>();
    label.GetGameObject().AddComponent<Text>().SetText("Play");
  });
  app.Step();
  app.Tap({300, 400});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
}

TEST_F(Routing, AColliderGetsTheTouchWhenNoUiIsOverIt) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddWorld(scene);
    AddButton(scene, canvas, "Play", {300, 400});
  });
  app.Step();
  app.Tap({540, 960});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));
  g_events.clear();
  app.Tap({300, 400});  // the button, not the world behind it
  EXPECT_EQ(g_events, (std::vector<std::string>{"Play:clicked"}));
}

TEST_F(Routing, UiOverAColliderKeepsTheWorldFromReacting) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddWorld(scene);
    // The panel covers x 340 to 740 and y 760 to 1160, a little more than the box on all sides. It
    // has no handler, so an empty list shows that a graphic stops the touch even when nothing on
    // it reacts.
    Node(scene, "Panel", &canvas, {540, 960}, {400, 400}).GetGameObject().AddComponent<UIImage>();
  });
  app.Step();
  app.Tap({540, 960});
  EXPECT_TRUE(g_events.empty());
}

// A stand-in for another physics module: every ray meets its object, while it lives, at `distance`.
class FixedDistanceRaycaster : public Subsystem, public WorldRaycaster {
 public:
  FixedDistanceRaycaster(GameObject& object, float distance) : _object(&object), _distance(distance) {}
  bool RaycastWorld(const Ray& ray, WorldRaycastHit& hit) override {
    // Once its object is gone the caster reports no hit, so it cannot win the comparison of
    // distances with an empty target.
    if (!_object) return false;
    hit = {_object.Get(), ray.GetPoint(_distance), _distance};
    return true;
  }

 private:
  Handle<GameObject> _object;
  float _distance;
};

TEST_F(Routing, OfSeveralWorldRaycastersTheNearestHitTakesTheTouch) {
  // The main camera stands 10 units before the 2D plane, so the box is met at distance 10.
  const struct {
    // One distance on either side of the box's 10: at 4 the other object is nearer and wins, at 25
    // the box does.
    float otherDistance;
    const char* taker;
  } cases[] = {{4, "Near"}, {25, "Box"}};
  for (const auto& c : cases) {
    g_events.clear();
    GameObject* other = nullptr;
    Build([&](engine::Scene& scene, Transform&) {
      AddWorld(scene);
      // The comparison goes through std::string because two `const char*` would be compared by
      // address. In the second case the object is called "Far" and also records, so a wrong winner
      // would show by name.
      other = &scene.CreateObject(c.taker == std::string("Near") ? "Near" : "Far");
      other->AddComponent<Recorder>();
    });
    app.Step();
    app.App().Add(std::make_unique<FixedDistanceRaycaster>(*other, c.otherDistance));
    app.Tap({540, 960});
    // Must be an ASSERT: it ends the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(g_events.empty()) << c.otherDistance;
    EXPECT_EQ(g_events.front(), std::string(c.taker) + ":enter") << c.otherDistance;
  }
}

TEST_F(Routing, AFingerThatIsDownMovingOntoAColliderEntersIt) {
  Build([&](engine::Scene& scene, Transform&) { AddWorld(scene); });
  app.Step();
  app.Down(0, {100, 960});  // empty space beside the box
  app.Step();
  EXPECT_TRUE(g_events.empty());
  app.Move(0, {540, 960});
  app.Step();
  app.Move(0, {1000, 960});
  app.Step();
  app.Up(0, {1000, 960});
  app.Step();
  // The press began on empty space, so the box gets neither down, drag, up nor click, only the
  // finger passing over it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Box:enter", "Box:exit"}));
}

TEST_F(Routing, APressedObjectGetsTheUpWhereverTheFingerLiftsAndDragsPastTheThreshold) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& a = Node(scene, "A", &canvas, {300, 400}, {100, 100});
    a.GetGameObject().AddComponent<UIImage>();
    a.GetGameObject().AddComponent<Recorder>();
  });
  app.Step();
  app.Down(0, {300, 400});
  app.Step();
  app.Move(0, {305, 400});  // under the threshold of 10 pixels
  app.Step();
  app.Move(0, {320, 400});
  app.Step();
  app.Move(0, {700, 400});  // off the object
  app.Step();
  app.Up(0, {700, 400});
  app.Step();
  // The number after "drag" is the movement since the previous step, not since the press: 320 -
  // 305 = 15, then 700 - 320 = 380. The first 5 pixels give no event; at 20 pixels from the press,
  // begin and the first drag come in the same step. A ends at x 350, so at 700 the exit comes
  // before that step's drag. On lifting, up precedes end, and there is no click.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A:enter", "A:down", "A:begin", "A:drag 15", "A:exit", "A:drag 380",
                                                "A:up", "A:end"}));
}

TEST_F(Routing, AHandlerThatThrowsIsLoggedAndTheEventGoesOn) {
  class Thrower : public Component, public IPointerDownHandler {
   public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
  };
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& a = Node(scene, "A", &canvas, {300, 400}, {100, 100});
    a.GetGameObject().AddComponent<UIImage>();
    a.GetGameObject().AddComponent<Thrower>();
    a.GetGameObject().AddComponent<Recorder>();
  });
  app.Step();
  app.Down(0, {300, 400});
  app.Step();
  EXPECT_TRUE(app.Log().Contains(LogLevel::Error, "broken handler"));
  EXPECT_TRUE(app.Log().Contains(LogLevel::Error, "A/"));
  // The recorder on the same object still gets its down, so an exception ends only the handler
  // that threw it, not the delivery to the others.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A:enter", "A:down"}));
}

TEST_F(Routing, TwoFingersPressTwoButtonsIndependently) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    AddButton(scene, canvas, "Left", {200, 400});
    AddButton(scene, canvas, "Right", {800, 400});
  });
  app.Step();
  app.Down(0, {200, 400});
  app.Down(1, {800, 400});
  app.Step();
  // The second finger lifts first. Its click comes out first and leaves the other press intact, so
  // each finger must remember its own pressed object.
  app.Up(1, {800, 400});
  app.Step();
  app.Up(0, {200, 400});
  app.Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Right:clicked", "Left:clicked"}));
}

TEST_F(Routing, WhatAPointHitsFollowsEveryChangeOfTheTreeAndOfTouchFlagsAtOnce) {
  // Two overlapping images, "Top" drawn over "Below", inside a group; each
  // change is made between two raycasts with no frame in between.
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& group = Node(scene, "Group", &canvas, {540, 960}, {1080, 1920});
    group.GetGameObject().AddComponent<CanvasGroup>();
    Node(scene, "Below", &group, {500, 500}, {400, 400}).GetGameObject().AddComponent<UIImage>();
    Node(scene, "Top", &group, {500, 500}, {200, 200}).GetGameObject().AddComponent<UIImage>();
  });
  app.Step();
  EventSystem& events = EventSystem::Current();
  auto hitAt = [&](Vector2 at) {
    GameObject* hit = events.Raycast(at).gameObject.Get();
    return hit ? hit->Name() : std::string("nothing");
  };
  auto& top = Get("Top");
  auto& below = Get("Below");
  struct Change {
    const char* what;
    std::function<void()> make;
    const char* hit;
  };
  // The changes add up: each starts from the state the one before it left, so their order matters
  // and most are undone by the next. From the filter on, nothing is put back.
  const Change changes[] = {
      {"as built", [] {}, "Top"},
      {"the top image stops taking touches", [&] { top.GetComponent<UIImage>()->SetRaycastTarget(false); }, "Below"},
      {"it takes them again", [&] { top.GetComponent<UIImage>()->SetRaycastTarget(true); }, "Top"},
      {"the top object goes inactive", [&] { top.SetActive(false); }, "Below"},
      {"and comes back", [&] { top.SetActive(true); }, "Top"},
      {"the top image is disabled", [&] { top.GetComponent<UIImage>()->SetEnabled(false); }, "Below"},
      {"and enabled", [&] { top.GetComponent<UIImage>()->SetEnabled(true); }, "Top"},
      {"the lower image moves last in drawing order", [&] { below.GetTransform().SetAsLastSibling(); }, "Below"},
      {"and back", [&] { below.GetTransform().SetAsFirstSibling(); }, "Top"},
      {"the top image moves away",
       [&] {
         RectOf("Top").SetAnchoredPosition({900, 1500});
       },
       "Below"},
      {"and back",
       [&] {
         RectOf("Top").SetAnchoredPosition({500, 500});
       },
       "Top"},
      {"a filter on the top image turns the point down",
       [&] {
         // The hole covers 400 to 600 both ways, exactly the top image's rectangle. The plain
         // image on the same object would accept the point, so one filter saying no is enough to
         // rule the object out.
         top.AddComponent<HoledImage>().hole = {400, 400, 200, 200};
       },
       "Below"},
      {"the group stops blocking touches", [&] { Get<CanvasGroup>("Group").SetBlocksRaycasts(false); }, "nothing"},
      {"a group below it that ignores its parents takes them again",
       [&] {
         // The outer group stays non-blocking. "Top" is a sibling, not a child, of "Below", so
         // this inner group does not bring it back.
         auto& inner = below.AddComponent<CanvasGroup>();
         inner.SetIgnoreParentGroups(true);
       },
       "Below"},
      {"an image added to a new object over it",
       [&] {
         // Position (200, 200) is the middle of the 400x400 parent, which is (500, 500) on screen.
         // As a child of "Below" the cover is drawn over it and falls under the inner group, so it
         // takes touches too.
         auto& cover = Node(Scene(), "Cover", &below.GetTransform(), {200, 200}, {100, 100});
         cover.GetGameObject().AddComponent<UIImage>();
       },
       "Cover"},
  };
  for (const Change& c : changes) {
    // Every step fails at the same EXPECT, so the trace is what names the change that went wrong.
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(hitAt({500, 500}), c.hit);
  }
}

}  // namespace
}  // namespace ui_test
