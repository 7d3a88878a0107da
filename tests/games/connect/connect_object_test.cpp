// The piece: its palette, what Initialize resets and what it leaves, the
// colour it takes at its first selection (and only while grey), the bounce,
// and the touch streams that copies of a template start without.
#include "games/connect/connect_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/games/connect/connect_test_support.h"

namespace {

using engine::Color;
using engine::Vector3;

// `color` is spliced in as raw JSON, so it must be a complete array of components. The default is
// the mid grey that a first selection recolours. The position (1, 2, 0) is away from the origin so
// that a test can tell a kept pose from a reset one.
std::string PieceScene(const std::string& color = "[0.5, 0.5, 0.5, 1]") {
  return R"({"objects": [{"name": "Piece", "node": {"position": [1, 2, 0]}, "components": [
    {"type": "SpriteRenderer", "sprite": {"asset": "sprites/piece_disc.sprite.json"}, "color": )" +
         color + R"(},
    {"type": "Rigidbody2D"},
    {"type": "CircleCollider2D", "radius": 0.6},
    {"type": "ConnectObject", "_spriteRenderer": {"ref": "Piece"}, "_rigidbody2D": {"ref": "Piece"},
     "_letter": {"ref": "Piece/Letter"}}],
    "children": [{"name": "Letter", "components": [{"type": "SpriteRenderer"}]}]}]})";
}

// Allows for float rounding in each channel, alpha included. A Color written with three components
// is compared at the alpha its constructor supplies.
void ExpectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

class ConnectObjectTest : public ::testing::Test {
 protected:
  // Each call loads a new only scene, so a reference from an earlier call must not be used after
  // the next one. Tests that loop over cases fetch the piece again on each pass.
  ConnectObject& Piece(const std::string& color = "[0.5, 0.5, 0.5, 1]") {
    app.LoadText(PieceScene(color));
    return *app.Scene().FindObjectOfType<ConnectObject>();
  }
  Color SpriteColor(const ConnectObject& piece) { return piece.GetSpriteRenderer()->GetColor(); }
  // The largest scale the piece reaches over the next 0.3 seconds.
  float PeakScale(const ConnectObject& piece) {
    // 18 steps stand for 0.3 seconds at 60 frames a second. The scale is sampled after each step,
    // so a piece at rest gives a peak of 1 and anything above 1.05 shows a bounce.
    float peak = 0;
    for (int i = 0; i < 18; ++i) {
      app.Step();
      peak = std::fmax(peak, piece.GetTransform().LocalScale().x);
    }
    return peak;
  }

  // GoogleTest builds a new fixture for each test, so each gets its own app. Its constructor
  // registers the component types, which has to happen before Piece loads a scene that names them.
  connect_test::ConnectApp app;
};

TEST_F(ConnectObjectTest, InitializeBuildsTheVividPaletteOfTheAlphabet) {
  ConnectObject& piece = Piece();
  EXPECT_TRUE(piece.Colors().empty());
  piece.Initialize(0);
  ASSERT_EQ(piece.Colors().size(), 26u);
  ExpectColor(piece.Colors()[0], {1, 0.1f, 0.1f});  // red
  ExpectColor(piece.Colors()[13], {0.1f, 1, 1});    // cyan, half way round
  // Full brightness and 0.9 saturation all round: one component at 1, one at 0.1.
  for (Color c : piece.Colors()) {
    EXPECT_NEAR(std::fmax(c.r, std::fmax(c.g, c.b)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fmin(c.r, std::fmin(c.g, c.b)), 0.1f, 1e-5f);
    EXPECT_EQ(c.a, 1.0f);
  }
}

TEST_F(ConnectObjectTest, InitializeRenamesAndRestoresScaleButLeavesColourAndPose) {
  ConnectObject& piece = Piece("[0.2, 0.4, 0.6, 1]");
  // A zero scale beforehand proves that Initialize writes the scale, since a fresh piece might
  // pass untouched.
  piece.GetTransform().SetLocalScale({0, 0, 0});
  piece.Initialize(7);
  EXPECT_EQ(piece.Num, 7);
  EXPECT_EQ(piece.GetGameObject().Name(), "7");
  EXPECT_EQ(piece.GetTransform().LocalScale(), Vector3::One());
  EXPECT_EQ(piece.GetTransform().Position(), Vector3(1, 2, 0));
  ExpectColor(SpriteColor(piece), {0.2f, 0.4f, 0.6f});
}

TEST_F(ConnectObjectTest, FirstSelectionColoursAGreyPieceAndLaterOnesOnlyBounce) {
  ConnectObject& piece = Piece();
  ConnectObject::Chain chain;
  piece.Initialize(3);
  piece.OnSelect(chain);
  ExpectColor(SpriteColor(piece), piece.Colors()[3]);

  // A bounce: the scale swings out and comes back to where it started.
  EXPECT_GT(PeakScale(piece), 1.05f);
  // Exact equality needs the bounce to have finished within the 18 frames PeakScale has just run.
  EXPECT_EQ(piece.GetTransform().LocalScale(), Vector3::One());

  // A new number keeps the colour the piece took; selecting it again changes nothing but the scale.
  piece.Initialize(5);
  piece.OnSelect(chain);
  ExpectColor(SpriteColor(piece), piece.Colors()[3]);
  EXPECT_GT(PeakScale(piece), 1.05f);
}

TEST_F(ConnectObjectTest, OnlyMidGreyCountsAsGrey) {
  struct Case {
    const char* color;
    bool recoloured;
  };
  const Case cases[] = {
      {"[0.5, 0.5, 0.5, 1]", true},     {"[0.500001, 0.5, 0.5, 1]", true},  // within the engine's colour equality
      {"[0.5, 0.5, 0.5, 0.99]", false}, {"[0.51, 0.5, 0.5, 1]", false},    {"[1, 1, 1, 1]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    ConnectObject& piece = Piece(c.color);
    // Read before Initialize, so a colour change by either Initialize or OnSelect fails the rows
    // that expect none.
    const Color before = SpriteColor(piece);
    piece.Initialize(2);
    piece.OnSelect(ConnectObject::Chain{});
    ExpectColor(SpriteColor(piece), c.recoloured ? piece.Colors()[2] : before);
  }
}

TEST_F(ConnectObjectTest, NumbersPastTheAlphabetWrapAroundThePalette) {
  for (int num : {26, 27, 51, 60}) {
    SCOPED_TRACE(num);
    ConnectObject& piece = Piece();
    piece.Initialize(num);
    piece.OnSelect(ConnectObject::Chain{});
    // The remainder picks the entry: 26 gives 0, 27 gives 1, 51 gives 25 and 60 gives 8.
    ExpectColor(SpriteColor(piece), piece.Colors()[static_cast<std::size_t>(num % 26)]);
  }
}

TEST_F(ConnectObjectTest, TouchStreamsCarryThePieceAndCopiesStartUnwired) {
  ConnectObject& piece = Piece();
  int downs = 0, enters = 0;
  // Adds 1 only when the event carries this very piece, so a wrong pointer leaves the count short.
  piece.MouseDown.Subscribe([&](ConnectObject* const& p) { downs += p == &piece; });
  piece.MouseEnter.Subscribe([&](ConnectObject* const& p) { enters += p == &piece; });
  piece.PlayMouseDown();
  piece.PlayMouseEnter();
  piece.PlayMouseEnter();
  // No frame runs between playing and counting, so the streams must call their handlers at once.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(enters, 2);

  // Copied after the handlers were added to the template, so a copied subscription would show in
  // the counts below.
  ConnectObject& copy = *engine::Instantiate(piece.GetGameObject()).GetComponent<ConnectObject>();
  EXPECT_EQ(copy.MouseDown.HandlerCount(), 0u);
  EXPECT_EQ(copy.MouseEnter.HandlerCount(), 0u);
  // The copy's references point at its own sprite, not the template's.
  EXPECT_EQ(copy.GetSpriteRenderer(), copy.GetGameObject().GetComponent<engine::SpriteRenderer>());
}

TEST_F(ConnectObjectTest, AddForcePushesTheBody) {
  // Without gravity the sideways force is the only push, which is why the vertical velocity can be
  // held to zero.
  engine::Physics2D::SetGravity({0, 0});
  ConnectObject& piece = Piece();
  app.Step();
  piece.AddForce({50, 0});
  app.Step();
  const auto* body = piece.GetGameObject().GetComponent<engine::Rigidbody2D>();
  EXPECT_GT(body->Velocity().x, 0.1f);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-6f);
}

TEST(ConnectObjectLetter, NumbersReadAsLettersAndCountOnPastZ) {
  // The labels have no zero digit: 26 single letters, then 26 * 26 = 676 pairs, so pairs run from
  // 26 to 701 and 702 starts the triples. For 52, the remainder 0 gives the last letter A, and 52
  // / 26 - 1 = 1 gives B before it.
  const std::pair<int, const char*> cases[] = {{0, "A"},   {1, "B"},   {25, "Z"},   {26, "AA"},   {27, "AB"},
                                               {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {-1, "?"}};
  for (const auto& [num, label] : cases) EXPECT_EQ(ConnectObject::Letter(num), label) << num;
}

}  // namespace
