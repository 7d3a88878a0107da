// The shipped scenes and the piece prefab with one thing broken, the way a
// designer's slip would break them: a reference the game cannot work without
// left out or null, a piece count that would eat all memory. Each fails to
// load with the content error naming the field, instead of a crash or a run
// that never ends. The assets are copied, so the shipped files stay as they are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_file.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

class ShippedSceneFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shipped-faults-XXXXXX";
    top = mkdtemp(pattern);
    Fresh();
  }
  void TearDown() override { fs::remove_all(top); }
  // A new copy of the shipped assets, so that each case breaks one thing only.
  void Fresh() {
    fs::remove_all(top / "assets");
    fs::copy(PROTOTYPES_ASSETS_DIR, top / "assets", fs::copy_options::recursive);
  }

  // Rewrites `file` (below the assets root) through `change`.
  void Change(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(top / "assets" / file));
    change(doc);
    std::ofstream(top / "assets" / file) << doc.dump(1);
  }
  // The load error of `scene`, or "loaded".
  std::string Load(const std::string& scene) {
    engine::AppOptions options = test_support::QuietOptions();
    options.assetsDir = top / "assets";
    test_support::TestApp app(options);
    app::RegisterAllTypes(app.App());
    engine::Scene built("S", 0);
    try {
      engine::LoadSceneFile(built, scene);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "loaded";
  }
  fs::path top;
};

// The component of `type` on any object of a scene file, found by walking the objects.
nlohmann::json* ComponentOf(nlohmann::json& objects, const std::string& type) {
  for (auto& object : objects) {
    if (auto it = object.find("components"); it != object.end())
      for (auto& component : *it)
        if (component["type"] == type) return &component;
    if (object.contains("children"))
      if (nlohmann::json* found = ComponentOf(object["children"], type)) return found;
  }
  return nullptr;
}

TEST_F(ShippedSceneFaults, TheUntouchedCopiesLoad) {
  EXPECT_EQ(Load("scenes/ConnectBattle.scene.json"), "loaded");
  EXPECT_EQ(Load("scenes/Hub.scene.json"), "loaded");
}

TEST_F(ShippedSceneFaults, AGameManagerOrHubWithoutAReferenceItNeedsDoesNotLoad) {
  struct Case {
    std::string scene;
    std::string type;
    std::string field;
    std::string object;
  };
  const std::vector<Case> cases = {
      {"scenes/ConnectBattle.scene.json", "ConnectBattleGameManager", "_pointUI", "GameManager"},
      {"scenes/ConnectBattle.scene.json", "ConnectBattleGameManager", "_lineRenderer", "GameManager"},
      {"scenes/ConnectBattle.scene.json", "ConnectBattleGameManager", "_alphabetTemplate", "GameManager"},
      {"scenes/ConnectBattle.scene.json", "ConnectBattleGameManager", "_slider", "GameManager"},
      {"scenes/Hub.scene.json", "HubMenu", "_buttonTemplate", "Canvas"},
      {"scenes/Hub.scene.json", "HubMenu", "_list", "Canvas"},
  };
  for (const Case& c : cases)
    for (bool asNull : {false, true}) {
      SCOPED_TRACE(c.field + (asNull ? " set to null" : " left out"));
      Fresh();
      Change(c.scene, [&](nlohmann::json& doc) {
        nlohmann::json* component = ComponentOf(doc["objects"], c.type);
        ASSERT_NE(component, nullptr);
        if (asNull) (*component)[c.field] = nullptr;
        else component->erase(c.field);
      });
      EXPECT_EQ(Load(c.scene),
                c.scene + ": " + c.object + ": " + c.type + "." + c.field + ": required reference is missing");
    }
}

TEST_F(ShippedSceneFaults, APiecePrefabWithoutItsLetterOrBodyDoesNotLoad) {
  for (const char* field : {"_letter", "_rigidbody2D"}) {
    SCOPED_TRACE(field);
    Fresh();
    Change("prefabs/ConnectPiece.prefab.json", [&](nlohmann::json& doc) {
      for (auto& c : doc["object"]["components"])
        if (c["type"] == "ConnectObject") c.erase(field);
    });
    EXPECT_EQ(Load("scenes/ConnectBattle.scene.json"),
              std::string("prefabs/ConnectPiece.prefab.json: Piece: ConnectObject.") + field +
                  ": required reference is missing");
  }
}

TEST_F(ShippedSceneFaults, APieceCountThatWouldEatAllMemoryIsRefusedWithItsRange) {
  Change("scenes/ConnectBattle.scene.json", [](nlohmann::json& doc) {
    (*ComponentOf(doc["objects"], "ConnectBattleGameManager"))["_startAlphabetnum"] = 100000000;
  });
  EXPECT_EQ(Load("scenes/ConnectBattle.scene.json"),
            "scenes/ConnectBattle.scene.json: GameManager: ConnectBattleGameManager._startAlphabetnum: 100000000 is "
            "outside the range 0 to 1000");
}

// Every count that allocates or loops, every size the arithmetic takes and
// the start positions of the backpack, set to a value far too large, to the
// largest int and to a negative one: each is refused at load with its range,
// or, where the range takes it, loads.
TEST_F(ShippedSceneFaults, EveryBoundedFieldRefusesHugeAndNegativeValuesWithItsRange) {
  struct Field {
    std::string scene;
    std::string type;
    std::vector<std::string> at;  // keys (or array indices) from the component to the value
    std::string shown;            // the field as the error names it
    std::string range;
    bool whole;
  };
  const std::vector<Field> fields = {
      {"scenes/Snake.scene.json", "RopeSolver", {"substeps"}, "substeps", "1 to 64", true},
      {"scenes/Snake.scene.json", "RopeSolver", {"contactOffset"}, "contactOffset", "0 to 100", false},
      {"scenes/Snake.scene.json", "RopeActor", {"particleCount"}, "particleCount", "1 to 1000", true},
      {"scenes/Snake.scene.json", "RopeActor", {"spacing"}, "spacing", "0.001 to 100", false},
      {"scenes/Snake.scene.json", "RopeActor", {"radius"}, "radius", "0.001 to 100", false},
      {"scenes/Snake.scene.json", "RopeTube", {"sides"}, "sides", "3 to 64", true},
      {"scenes/Snake.scene.json", "RopeTube", {"smoothing"}, "smoothing", "0 to 16", true},
      {"scenes/Snake.scene.json", "ParticleEffect", {"burst", "Count"}, "burst.Count", "0 to 10000", true},
      {"scenes/Backpack.scene.json", "GameManager", {"_startObjects", "0", "Pos", "0"}, "_startObjects[0].Pos[0]",
       "-1000 to 1000", true},
      {"scenes/Ragdoll.scene.json", "MeshRenderer", {"segments"}, "segments", "0 to 256", true},
      {"scenes/Backpack.scene.json", "Text", {"fontSize"}, "fontSize", "1 to 200", true},
      {"scenes/Backpack.scene.json", "GridLayoutGroup", {"constraintCount"}, "constraintCount", "0 to 1000", true},
  };
  struct Value {
    nlohmann::json value;
    std::string shown;
  };
  const std::vector<Value> values = {{1e39, "1e+39"}, {2147483647, "2147483647"}, {-1, "-1"}};
  for (const Field& f : fields) {
    const std::string original = [&] {
      std::ifstream in(top / "assets" / f.scene);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const Value& v : values) {
      SCOPED_TRACE(f.type + "." + f.shown + " = " + v.shown);
      Change(f.scene, [&](nlohmann::json& doc) {
        nlohmann::json* at = ComponentOf(doc["objects"], f.type);
        ASSERT_NE(at, nullptr);
        for (const std::string& key : f.at)
          at = at->is_array() ? &(*at)[static_cast<std::size_t>(std::stoul(key))] : &(*at)[key];
        *at = v.value;
      });
      std::string expected;
      if (v.shown == "1e+39")  // past any int, and infinite as a float
        expected = f.whole ? "1e+39 does not fit (-2147483648 to 2147483647)" : "1e+39 is out of range";
      else if (v.shown == "-1" && f.range.starts_with("-"))
        expected = "loaded";
      else
        expected = v.shown + " is outside the range " + f.range;
      const std::string error = Load(f.scene);
      if (expected == "loaded") {
        EXPECT_EQ(error, "loaded");
      } else {
        EXPECT_TRUE(error.starts_with(f.scene + ": ")) << error;
        EXPECT_TRUE(error.ends_with(": " + f.type + "." + f.shown + ": " + expected)) << error;
      }
      std::ofstream(top / "assets" / f.scene) << original;
    }
  }
}

}  // namespace
