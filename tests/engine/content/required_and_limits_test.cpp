// What content files may not do: leave out a reference the component cannot
// work without, give a count outside its range, nest without end, or be
// something other than a regular file of a sane size. Each is the one-line
// content error, and nothing half-built runs.
#include <gtest/gtest.h>

#include "tests/support/web_skip.h"
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/build_list.h"
#include "engine/content/content_error.h"
#include "engine/content/read_context.h"
#include "engine/content/scene_file.h"
#include "engine/content/type_registry.h"
#include "tests/engine/content/content_test_app.h"

namespace {

namespace fs = std::filesystem;
using engine::Scene;
using fixtures::Rig;

// A Rig on object "A" with a Label on "A" as well; `fields` are the Rig's fields.
std::string RigScene(const std::string& fields) {
  // The text stops inside the Rig's object, just after its type, and the fields go in there. The
  // comma is added only when there are fields, since JSON allows none before a closing brace:
  // "Pool": 3 gives {"type": "Rig", "Pool": 3}, and an empty string gives {"type": "Rig"}.
  return R"({"objects": [{"name": "A", "components": [{"type": "Label"}, {"type": "Rig")" +
         (fields.empty() ? "" : ", " + fields) + "}]}]}";
}
const std::string kComplete = R"("Needed": {"ref": "A"}, "Home": {"asset": "resources/Regions/eu.asset.json"})";

// Gives back the content error's message, or "loaded" when nothing was thrown, so a table can hold
// both outcomes as strings. Only ContentError is caught; another exception leaves the function and
// fails the test.
std::string LoadError(const std::string& text) {
  content_test::ContentApp app;
  Scene scene("Bad", 0);
  try {
    engine::LoadSceneText(scene, "bad.scene.json", text);
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(RequiredReferences, LeftOutOrNullIsAContentErrorNamingTheField) {
  struct Case {
    std::string fields;
    std::string error;
  };
  // With both references left out the message names Needed alone: a load stops at one fault and
  // gathers no list. An explicit null counts as left out for Needed and Home, but is accepted for
  // Optional.
  const std::vector<Case> cases = {
      {"", "bad.scene.json: A: Rig.Needed: required reference is missing"},
      {R"("Home": {"asset": "resources/Regions/eu.asset.json"})",
       "bad.scene.json: A: Rig.Needed: required reference is missing"},
      {R"("Needed": null, "Home": {"asset": "resources/Regions/eu.asset.json"})",
       "bad.scene.json: A: Rig.Needed: required reference is missing"},
      {R"("Needed": {"ref": "A"})", "bad.scene.json: A: Rig.Home: required reference is missing"},
      {R"("Needed": {"ref": "A"}, "Home": null)", "bad.scene.json: A: Rig.Home: required reference is missing"},
      // A reference that names nothing stays the dangling-reference error.
      {R"("Needed": {"ref": "B"}, "Home": {"asset": "resources/Regions/eu.asset.json"})",
       "bad.scene.json: A: Rig.Needed: no object at 'B'"},
      {kComplete, "loaded"},
      {kComplete + R"(, "Optional": null)", "loaded"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(RigScene(c.fields)), c.error) << c.fields;
}

TEST(RequiredReferences, AReferenceSetLaterInTheFileCounts) {
  content_test::ContentApp app;
  Scene scene("Later", 0);
  // A comes before the B it refers to, so Needed cannot be resolved while A is being read. The
  // check for required references has to wait until the file's objects exist, or this valid file
  // would be refused.
  engine::LoadSceneText(scene, "later.scene.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Rig", "Needed": {"ref": "B"},
                                  "Home": {"asset": "resources/Regions/eu.asset.json"}}]},
    {"name": "B", "components": [{"type": "Label", "Text": "b"}]}]})");
  EXPECT_EQ(scene.Find("A")->GetComponent<Rig>()->Needed->Text, "b");
}

TEST(Ranges, AValueOutsideIsAContentErrorNamingTheRange) {
  struct Case {
    std::string field;
    std::string error;  // empty: loads
  };
  // Both ends belong to the range: Pool loads with 1 and with 64 and fails with 0. The value's
  // type is judged first: "many" is reported as no whole number, and 1e39, beyond the largest
  // float (about 3.4e38), gets the shorter message without the field's own 0.5 to 10.
  const std::vector<Case> cases = {
      {R"("Pool": 100000000)", "bad.scene.json: A: Rig.Pool: 100000000 is outside the range 1 to 64"},
      {R"("Pool": 0)", "bad.scene.json: A: Rig.Pool: 0 is outside the range 1 to 64"},
      {R"("Pool": -5)", "bad.scene.json: A: Rig.Pool: -5 is outside the range 1 to 64"},
      {R"("Pool": 1)", ""},
      {R"("Pool": 64)", ""},
      {R"("Pool": "many")", "bad.scene.json: A: Rig.Pool: expected a whole number, got the string \"many\""},
      {R"("Length": 0.25)", "bad.scene.json: A: Rig.Length: 0.25 is outside the range 0.5 to 10"},
      {R"("Length": 1e39)", "bad.scene.json: A: Rig.Length: 1e+39 is out of range"},
      {R"("Length": 10)", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadError(RigScene(kComplete + ", " + c.field)), c.error.empty() ? "loaded" : c.error) << c.field;
}

TEST(Ranges, RegistrationRefusesThemWhereTheyMeanNothing) {
  engine::TypeRegistry types;
  types.Struct<fixtures::Span>("Span");
  auto builder = types.Component<fixtures::Gauge>("Gauge");
  // Required and Range apply to the field added last, so the order of the calls below is part of
  // the test: first no field, then Title, then Count.
  EXPECT_THROW(builder.Required(), std::logic_error) << "no field yet";
  builder.Field("Title", &fixtures::Gauge::Title);
  EXPECT_THROW(builder.Range(0, 1), std::logic_error) << "a string has no range";
  EXPECT_THROW(builder.Required(), std::logic_error) << "a string is no reference";
  builder.Field("Count", &fixtures::Gauge::Count);
  EXPECT_THROW(builder.Range(5, 1), std::logic_error);
}

// A temporary assets root named "assets", with the fixture types.
class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/content-files-XXXXXX";
    top = mkdtemp(pattern);
    root = top / "assets";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "resources" / "Regions");
    std::ofstream(root / "resources" / "Regions" / "eu.asset.json") << R"({"type": "Region", "Code": "EU"})";
  }
  void TearDown() override { fs::remove_all(top); }
  // The path is relative to root. Its folder must already exist, as ofstream creates none, and the
  // file is closed when the temporary stream ends with the statement.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
  std::string LoadFile(const std::string& path) {
    content_test::ContentApp app(root);
    Scene scene("S", 0);
    try {
      engine::LoadSceneFile(scene, path);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "loaded";
  }
  fs::path top;
  fs::path root;
};

TEST_F(ContentFiles, APrefabMissingARequiredReferenceFailsWhereverItIsUsed) {
  Write("prefabs/rig.prefab.json", R"({"object": {"name": "Rig", "components": [{"type": "Label"},
    {"type": "Rig", "Home": {"asset": "resources/Regions/eu.asset.json"}}]}})");
  Write("scenes/uses.scene.json", R"({"objects": [{"name": "R", "prefab": "prefabs/rig.prefab.json"}]})");
  // The fault is in the prefab, so the message names the prefab file and its object Rig, not the
  // scene and its object R.
  EXPECT_EQ(LoadFile("scenes/uses.scene.json"),
            "prefabs/rig.prefab.json: Rig: Rig.Needed: required reference is missing");
}

TEST_F(ContentFiles, AnInstanceKeepsItsPrefabsRequiredReferenceButMayNotClearIt) {
  Write("prefabs/rig.prefab.json", R"({"object": {"name": "Rig", "components": [{"type": "Label"},
    {"type": "Rig", "Needed": {"ref": "Rig"}, "Home": {"asset": "resources/Regions/eu.asset.json"}}]}})");
  Write(
      "scenes/keeps.scene.json",
      R"({"objects": [{"name": "R", "prefab": "prefabs/rig.prefab.json", "components": [{"type": "Rig", "Pool": 3}]}]})");
  Write(
      "scenes/clears.scene.json",
      R"({"objects": [{"name": "R", "prefab": "prefabs/rig.prefab.json", "components": [{"type": "Rig", "Needed": null}]}]})");
  // The first scene overrides Pool alone, and Needed comes from the prefab. In the second the null
  // is the scene's own doing, so the message names the scene file and R.
  EXPECT_EQ(LoadFile("scenes/keeps.scene.json"), "loaded");
  EXPECT_EQ(LoadFile("scenes/clears.scene.json"),
            "scenes/clears.scene.json: R: Rig.Needed: required reference is missing");
}

TEST_F(ContentFiles, WhatIsNoReadableFileIsAContentErrorNamingIt) {
  PROTOTYPES_SKIP_ON_THE_WEB("FIFO and no /dev/zero");
  // Opening a FIFO for reading blocks until a writer comes, and there is none: the load must learn
  // what kind of file this is first, or the test hangs.
  ASSERT_EQ(mkfifo((root / "scenes" / "fifo.scene.json").c_str(), 0644), 0);
  fs::create_directory(root / "scenes" / "folder.scene.json");
  {
    std::ofstream(root / "scenes" / "huge.scene.json") << "{}";
    fs::resize_file(root / "scenes" / "huge.scene.json", engine::ReadContext::kMaxFileBytes + 1);
  }
  // 200000 levels against a limit of 256: a reader that recursed once per level without a limit
  // could run out of stack here.
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  Write("scenes/deep.scene.json", R"({"objects": )" + deep + "}");
  // /dev/zero never ends. The link lies inside the root but its target does not, so it is the path
  // that is refused, not the kind of file or its size.
  fs::create_symlink("/dev/zero", root / "scenes" / "zero.scene.json");
  const std::pair<std::string, std::string> cases[] = {
      {"scenes/fifo.scene.json", "scenes/fifo.scene.json: (file): (file): is a FIFO, not a regular file"},
      {"scenes/folder.scene.json", "scenes/folder.scene.json: (file): (file): is a folder, not a regular file"},
      {"scenes/huge.scene.json", "scenes/huge.scene.json: (file): (file): is larger than the limit of 64 MiB"},
      {"scenes/deep.scene.json",
       "scenes/deep.scene.json: (file): (json): arrays and objects nest deeper than 256 levels"},
      {"scenes/zero.scene.json",
       "scenes/zero.scene.json: (file): (file): path 'scenes/zero.scene.json' leaves the assets root"},
  };
  for (const auto& [path, error] : cases) EXPECT_EQ(LoadFile(path), error);
}

TEST_F(ContentFiles, AnAssetOverTheSizeLimitIsRefusedBeforeItsLoaderReadsIt) {
  {
    std::ofstream(root / "resources" / "Regions" / "big.asset.json") << "{}";
    fs::resize_file(root / "resources" / "Regions" / "big.asset.json", engine::ReadContext::kMaxFileBytes + 1);
  }
  Write("scenes/s.scene.json",
        RigScene(R"("Needed": {"ref": "A"}, "Home": {"asset": "resources/Regions/big.asset.json"})"));
  // The message names the asset file itself, not the scene field that refers to it.
  EXPECT_EQ(LoadFile("scenes/s.scene.json"),
            "resources/Regions/big.asset.json: (file): (file): is larger than the limit of 64 MiB");
}

TEST_F(ContentFiles, AnEmptyBuildListNamesItsFile) {
  Write("build.json", R"({"scenes": []})");
  // LoadBuildList is not handed a root, yet reads build.json from this one, so the app has to be
  // alive before the call.
  content_test::ContentApp app(root);
  try {
    engine::LoadBuildList({});
    ADD_FAILURE() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(),
                 "build.json: (file): scenes: assets/build.json lists no scene; the app starts at its first entry "
                 "(build index 0)");
  }
}

}  // namespace
