// UI in scene files: rect transforms and UI components read from JSON with
// their fields, sprites and fonts as assets, and controls whose events call
// registered methods, with fixed or passed-on arguments, on copies too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_file.h"
#include "engine/content/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "tests/support/engine_types.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using namespace engine;

// What the scene's controls call.
class Scoreboard : public Component {
 public:
  // One list for every method, so the order of calls across several controls can be compared in a
  // single check.
  std::vector<std::string> calls;
  void Reset() { calls.push_back("Reset"); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Sound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
  // The cast cuts the fraction off. 0.25 is exact in binary, so 0.25 * 100 gives 25 with no
  // rounding to worry about; keep to such values when testing with it.
  void Volume(float v) { calls.push_back("Volume " + std::to_string(static_cast<int>(v * 100))); }
  void Say(std::string s) { calls.push_back("Say " + s); }
};

// Registers every type and method name the scene texts use. This happens in the constructor, so
// the names are known before a test body loads anything.
class SceneFile : public UiFixture {
 protected:
  SceneFile() {
    TypeRegistry& types = app.App().Get<Content>().Types();
    test_support::RegisterEngineTypes(types);
    RegisterUiTypes(types);
    // The name is added only if the app's registry does not have it yet. The methods below go
    // through a static call instead, and are registered again for each test with the same
    // pointers.
    if (!types.Find("Scoreboard")) types.Component<Scoreboard>("Scoreboard");
    CallableMethods::Register("Reset", &Scoreboard::Reset);
    CallableMethods::Register("Add", &Scoreboard::Add);
    CallableMethods::Register("Sound", &Scoreboard::Sound);
    CallableMethods::Register("Volume", &Scoreboard::Volume);
    CallableMethods::Register("Say", &Scoreboard::Say);
  }
  // Builds the scene from the text, then runs one frame, so tests look at controls that have been
  // through a frame and not only been read.
  void LoadText(const std::string& json) {
    app.Load([&](engine::Scene& scene) { LoadSceneText(scene, "test.scene.json", json); });
    app.Step();
  }
};

// Play and Mute are anchored to the canvas's lower-left corner, so their anchoredPosition is also
// the point where a test taps them. Play's three calls carry fixed arguments or none, while Mute
// and Volume are marked dynamic and hand on the control's own new value. Board stands outside the
// canvas and is found by its name.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Board", "components": [{"type": "Scoreboard"}]},
  {"name": "Canvas", "node": {"kind": "RectTransform"},
   "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
   "children": [
     {"name": "Play", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                               "sizeDelta": [200, 100], "anchoredPosition": [300, 400]},
      "components": [
        {"type": "Image", "sprite": {"asset": "sprites/button.sprite.json"}, "imageType": 1, "color": [1, 0.5, 0.5, 1]},
        {"type": "Button", "onClick": [
          {"target": {"ref": "Board", "component": "Scoreboard"}, "method": "Reset"},
          {"target": {"ref": "Board"}, "method": "Add", "intArgument": 1},
          {"target": {"ref": "Board"}, "method": "Say", "stringArgument": "hi"}]}],
      "children": [
        {"name": "Label", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Text", "text": "Play", "fontSize": 40, "alignment": 4,
                         "font": {"asset": "fonts/DejaVuSans.font.json"}, "fontStyle": 1}]}]},
     {"name": "Mute", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                               "sizeDelta": [100, 100], "anchoredPosition": [700, 400]},
      "components": [{"type": "Image"},
                     {"type": "Toggle", "isOn": false, "onValueChanged": [
                       {"target": {"ref": "Board"}, "method": "Sound", "dynamic": true}]}]},
     {"name": "Volume", "node": {"kind": "RectTransform"},
      "components": [{"type": "Slider", "value": 0.5, "onValueChanged": [
        {"target": {"ref": "Board"}, "method": "Volume", "dynamic": true}]}]}]}]})";

TEST_F(SceneFile, UiObjectsComeWithTheirFields) {
  LoadText(kMenu);
  RectTransform& play = RectOf("Play");
  // The rectangle is centred on its anchored position: 300 - 200 / 2 = 200 and 400 - 100 / 2 = 350
  // for the lower-left corner.
  ExpectNear(play.GetWorldCorners()[0].XY(), {200, 350});
  UIImage& image = Get<UIImage>("Play");
  ASSERT_NE(image.GetSprite(), nullptr);
  // The file stores enumerations as numbers: imageType 1 is Sliced here, and below alignment 4 is
  // MiddleCenter and fontStyle 1 is Bold. Renumbering one of these enums would change what
  // existing scene files mean.
  EXPECT_EQ(image.GetType(), UIImage::Type::Sliced);
  EXPECT_EQ(image.GetColor(), (Color{1, 0.5f, 0.5f, 1}));
  Text& label = Get<Text>("Label");
  EXPECT_EQ(label.GetText(), "Play");
  EXPECT_EQ(label.Alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(label.GetFontStyle(), FontStyle::Bold);
  // An ASSERT, because the next line goes through the pointer.
  ASSERT_NE(label.GetFont(), nullptr);
  EXPECT_EQ(label.GetFont()->Name(), "DejaVuSans");
  // A width above zero shows that the font was really used to lay the text out, not just attached.
  EXPECT_GT(label.RenderedSize().x, 0);
  EXPECT_FALSE(Get<Toggle>("Mute").IsOn());
  EXPECT_FLOAT_EQ(Get<Slider>("Volume").Value(), 0.5f);
}

TEST_F(SceneFile, ControlsCallTheMethodsTheFileNamesInOrderThenTheCodesListeners) {
  LoadText(kMenu);
  // Held by reference: the listener below writes into the same list as the Scoreboard, which is
  // what makes their relative order visible.
  auto& calls = Get<Scoreboard>("Board").calls;
  Get<Button>("Play").OnClick().AddListener([&] { calls.push_back("listener"); });
  // The centre of Play. Its calls run in file order, and the listener comes last.
  app.Tap({300, 400});
  // The centre of Mute, which starts off in the file, so one tap turns it on and Sound receives
  // true.
  app.Tap({700, 400});
  // Setting the value from code raises the event as well. It must differ from the 0.5 in the file
  // to count as a change.
  Get<Slider>("Volume").SetValue(0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Reset", "Add 1", "Say hi", "listener", "Sound on", "Volume 25"}));
}

TEST_F(SceneFile, ACopiedControlCallsTheCopysOwnComponents) {
  // The button's target is Row, its own parent, so the target lies inside the part that gets
  // copied. The path "Canvas/Row" is that of the first row.
  LoadText(R"({"objects": [
    {"name": "Canvas", "node": {"kind": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Row", "node": {"kind": "RectTransform"}, "components": [{"type": "Scoreboard"}], "children": [
        {"name": "Plus", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                  "sizeDelta": [100, 100], "anchoredPosition": [100, 100]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [
           {"target": {"ref": "Canvas/Row", "component": "Scoreboard"}, "method": "Add", "intArgument": 2}]}]}]}]}]})");
  GameObject& row = Get("Row");
  GameObject& copy = Instantiate(row, &Get("Canvas").GetTransform());
  // Child 0 of the copy is its Plus button. Raising the event directly picks this button, wherever
  // the two rows lie on the screen.
  copy.GetTransform().GetChild(0).GetGameObject().GetComponent<Button>()->OnClick().Invoke();
  // Both sides are checked: a copy still bound to the first row would leave its "Add 2" here.
  EXPECT_TRUE(row.GetComponent<Scoreboard>()->calls.empty());
  EXPECT_EQ(copy.GetComponent<Scoreboard>()->calls, (std::vector<std::string>{"Add 2"}));
}

TEST_F(SceneFile, ACallToAMethodThatIsNotRegisteredIsAnErrorNamingIt) {
  LoadText(R"({"objects": [
    {"name": "Board", "components": [{"type": "Scoreboard"}]},
    {"name": "Canvas", "node": {"kind": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "node": {"kind": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"target": {"ref": "Board"}, "method": "Launch"}]}]}]}]})");
  // The bad call does not stop the load: it is logged with its place, as object, component and
  // event, then the type searched and the name not found.
  EXPECT_TRUE(app.Log().Contains(LogLevel::Error, "Play/Button.onClick: Scoreboard has no method 'Launch'"));
  Get<Button>("Play").OnClick().Invoke();  // logged again, nothing else happens
  EXPECT_TRUE(Get<Scoreboard>("Board").calls.empty());
}

TEST_F(SceneFile, AWrongFieldStopsTheLoadWithItsPlace) {
  // Caught by hand because the message is checked too, which EXPECT_THROW alone cannot do.
  try {
    // Loaded without LoadText, so that the text gets a file name of its own to look for in the
    // message.
    app.Load([&](engine::Scene& scene) {
      LoadSceneText(scene, "bad.scene.json", R"({"objects": [{"name": "Canvas", "node": {"kind": "RectTransform",
        "anchorMin": "left"}}]})");
    });
    FAIL() << "the load went through";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("bad.scene.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("anchorMin"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ui_test
