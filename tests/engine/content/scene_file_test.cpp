// Scene files: a file with every field kind loads into the objects it
// describes without waking them; every kind of fault stops the load with
// "file: object path: field: what is wrong"; a broken scene never runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/object_builder.h"
#include "engine/content/scene_file.h"
#include "engine/core/transform.h"
#include "tests/engine/content/content_test_app.h"

namespace {

using engine::GameObject;
using engine::Scene;
using fixtures::Gauge;
using fixtures::Label;

constexpr float kEps = 1e-5f;

GameObject& Root(Scene& scene, std::size_t index) { return *scene.RootObjects().at(index); }

// q and -q are the same rotation.
bool SameRotation(engine::Quaternion a, engine::Quaternion b) {
  // For quaternions of length 1 the dot product is, up to its sign, the cosine of half the angle
  // between the two rotations: 1 when they agree, about 0.707 for a quarter turn apart. Near 1 the
  // cosine is flat, so a tolerance of 1e-6 lets differences of up to about 0.16 degrees pass. The
  // test means nothing for inputs of another length.
  return std::fabs(std::fabs(engine::Quaternion::Dot(a, b)) - 1.0f) < 1e-6f;
}

TEST(SceneFile, EveryFieldKindLoadsIntoTheObjects) {
  content_test::ContentApp app;
  Scene scene("Fields", 0);
  // This scene is the test's own and not the director's, so nothing wakes its objects until
  // FinishLoading is called at the end.
  engine::LoadSceneFile(scene, "scenes/every_field.scene.json");
  ASSERT_EQ(scene.RootObjects().size(), 4u);

  GameObject& meter = Root(scene, 0);
  GameObject& display = Root(scene, 1);
  GameObject& face = display.GetChildObject(0);
  GameObject& caption = meter.GetChildObject(0);
  EXPECT_EQ(meter.Name(), "Meter");
  EXPECT_EQ(meter.Tag(), "Player");
  EXPECT_EQ(meter.Layer(), 5);
  EXPECT_TRUE(meter.ActiveSelf());
  EXPECT_EQ(meter.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(meter.GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
  EXPECT_TRUE(SameRotation(meter.GetTransform().LocalRotation(), engine::Quaternion::Euler(0, 90, 0)));

  const Gauge& g = *meter.GetComponent<Gauge>();
  EXPECT_EQ(g.Count, -7);
  EXPECT_EQ(g.Small, 255);
  // The largest value, 2^64 - 1, has no exact double: read through one it would become 2^64.
  // Equality here shows that whole numbers keep their integer form on the way.
  EXPECT_EQ(g.Big, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(g.Precise, 0.125);
  EXPECT_TRUE(g.Flag);
  EXPECT_EQ(g.Title, "Dial");
  EXPECT_EQ(g.Temper, fixtures::Mood::Sleepy);
  EXPECT_EQ(g.V2, engine::Vector2(1.5f, -2));
  EXPECT_EQ(g.V3, engine::Vector3(1, 2, 3));
  EXPECT_EQ(g.Cell, engine::Vector2Int(3, -4));
  EXPECT_EQ(g.Turn.w, 1.0f);  // normalised
  EXPECT_EQ(g.Area, engine::Rect(10, 20, 30, 40));
  EXPECT_EQ(g.Tint.r, 1.0f);
  EXPECT_EQ(g.Tint.g, 0.0f);
  EXPECT_NEAR(g.Tint.a, 128.0f / 255.0f, kEps);
  EXPECT_EQ(g.Numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g.Flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(g.Triple, (std::array<float, 3>{0.5f, 1, 1.5f}));
  EXPECT_EQ(g.Grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
  ASSERT_EQ(g._colors.size(), 2u);
  EXPECT_EQ(g._colors[0], engine::Color(1, 0, 0, 1));
  EXPECT_EQ(g._colors[1], engine::Color(0, 1, 0, 0.5f));
  EXPECT_EQ(g.Time(), 90.0f);  // a private field

  // References to objects later in the file, by path, by field type, by named type and by base type.
  EXPECT_EQ(g.Target.Get(), &face);
  EXPECT_EQ(g.Text.Get(), face.GetComponent<Label>());
  // AnyPart is a Handle to Component and Outline one to the abstract Shape; both must accept the
  // Square, which is the same component of the same object.
  EXPECT_EQ(g.AnyPart.Get(), display.GetComponent<fixtures::Square>());
  EXPECT_EQ(g.Outline.Get(), display.GetComponent<fixtures::Square>());
  ASSERT_EQ(g.Texts.size(), 3u);
  EXPECT_EQ(g.Texts[0].Get(), face.GetComponent<Label>());
  // The empty entry keeps its place, so the third reference stays at index 2.
  EXPECT_FALSE(g.Texts[1]);
  EXPECT_EQ(g.Texts[2].Get(), caption.GetComponent<Label>());
  EXPECT_EQ(g.Range.from, 0.25f);
  EXPECT_EQ(g.Range.to, 0.75f);
  EXPECT_EQ(g.Range.marker.Get(), &meter);
  ASSERT_EQ(g.Spans.size(), 2u);
  EXPECT_EQ(g.Spans[0].from, 1.0f);
  EXPECT_EQ(g.Spans[0].to, 1.0f);  // left out: the default stays
  EXPECT_EQ(g.Spans[1].marker.Get(), &display);

  // Assets of every kind: prefab, prefab component, data assets by base type, plain values, Objects.
  ASSERT_TRUE(g.Template);
  EXPECT_EQ(g.Template->Root().Name(), "Piece");
  ASSERT_TRUE(g.TemplateLabel);
  EXPECT_EQ(g.TemplateLabel->Text, "template");
  ASSERT_TRUE(g.Home);
  EXPECT_EQ(g.Home->Code, "DE");
  EXPECT_EQ(g.Home->Zones, (std::vector<std::string>{"Europe/Berlin", "Europe/Paris"}));
  EXPECT_EQ(g.Home->Name(), "eu");
  // The region and the gauge each hold a reference into a prefab, and both lead to the same
  // object: a prefab reached by two routes is one template in memory, not two.
  EXPECT_EQ(g.Home->Landmark.Get(), &g.TemplateLabel->GetGameObject());
  ASSERT_EQ(g.Checks.size(), 2u);
  // The list holds pointers to the abstract Check; Kind, a virtual, shows which derived type each
  // entry was built as.
  EXPECT_EQ(g.Checks[0]->Kind(), "code");
  EXPECT_EQ(g.Checks[1]->Kind(), "zone");
  ASSERT_TRUE(g.Memo);
  EXPECT_EQ(g.Memo->text, "hello\n");
  ASSERT_TRUE(g.Sound);
  EXPECT_EQ(g.Sound->Name(), "ping");

  EXPECT_FALSE(display.ActiveSelf());
  EXPECT_TRUE(SameRotation(display.GetTransform().LocalRotation(), engine::Quaternion::Euler(0, 0, 90)));
  const auto& square = *display.GetComponent<fixtures::Square>();
  EXPECT_EQ(square.Side, 2.5f);
  EXPECT_FALSE(square.Enabled());
  EXPECT_EQ(caption.GetComponent<Label>()->Text, "caption");

  // Prefab instances: overrides patch the instance root, additions join it.
  GameObject& pieceA = Root(scene, 2);
  EXPECT_EQ(pieceA.Name(), "Piece A");
  EXPECT_EQ(pieceA.GetTransform().LocalPosition(), engine::Vector3(5, 0, 0));
  // GetComponents gathers them all, since GetComponent could not tell an override that patched the
  // prefab's Gauge from one that added a second.
  std::vector<Gauge*> gauges;
  pieceA.GetComponents(gauges);
  ASSERT_EQ(gauges.size(), 1u);
  EXPECT_EQ(gauges[0]->Count, 11);
  EXPECT_EQ(pieceA.GetComponent<Label>()->Text, "added");
  // Two children come with the prefab, and the added one goes behind them, so the prefab's own
  // keep indices 0 and 1.
  ASSERT_EQ(pieceA.GetTransform().ChildCount(), 3);
  EXPECT_EQ(pieceA.GetChildObject(2).Name(), "Extra");
  // The second instance keeps the template's name and a Count of 1, so the first one's overrides
  // went into its own copy alone.
  EXPECT_EQ(Root(scene, 3).Name(), "Piece");
  EXPECT_EQ(Root(scene, 3).GetComponent<Gauge>()->Count, 1);

  // Building woke nothing; the director wakes the scene afterwards.
  EXPECT_FALSE(g.Awoken);
  EXPECT_FALSE(caption.GetComponent<Label>()->Awoken);
  // The two components looked at sit on Meter and its child, and Meter is active. Display is not,
  // and its components are left out of the check.
  scene.FinishLoading();
  EXPECT_TRUE(g.Awoken);
  EXPECT_TRUE(caption.GetComponent<Label>()->Awoken);
}

// One object "A" holding a Gauge with the given fields.
std::string GaugeScene(const std::string& fields) {
  // The comma after the type is fixed, so fields must hold at least one entry: an empty string
  // would leave a comma before the brace, which JSON refuses.
  return R"({"objects": [{"name": "A", "components": [{"type": "Gauge", )" + fields + "}]}]}";
}

// Rows: what goes wrong, the file's text, the message (or, for long ones, its start).
TEST(SceneFile, AnEnumerationLoadsByItsNameOrByTheNumberOlderFilesHold) {
  // The first column is raw JSON put behind the field's name: the names carry their quotes, the 2
  // does not, and so arrives as a number. Sleepy is 2 in Mood.
  const std::pair<const char*, fixtures::Mood> rows[] = {
      {R"("Angry")", fixtures::Mood::Angry}, {R"("Calm")", fixtures::Mood::Calm}, {"2", fixtures::Mood::Sleepy}};
  for (const auto& [value, mood] : rows) {
    SCOPED_TRACE(value);
    content_test::ContentApp app;
    Scene scene("Moods", 0);
    engine::LoadSceneText(scene, "moods.scene.json", GaugeScene(std::string(R"("Temper": )") + value));
    EXPECT_EQ(scene.RootObjects()[0]->GetComponent<Gauge>()->Temper, mood);
  }
}

TEST(SceneFile, EachFaultStopsTheLoadNamingFileObjectAndField) {
  // Nowhere is not an object of the file, and a reference that finds nothing must stop the load
  // rather than become an empty handle.
  const std::string gaugeTarget = GaugeScene(R"("Target": {"ref": "Nowhere"})");
  // The part after the file name is (file) as long as no object is known, then the object's path,
  // such as A/B. Two numeric rows sit at the edges of a conversion: 1.8446744073709552e19 is 2^64,
  // one more than the largest 64-bit value, and 9.3e18 is over the signed 64-bit limit of about
  // 9.22e18. The check must come before a cast to an integer, which C++ leaves undefined for a
  // value that does not fit. Enumeration names are matched by case: Angry exists, angry does not.
  const std::string rows[][3] = {
      {"truncated", R"({"objects": [{"name": "A")",
       "bad.scene.json: (file): (json): parse error at line 1, column 26: syntax error while parsing object - "
       "unexpected end of input"},
      {"number too large", R"({"objects": [1e999]})",
       "bad.scene.json: (file): (json): number overflow parsing '1e999'"},
      {"top is no object", "[1]",
       R"(bad.scene.json: (file): objects: a scene file is {"objects": [...]}, got an array of 1)"},
      {"entry is no object", R"({"objects": [5]})", "bad.scene.json: (file): objects[0]: expected an object, got 5"},
      {"name with slash", R"({"objects": [{"name": "a/b"}]})",
       "bad.scene.json: (file): objects[0].name: an object name is not empty and holds no '/', got \"a/b\""},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "bad.scene.json: A: colour: unknown key 'colour' (an object has name, tag, layer, active, node, components, "
       "children, prefab)"},
      {"wrong tag in a child", R"({"objects": [{"name": "A", "children": [{"name": "B", "tag": 5}]}]})",
       "bad.scene.json: A/B: tag: expected a string, got 5"},
      {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})",
       "bad.scene.json: A: layer: 40 does not fit (0 to 31)"},
      {"unknown node kind", R"({"objects": [{"name": "A", "node": {"kind": "Rect"}}]})",
       "bad.scene.json: A: node.kind: unknown node kind 'Rect'"},
      {"unknown node field", R"({"objects": [{"name": "A", "node": {"positon": [1, 2, 3]}}]})",
       "bad.scene.json: A: node.positon: Transform has no field 'positon' (its fields: position, rotation, "
       "quaternion, scale)"},
      {"node value", R"({"objects": [{"name": "A", "node": {"scale": [1, 2]}}]})",
       "bad.scene.json: A: node.scale: expected a 3-vector [x, y, z], got an array of 2"},
      {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Gauje"}]}]})",
       "bad.scene.json: A: components[0].type: unknown component type 'Gauje'"},
      {"abstract component", R"({"objects": [{"name": "A", "components": [{"type": "Shape"}]}]})",
       "bad.scene.json: A: components[0].type: Shape is abstract: name one of its derived types"},
      {"unknown field", GaugeScene(R"("Cuont": 1)"),
       "bad.scene.json: A: Gauge.Cuont: Gauge has no field 'Cuont' (its fields: Count, Small, Big,"},
      {"string for int", GaugeScene(R"("Count": "four")"),
       "bad.scene.json: A: Gauge.Count: expected a whole number, got the string \"four\""},
      {"fraction for int", GaugeScene(R"("Count": 2.5)"),
       "bad.scene.json: A: Gauge.Count: expected a whole number, got 2.5"},
      {"int out of range", GaugeScene(R"("Small": 256)"),
       "bad.scene.json: A: Gauge.Small: 256 does not fit (0 to 255)"},
      {"whole float out of range", GaugeScene(R"("Big": 1.8446744073709552e19)"),
       "bad.scene.json: A: Gauge.Big: 1.8446744073709552e+19 does not fit (0 to 18446744073709551615)"},
      {"whole float out of int range", GaugeScene(R"("Count": 9.3e18)"),
       "bad.scene.json: A: Gauge.Count: 9.3e+18 does not fit (-2147483648 to 2147483647)"},
      {"bool in a struct in a list", GaugeScene(R"("Spans": [{"from": 0}, {"from": true}])"),
       "bad.scene.json: A: Gauge.Spans[1].from: expected a number, got true"},
      {"unknown enumeration name", GaugeScene(R"("Temper": "angry")"),
       "bad.scene.json: A: Gauge.Temper: unknown Mood 'angry' (its names: Calm, Angry, Sleepy)"},
      {"enumeration number without a name", GaugeScene(R"("Temper": 3)"),
       "bad.scene.json: A: Gauge.Temper: 3 is not a value of Mood (its names: Calm, Angry, Sleepy)"},
      {"enumeration of another form", GaugeScene(R"("Temper": [1])"),
       "bad.scene.json: A: Gauge.Temper: expected a Mood name (Calm, Angry, Sleepy), got an array of 1"},
      {"vector shape", GaugeScene(R"("V3": [1, 2])"),
       "bad.scene.json: A: Gauge.V3: expected a 3-vector [x, y, z], got an array of 2"},
      {"colour range", GaugeScene(R"("Tint": [255, 0, 0])"),
       "bad.scene.json: A: Gauge.Tint[0]: colour components run from 0 to 1, got 255"},
      {"reference form", GaugeScene(R"("Target": "B")"),
       R"(bad.scene.json: A: Gauge.Target: expected a reference {"ref": "Path/To/Object"} or {"asset": "path"}, got the string "B")"},
      {"dangling reference", gaugeTarget, "bad.scene.json: A: Gauge.Target: no object at 'Nowhere'"},
      {"dangling path below",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gauge", "Texts": [{"ref": "A/C"}]}]}]}]})",
       "bad.scene.json: A/B: Gauge.Texts[0]: no object at 'A/C'"},
      {"missing component", GaugeScene(R"("Text": {"ref": "A"})"),
       "bad.scene.json: A: Gauge.Text: 'A' has no Label component"},
      {"component of another type", GaugeScene(R"("Text": {"ref": "A", "component": "Gauge"})"),
       "bad.scene.json: A: Gauge.Text: Gauge is not a Label"},
      {"ambiguous path",
       R"({"objects": [{"name": "Twin"}, {"name": "Twin"}, {"name": "A", "components": [{"type": "Gauge", "Target": {"ref": "Twin"}}]}]})",
       "bad.scene.json: A: Gauge.Target: 'Twin' names more than one object"},
      {"missing asset", GaugeScene(R"("Home": {"asset": "resources/Regions/nope.asset.json"})"),
       "bad.scene.json: A: Gauge.Home: missing asset 'resources/Regions/nope.asset.json'"},
      {"path outside the root", GaugeScene(R"("Home": {"asset": "../../secret.asset.json"})"),
       "bad.scene.json: A: Gauge.Home: path '../../secret.asset.json' leaves the assets root"},
      {"absolute path", GaugeScene(R"("Home": {"asset": "/etc/passwd"})"),
       "bad.scene.json: A: Gauge.Home: path '/etc/passwd' is absolute; paths are relative to the assets root"},
      {"asset of another type", GaugeScene(R"("Home": {"asset": "resources/Checks/a_code.asset.json"})"),
       "bad.scene.json: A: Gauge.Home: 'resources/Checks/a_code.asset.json' is a CodeCheck, not a Region"},
      {"object reference for an asset", GaugeScene(R"("Home": {"ref": "A"})"),
       R"(bad.scene.json: A: Gauge.Home: unknown key 'ref' in a reference; expected an asset reference {"asset": "path"})"},
      {"no kind for the file", GaugeScene(R"("Memo": {"asset": "notes/hello.md"})"),
       "bad.scene.json: A: Gauge.Memo: no asset kind reads files like 'notes/hello.md'"},
      {"missing prefab", R"({"objects": [{"name": "A", "prefab": "prefabs/none.prefab.json"}]})",
       "bad.scene.json: A: prefab: missing asset 'prefabs/none.prefab.json'"},
      {"fault inside a prefab names the prefab", R"({"objects": [{"prefab": "prefabs/broken.prefab.json"}]})",
       "prefabs/broken.prefab.json: Broken: Gauge.Count: expected a whole number, got the string \"many\""},
      {"prefabs that contain each other", R"({"objects": [{"prefab": "prefabs/loop_a.prefab.json"}]})",
       "prefabs/loop_b.prefab.json: B/children[0]: prefab: 'prefabs/loop_a.prefab.json' leads back to itself "
       "through its references"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0]);
    // A new app and scene for each row, so objects left by a load that stopped halfway cannot meet
    // the next row's A, which could make its path ambiguous.
    content_test::ContentApp app;
    Scene scene("Bad", 0);
    try {
      engine::LoadSceneText(scene, "bad.scene.json", row[1]);
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      // Only as much of the message is compared as the row gives. The unknown-field row stops
      // after "Count, Small, Big," and so still holds when fields are added further down in Gauge;
      // on a mismatch the full message is printed.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(row[2]).size()), row[2]) << e.what();
    }
  }
}

TEST(SceneFile, AHierarchyDeeperThanTheLimitIsRefused) {
  content_test::ContentApp app;
  std::string object = R"({"name": "n"})";
  // Built from the inside out: each pass wraps what there is in one more parent. With the limit of
  // 64 the loop runs 65 times and gives 66 objects in a line, over the limit whether the root
  // counts as level 0 or 1. In JSON that is 133 levels, as each parent brings its children array
  // along, so the reader's own limit of 256 levels is not reached first.
  for (int depth = 0; depth <= engine::ObjectBuilder::kMaxDepth; ++depth)
    object = R"({"name": "n", "children": [)" + object + "]}";
  std::string text = R"({"objects": [)" + object + "]}";
  Scene scene("Deep", 0);
  try {
    engine::LoadSceneText(scene, "deep.scene.json", text);
    ADD_FAILURE() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.Problem(), "objects nest deeper than 64 levels");
  }
}

TEST(SceneFile, AFaultyScenesNeverRunsAndTheRunningSceneStays) {
  content_test::ContentApp app;
  // Menu has build index 0 and runs first; Broken is index 1, the one LoadSceneNow asks for below.
  app.Load({{"Menu", [](Scene& s) { engine::LoadSceneFile(s, "scenes/Menu.scene.json"); }},
            {"Broken", [](Scene& s) {
               // Fine is a valid object placed ahead of the fault, so there is a Label that could
               // wake if the load let finished parts run.
               engine::LoadSceneText(s, "broken.scene.json",
                                     R"({"objects": [{"name": "Fine", "components": [{"type": "Label"}]},
                                                     {"name": "A", "components": [{"type": "Gauge", "Count": "x"}]}]})");
             }}});
  ASSERT_EQ(app.Scene().Name(), "Menu");
  // The counter is static, so it can still hold wake-ups from Menu's Label and from earlier tests
  // in the process. Only those after this point may count.
  Label::AwakeCount = 0;
  try {
    app.App().GetScenes().LoadSceneNow(1);
    ADD_FAILURE() << "loaded";
  } catch (const engine::SceneLoadError& e) {
    // The director reports a SceneLoadError instead of a ContentError; its text need only contain
    // the content error, so the check searches and does not compare.
    EXPECT_NE(std::string(e.what()).find("broken.scene.json: A: Gauge.Count: expected a whole number"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Label::AwakeCount, 0);
  EXPECT_EQ(app.Scene().Name(), "Menu");
  // The name alone could outlive a scene that was emptied, so an object and its field are read as
  // well.
  EXPECT_EQ(app.Scene().RootObjects().at(0)->GetComponent<Label>()->Text, "menu");
}

TEST(SceneFile, AMissingSceneFileAndAnEscapingPathAreContentErrors) {
  content_test::ContentApp app;
  Scene scene("None", 0);
  EXPECT_THROW(engine::LoadSceneFile(scene, "scenes/none.scene.json"), engine::ContentError);
  try {
    // The whole text is checked, to tell a path refused for leaving the root from a file that
    // merely does not exist, as in the case above.
    engine::LoadSceneFile(scene, "../outside.scene.json");
    ADD_FAILURE() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(),
                 "../outside.scene.json: (file): (file): path '../outside.scene.json' leaves the assets root");
  }
}

}  // namespace
