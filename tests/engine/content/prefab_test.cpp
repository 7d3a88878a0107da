// Prefabs: instances in scene files and copies made at run time refer to
// their own objects, never to the template's or to another copy's; references
// that leave the copied hierarchy stay; templates never wake.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "tests/engine/content/content_test_app.h"

namespace {

using engine::GameObject;
using engine::Scene;
using fixtures::Gauge;
using fixtures::Label;

GameObject& Child(GameObject& object, int index) { return object.GetChildObject(index); }

// A piece (prefabs/piece.prefab.json) whose references all lie inside itself.
void ExpectPieceReferencesItself(GameObject& piece) {
  // The piece must carry a Gauge and have two children, the second with a Label: the result of
  // GetComponent is dereferenced here without a check.
  const Gauge& g = *piece.GetComponent<Gauge>();
  GameObject& marker = Child(piece, 0);
  GameObject& face = Child(piece, 1);
  EXPECT_EQ(g.Target.Get(), &marker);
  EXPECT_EQ(g.Text.Get(), face.GetComponent<Label>());
  // An ASSERT leaves only this helper, not the test that called it; it is here to guard the index
  // on the next line.
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Get(), face.GetComponent<Label>());
  EXPECT_EQ(g.Range.marker.Get(), &piece);
  ASSERT_EQ(g.Spans.size(), 1u);
  EXPECT_EQ(g.Spans[0].marker.Get(), &marker);
}

TEST(Prefab, InstancesInASceneFileReferToTheirOwnObjects) {
  content_test::ContentApp app;
  Scene scene("Fields", 0);
  engine::LoadSceneFile(scene, "scenes/every_field.scene.json");
  // Roots 2 and 3 are the file's two instances of the piece. Two of one prefab are needed: with a
  // single one, a reference into a sibling copy could not show.
  GameObject& first = *scene.RootObjects().at(2);
  GameObject& second = *scene.RootObjects().at(3);
  {
    SCOPED_TRACE("first");
    ExpectPieceReferencesItself(first);
  }
  {
    SCOPED_TRACE("second");
    ExpectPieceReferencesItself(second);
  }
  // Assets stay shared between the template and its copies.
  auto piece = app.App().Get<engine::Content>().Load("prefabs/piece.prefab.json").As<engine::Prefab>();
  const Gauge& original = *piece->Root().GetComponent<Gauge>();
  {
    // The template is checked after both instances were built from it, so a copy that rewrote the
    // template's own handles would show here.
    SCOPED_TRACE("template");
    ExpectPieceReferencesItself(piece->Root());
  }
  EXPECT_EQ(first.GetComponent<Gauge>()->Home, original.Home);
}

TEST(Prefab, NestedInstancesReferToTheirOwnObjectsAtEveryLevel) {
  content_test::ContentApp app;
  Scene scene("Boards", 0);
  engine::LoadSceneFile(scene, "scenes/boards.scene.json");
  // Roots 1 and 2 are the boards; root 0 is another object with a Label, which the next test uses
  // as a target outside the copy.
  for (int i : {1, 2}) {
    GameObject& board = *scene.RootObjects().at(static_cast<std::size_t>(i));
    SCOPED_TRACE(board.Name());
    // The piece lies two levels below the board, so the board's own handles have to reach into an
    // instance nested in its hierarchy.
    GameObject& piece = Child(Child(board, 0), 0);
    EXPECT_EQ(board.GetComponent<Gauge>()->Target.Get(), &piece);
    EXPECT_EQ(board.GetComponent<Gauge>()->Text.Get(), Child(piece, 1).GetComponent<Label>());
    ExpectPieceReferencesItself(piece);
  }
}

TEST(Prefab, InstantiateAtRunTimeRemapsReferencesInsideTheCopyOnly) {
  content_test::ContentApp app;
  Scene& scene = app.Load([](Scene& s) { engine::LoadSceneFile(s, "scenes/boards.scene.json"); });
  GameObject& outside = *scene.RootObjects().at(0);
  GameObject& left = *scene.RootObjects().at(1);
  left.GetComponent<Gauge>()->AnyPart = outside.GetComponent<Label>();  // leads out of the copied hierarchy

  GameObject& copy = engine::Instantiate(left);
  ASSERT_NE(&copy, &left);
  GameObject& copiedPiece = Child(Child(copy, 0), 0);
  const Gauge& g = *copy.GetComponent<Gauge>();
  // In left, Target names left's own piece. A copy that took the handles over as they are would
  // still point there, which these two lines rule out.
  EXPECT_EQ(g.Target.Get(), &copiedPiece);
  EXPECT_EQ(g.Text.Get(), Child(copiedPiece, 1).GetComponent<Label>());
  EXPECT_EQ(g.AnyPart.Get(), outside.GetComponent<Label>());
  ExpectPieceReferencesItself(copiedPiece);
  // The original is untouched, and the copy woke as it joined a running scene.
  EXPECT_EQ(left.GetComponent<Gauge>()->Target.Get(), &Child(Child(left, 0), 0));
  EXPECT_TRUE(g.Awoken);
}

TEST(Prefab, TemplatesNeverWakeAndTheirCopiesDo) {
  content_test::ContentApp app;
  app.Load([](Scene& s) { engine::LoadSceneFile(s, "scenes/every_field.scene.json"); });
  app.Step(3);
  auto piece = app.App().Get<engine::Content>().Load("prefabs/piece.prefab.json").As<engine::Prefab>();
  GameObject& templateRoot = piece->Root();
  EXPECT_FALSE(templateRoot.GetComponent<Gauge>()->Awoken);

  GameObject& copy = engine::Instantiate(templateRoot);
  // Instantiate is given no scene; the copy has to land in the running one.
  EXPECT_EQ(&copy.GetScene(), &app.Scene());
  EXPECT_TRUE(copy.GetComponent<Gauge>()->Awoken);
  EXPECT_TRUE(Child(copy, 1).GetComponent<Label>()->Awoken);
  // Looked at again, as waking the copy must not set the flag on the object it was made from.
  EXPECT_FALSE(templateRoot.GetComponent<Gauge>()->Awoken);
  ExpectPieceReferencesItself(copy);
  ExpectPieceReferencesItself(templateRoot);
}

}  // namespace
