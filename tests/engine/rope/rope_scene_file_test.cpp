// Solvers, ropes and tubes in scene files: their fields load under their
// file names, a rope finds the solver it names, and a wrong value stops the
// load naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_file.h"
#include "engine/rope/rope_tube.h"
#include "engine/rope/rope_types.h"
#include "tests/engine/rope/rope_fixture.h"
#include "tests/support/engine_types.h"

namespace {

// A temporary assets folder that lives as long as the object. Tests declare it before the TestApp,
// so the app is destroyed first and the files outlast it.
class SceneFolder {
 public:
  // Named after the test too: under node every program has the same process id, and ctest runs them side by side.
  SceneFolder()
      : _root(std::filesystem::temp_directory_path() /
              ("rope-scenes-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Creates the root along with the subfolder; Write needs both, as an ofstream does not create
    // directories.
    std::filesystem::create_directories(_root / "scenes");
  }
  ~SceneFolder() { std::filesystem::remove_all(_root); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // test goes on to load it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_root / "scenes" / name) << text; }
  // The app's types: the engine's (nodes) and the rope's.
  static void Register(test_support::TestApp& app) {
    // Must run before a scene file is loaded, so that the component type names in the file can be
    // resolved.
    auto& types = app.App().Get<engine::Content>().Types();
    test_support::RegisterEngineTypes(types);
    engine::RegisterRopeTypes(types);
  }
  // Makes this folder the assets root, which is why tests load by a relative path such as
  // "scenes/Bad.scene.json".
  engine::AppOptions Options() const {
    auto o = test_support::QuietOptions();
    o.assetsDir = _root;
    return o;
  }

 private:
  std::filesystem::path _root;
};

// Checks both ends of the load: the fields on the components, and what the solver's arrays hold
// once the rope has joined. Snake is a top-level object, not a child of Solver, so the link
// between them rests on the "solver" reference in the file.
TEST(RopeSceneFile, LoadsSolverRopeAndTubeFieldsAndTheRopeJoinsTheSolverItNames) {
  SceneFolder folder;
  folder.Write("Ropes.scene.json", R"({"objects": [
    {"name": "Solver", "components": [{"type": "RopeSolver", "gravity": [0, -5, 0], "substeps": 6, "damping": 0.5,
      "contactOffset": 0.03, "particleCollisions": false, "collisionMask": 3}]},
    {"name": "Snake", "node": {"position": [1, 2, 3]}, "components": [
      {"type": "RopeActor", "solver": {"ref": "Solver"}, "particleCount": 4, "spacing": 0.2, "radius": 0.08,
       "particleMass": 0.5, "stretchCompliance": 0.001, "bending": true, "bendCompliance": 0.01, "friction": 0.7,
       "direction": [0, 0, 1], "pinnedParticles": [3]},
      {"type": "RopeTube", "sides": 5, "smoothing": 1, "headScale": 2}]}]})");
  test_support::TestApp app(folder.Options());
  SceneFolder::Register(app);
  engine::RegisterRopeTypes(app.App().Get<engine::Content>().Types());  // a second call changes nothing
  app.Load([](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/Ropes.scene.json"); });

  auto& solver = *app.Scene().Find("Solver")->GetComponent<engine::RopeSolver>();
  EXPECT_EQ(solver.Gravity, engine::Vector3(0, -5, 0));
  EXPECT_EQ(solver.Substeps, 6);
  EXPECT_EQ(solver.Damping, 0.5f);
  EXPECT_EQ(solver.ContactOffset, 0.03f);
  EXPECT_FALSE(solver.ParticleCollisions);
  EXPECT_EQ(solver.CollisionMask, 3);

  auto& snake = *app.Scene().Find("Snake");
  auto& rope = *snake.GetComponent<engine::RopeActor>();
  EXPECT_EQ(rope.Solver(), &solver);
  ASSERT_EQ(rope.ActiveParticleCount(), 4);
  // The node is at (1, 2, 3) and the rope runs along +z, so particle 3 lies three spacings on: 3 +
  // 3 * 0.2 = 3.6.
  EXPECT_EQ(rope_test::Position(rope, 3), engine::Vector3(1, 2, 3.6f));
  EXPECT_EQ(solver.Radii()[rope.SolverIndices()[0]], 0.08f);
  // The solver keeps inverse mass: a particleMass of 0.5 becomes 1 / 0.5 = 2.
  EXPECT_EQ(solver.InvMasses()[rope.SolverIndices()[0]], 2.0f);
  // Particle 3 is listed in pinnedParticles, and an inverse mass of 0 makes it immovable whatever
  // its particleMass.
  EXPECT_EQ(solver.InvMasses()[rope.SolverIndices()[3]], 0.0f);
  EXPECT_TRUE(rope.Bending);
  EXPECT_EQ(rope.StretchCompliance, 0.001f);
  EXPECT_EQ(rope.BendCompliance, 0.01f);
  EXPECT_EQ(rope.Friction, 0.7f);
  auto& tube = *snake.GetComponent<engine::RopeTube>();
  EXPECT_EQ(tube.Sides, 5);
  EXPECT_EQ(tube.Smoothing, 1);
  EXPECT_EQ(tube.HeadScale, 2.0f);
}

// Feeds a string to a whole-number field and expects a ContentError.
TEST(RopeSceneFile, AWrongValueStopsTheLoadNamingTheField) {
  SceneFolder folder;
  folder.Write("Bad.scene.json",
               R"({"objects": [{"name": "Snake", "components": [{"type": "RopeActor", "particleCount": "many"}]}]})");
  test_support::TestApp app(folder.Options());
  SceneFolder::Register(app);
  // A bare scene, loaded by a direct call rather than through app.Load, so the exception reaches
  // the catch below.
  engine::Scene scene("Bad", 0);
  try {
    engine::LoadSceneFile(scene, "scenes/Bad.scene.json");
    // Reached only when the load does not throw; without it the test would pass with nothing
    // checked.
    ADD_FAILURE() << "loaded";
  } catch (const engine::ContentError& e) {
    // Compares the whole message, so its wording is part of the contract: file path, object name,
    // component and field, the expected kind of value, then the value found.
    EXPECT_STREQ(
        e.what(),
        "scenes/Bad.scene.json: Snake: RopeActor.particleCount: expected a whole number, got the string \"many\"");
  }
}

}  // namespace
