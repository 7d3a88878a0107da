// Node hierarchy and conversions between local and world space.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "tests/support/test_app.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares with a tolerance because rotations go through sines and cosines, which do not give
// exact zeros.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  test_support::TestApp app;
  // This initializer uses app, so app must stay declared above it: members are initialized in the
  // order of declaration.
  engine::Scene* scene = &app.Load([](engine::Scene&) {});
};

TEST_F(TransformTest, WorldPositionComposesParentTranslationRotationAndScale) {
  auto& parent = scene->CreateObject("Parent").GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent.SetLocalScale({2, 2, 2});
  auto& child = scene->CreateObject("Child", &parent).GetTransform();
  child.SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about z to (0, 2, 0) and
  // moved by the parent's (10, 0, 0) to (10, 2, 0).
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
  // The same steps undone in reverse: subtracting the position gives (0, 2, 0), turning back (2,
  // 0, 0) and dividing by the scale (1, 0, 0).
  ExpectNear(parent.InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  // This is the parent's own position, so the local position has to become zero.
  child.SetPosition({10, 0, 0});
  ExpectNear(child.LocalPosition(), {0, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  EXPECT_NEAR(child.EulerAngles().z, 90, 1e-3f);
}

TEST_F(TransformTest, TheWorldVersionRisesWithEveryChangeAboveOrAtANodeAndOnlyThen) {
  auto& root = scene->CreateObject("Root").GetTransform();
  auto& parent = scene->CreateObject("Parent", &root).GetTransform();
  auto& child = scene->CreateObject("Child", &parent).GetTransform();
  auto& other = scene->CreateObject("Other").GetTransform();
  // The rows run in order on one tree and build on each other, so reordering them can change what
  // a row means. Moves of "other" do not count at first but must count once the child has been put
  // under it.
  struct Change {
    const char* what;
    std::function<void()> make;
    bool moves;
  };
  const Change changes[] = {
      {"nothing", [] {}, false},
      {"the same position again", [&] { child.SetLocalPosition(child.LocalPosition()); }, false},
      {"the same rotation and scale again",
       [&] {
         // Writing back equal values, even on nodes above the child, must not look like a change.
         parent.SetLocalRotation(parent.LocalRotation());
         root.SetLocalScale(root.LocalScale());
       },
       false},
      {"another tree moves",
       [&] {
         other.SetLocalPosition({5, 0, 0});
       },
       false},
      {"the node moves",
       [&] {
         child.SetLocalPosition({1, 0, 0});
       },
       true},
      {"its parent turns",
       [&] {
         parent.SetLocalEulerAngles({0, 0, 30});
       },
       true},
      {"the root scales",
       [&] {
         root.SetLocalScale({2, 2, 2});
       },
       true},
      {"it changes parents", [&] { child.SetParent(&other); }, true},
      {"two changes in a row, read once",
       [&] {
         // Nothing reads the version between the two writes, so the second one meets a node that
         // is already marked as changed. The reader must still see a difference.
         other.SetLocalPosition({6, 0, 0});
         other.SetLocalPosition({7, 0, 0});
       },
       true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Reading through WorldVersion() brings the node up to date, so every row starts from a
    // settled state.
    const std::uint32_t before = child.WorldVersion();
    c.make();
    EXPECT_EQ(child.WorldVersionCell() != before, c.moves);  // told before the matrix is brought up to date
    EXPECT_EQ(child.WorldVersion() != before, c.moves);
  }
}

TEST_F(TransformTest, ANodeMadeWhereOneWasDestroyedNeverShowsWhatWasSeenOfTheOldOne) {
  auto& old = scene->CreateObject("Old");
  old.GetTransform().SetLocalPosition({1, 2, 0});
  // Kept only to compare addresses; it is not read through once the old node is gone.
  const std::uint32_t* oldCell = &old.GetTransform().WorldVersionCell();
  const std::uint32_t seen = old.GetTransform().WorldVersion();
  scene->Destroy(old);
  // Destruction waits for the end of the frame, so the old node's place cannot be free before this
  // step.
  app.Step();
  // Whether or not the new node takes the old one's address or cell, what was seen of the old one no longer holds.
  const engine::Transform& made = scene->CreateObject("New").GetTransform();
  // A reader that remembers cell and version would take the new node for the old one only if both
  // matched. Either one may repeat, but not both together.
  EXPECT_FALSE(&made.WorldVersionCell() == oldCell && made.WorldVersion() == seen);
}

TEST_F(TransformTest, WorldMatricesAreTheProductsOfEveryNodesTranslationRotationAndScale) {
  // Nodes that turn about z only take a shorter way to their matrices; every
  // value must still be the one the general product gives.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  struct Case {
    const char* what;
    Pose parent, child;
  };
  // A pure translation, so the first case tests the child's own matrix without a turned or scaled
  // parent.
  const Pose plain{{0, 10, 0}, Quaternion::Identity(), {1, 1, 1}};
  const Case cases[] = {
      {"under a moved parent", plain, {{1.25f, -3.5f, 0.5f}, Quaternion::Euler(0, 0, 37), {1, 1, 1}}},
      {"under a turned and scaled parent",
       {{-2, 0.5f, 0}, Quaternion::Euler(0, 0, 30), {2, 0.5f, 1}},
       {{0.3f, 3, 0}, Quaternion::Euler(0, 0, -113), {0.75f, 1.5f, 2}}},
      {"turning about x and y",
       {{4, 1, -2}, Quaternion::Euler(20, 45, 10), {1, 3, 1}},
       {{1, 2, 3}, Quaternion::Euler(-60, 5, 200), {0.5f, 0.5f, 0.5f}}},
      {"in the plane under a parent out of it",
       {{4, 1, -2}, Quaternion::Euler(20, 45, 10), {1, 3, 1}},
       {{1, 2, 3}, Quaternion::Euler(0, 0, 30), {2, 1, 1}}},
      {"out of the plane under a parent in it",
       {{4, 1, -2}, Quaternion::Euler(0, 0, 10), {1, 3, 0.5f}},
       {{1, 2, 3}, Quaternion::Euler(35, 0, 0), {2, 1, 1}}},
      {"mirrored",
       {{0, 0, 0}, Quaternion::Euler(0, 0, 90), {-1, 1, 1}},
       {{2, 0, 0}, Quaternion::Euler(0, 0, 1), {1, -2, 1}}},
  };
  auto& parent = scene->CreateObject("Parent").GetTransform();
  auto& child = scene->CreateObject("Child", &parent).GetTransform();
  // The same two nodes serve all cases, so each pose also has to replace every trace of the one
  // before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parent.SetLocalPosition(c.parent.position);
    parent.SetLocalRotation(c.parent.rotation);
    parent.SetLocalScale(c.parent.scale);
    child.SetLocalPosition(c.child.position);
    child.SetLocalRotation(c.child.rotation);
    child.SetLocalScale(c.child.scale);
    const engine::Matrix4x4 parentExpected =
        engine::Matrix4x4::TRS(c.parent.position, c.parent.rotation, c.parent.scale);
    // The parent's matrix stands on the left: a point goes through the child's pose first and then
    // through the parent's.
    const engine::Matrix4x4 childExpected =
        parentExpected * engine::Matrix4x4::TRS(c.child.position, c.child.rotation, c.child.scale);
    for (int i = 0; i < 16; ++i) {
      // The comparison is exact, without a tolerance. A shorter calculation that rounds
      // differently in the last digit fails here.
      EXPECT_EQ(parent.LocalToWorldMatrix().m[i], parentExpected.m[i]) << "parent m[" << i << "]";
      EXPECT_EQ(child.LocalToWorldMatrix().m[i], childExpected.m[i]) << "child m[" << i << "]";
    }
  }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  auto& a = scene->CreateObject("A").GetTransform();
  a.SetLocalPosition({5, 5, 0});
  auto& b = scene->CreateObject("B").GetTransform();
  b.SetLocalPosition({1, 1, 0});
  b.SetParent(&a);
  // By default the world position stays, so the local one is what changes: (1, 1, 0) less the
  // parent's (5, 5, 0) is (-4, -4, 0).
  ExpectNear(b.Position(), {1, 1, 0});
  ExpectNear(b.LocalPosition(), {-4, -4, 0});
  auto& c = scene->CreateObject("C").GetTransform();
  c.SetLocalPosition({1, 1, 0});
  // With false the local position stays instead, and the node jumps to (5, 5, 0) plus (1, 1, 0),
  // which is (6, 6, 0).
  c.SetParent(&a, false);
  ExpectNear(c.Position(), {6, 6, 0});
  // b is already a child of a, so this would close a loop in the hierarchy.
  EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndMissingChildrenAreClearErrors) {
  auto& root = scene->CreateObject("Root").GetTransform();
  for (const char* name : {"0", "1", "2"}) scene->CreateObject(name, &root);
  // Moving the last child to the front shifts the others back without swapping them: "0", "1", "2"
  // becomes "2", "0", "1".
  root.GetChild(2).SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0).GetGameObject().Name(), "2");
  EXPECT_EQ(root.GetChild(1).GetGameObject().Name(), "0");
  try {
    // Three children make 0 to 2 the valid indices, so 3 is the first one past the end.
    root.GetChild(3);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "GetChild: 'Root' has no child 3 (it has 3)");
  }
}

TEST_F(TransformTest, DeactivatingAParentHidesItsChildrenFromLookups) {
  auto& parent = scene->CreateObject("Parent");
  auto& child = scene->CreateObject("Child", &parent.GetTransform());
  parent.SetActive(false);
  // The child's own flag is left alone; only the state that takes its ancestors into account
  // changes.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Find goes by the state in the hierarchy, so an object whose own flag is still set is skipped
  // as well.
  EXPECT_EQ(scene->Find("Child"), nullptr);
  parent.SetActive(true);
  // Because its own flag was never cleared, the child comes back without a call of its own.
  EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
