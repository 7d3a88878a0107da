// Recipes of the game prototypes' pictures. The piece disc and the backpack
// tiles are greys so that the game's tints give their colour; the joystick,
// fruit, ball and ship are drawn in the palette.
#include <array>
#include <cmath>

#include "tools/asset_gen/sprite_recipe.h"

namespace AssetTools {

namespace {

// Light from the upper left, as on every shaded sprite: 0 at the lit side, 1 at the far side.
float Shade(Vec2 p, Vec2 centre, float radius) {
  const float along = ((p.x - centre.x) - (p.y - centre.y)) * 0.70710678f;
  return std::clamp(0.5f + 0.5f * along / radius, 0.0f, 1.0f);
}

// A white-ish disc with a rim, lit from the upper left. Mid grey tint gives
// the unselected piece; a palette colour gives the selected one.
void DrawPieceDisc(Canvas& c) {
  const Vec2 centre{64, 64};
  c.Fill([&](Vec2 p) { return Circle(p, centre, 62); }, Colour::Grey(0.58f));
  c.Fill([&](Vec2 p) { return Circle(p, centre, 59.5f); }, Colour::Grey(0.80f));
  c.Fill([&](Vec2 p) { return Circle(p, centre, 52); },
         [&](Vec2 p) { return Colour::Grey(Mix(1.0f, 0.87f, Shade(p, centre, 52))); });
  c.Soft([&](Vec2 p) { return Circle(p, {centre.x - 20, centre.y + 22}, 10); }, Palette::White.WithAlpha(0.55f), 9);
}

// One cell of a bag: padded cloth with a stitched seam along each side.
void DrawBagTile(Canvas& c) {
  auto cell = [](Vec2 p) { return RoundedRect(p, 3, 3, 97, 97, 16); };
  c.Fill(cell, Colour::Grey(0.70f));
  c.Fill([&](Vec2 p) { return cell(p) + 3; },
         [](Vec2 p) { return Colour::Grey(Mix(0.94f, 0.86f, std::clamp(1.0f - p.y / 100.0f, 0.0f, 1.0f))); });
  // Stitches: dashes along the straight run of each side, 10 px apart.
  auto dashes = [](float along) {
    const float phase = along / 10.0f - std::floor(along / 10.0f);
    return (std::abs(phase - 0.5f) - 0.25f) * 10.0f;
  };
  c.Fill(
      [&](Vec2 p) {
        const float seam = Outline(RoundedRect(p, 13, 13, 87, 87, 8), 1.4f);
        const bool horizontal = std::abs(p.y - 50) > std::abs(p.x - 50);
        const float along = horizontal ? p.x : p.y;
        const float inRun = std::abs(along - 50) - 31;
        return Intersect(seam, Intersect(dashes(along), inRun));
      },
      Colour::Grey(0.62f));
}

// One cell of an item: a raised block sitting on the cell, with a lip below.
void DrawItemTile(Canvas& c) {
  auto lip = [](Vec2 p) { return RoundedRect(p, 8, 8, 92, 86, 16); };
  auto face = [](Vec2 p) { return RoundedRect(p, 8, 15, 92, 92, 16); };
  c.Soft([&](Vec2 p) { return lip({p.x, p.y + 2}); }, Palette::Shadow.WithAlpha(0.30f), 3);
  c.Fill(lip, Colour::Grey(0.60f));
  c.Fill(face, [](Vec2 p) { return Colour::Grey(Mix(0.86f, 0.98f, std::clamp((p.y - 15) / 77, 0.0f, 1.0f))); });
  c.Fill([](Vec2 p) { return Capsule(p, {24, 82}, {76, 82}, 3.5f); }, Palette::White.WithAlpha(0.7f));
}

// One cell of the board's grid, painted grey or red by the game.
void DrawGridCell(Canvas& c) {
  auto cell = [](Vec2 p) { return RoundedRect(p, 4, 4, 96, 96, 12); };
  c.Fill(cell, Colour::Grey(0.78f));
  c.Fill([&](Vec2 p) { return cell(p) + 3; }, Palette::White);
}

void DrawJoystickRing(Canvas& c) {
  const Vec2 centre{128, 128};
  c.Fill([&](Vec2 p) { return Circle(p, centre, 124); }, Palette::Ink.WithAlpha(0.38f));
  c.Fill([&](Vec2 p) { return Outline(Circle(p, centre, 116), 3.5f); }, Palette::White.WithAlpha(0.85f));
  c.Fill([&](Vec2 p) { return Outline(Circle(p, centre, 64), 1.5f); }, Palette::White.WithAlpha(0.25f));
  // A chevron on each of the four directions, pointing outwards.
  const std::array<Vec2, 4> directions{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  for (Vec2 u : directions) {
    const Vec2 v{-u.y, u.x};
    const Vec2 tip = centre + u * 100;
    const Vec2 back = centre + u * 90;
    c.Fill([&](Vec2 p) { return Union(Capsule(p, tip, back + v * 11, 3), Capsule(p, tip, back - v * 11, 3)); },
           Palette::White.WithAlpha(0.75f));
  }
}

void DrawJoystickKnob(Canvas& c) {
  const Vec2 centre{64, 66};
  c.Soft([&](Vec2 p) { return Circle(p, {centre.x, centre.y - 5}, 54); }, Palette::Ink.WithAlpha(0.40f), 5);
  c.Fill([&](Vec2 p) { return Circle(p, centre, 56); }, Palette::Slate);
  c.Fill([&](Vec2 p) { return Circle(p, centre, 53); },
         [&](Vec2 p) { return Mix(Palette::Paper, Palette::Mist, Shade(p, centre, 53)); });
  // A shallow dish in the middle, lit the other way round.
  c.Fill([&](Vec2 p) { return Circle(p, centre, 34); },
         [&](Vec2 p) { return Mix(Palette::Mist, Palette::Paper, Shade(p, centre, 34)); });
}

// A strawberry: the fruit the snake eats.
void DrawFruit(Canvas& c) {
  const std::array<Vec2, 3> point{{{30, 80}, {98, 80}, {64, 20}}};
  auto body = [&](Vec2 p) { return SmoothUnion(Circle(p, {64, 74}, 38), Polygon(p, point) - 8, 16); };
  const Colour deep = Mix(Palette::Berry, Palette::Ink, 0.45f);
  c.Fill([&](Vec2 p) { return body(p) - 3; }, deep);
  c.Fill(body, [](Vec2 p) {
    const float t = Shade(p, {64, 64}, 50);
    return t < 0.5f ? Mix(Mix(Palette::Berry, Palette::Coral, 0.45f), Palette::Berry, t * 2)
                    : Mix(Palette::Berry, Mix(Palette::Berry, Palette::Ink, 0.25f), t * 2 - 1);
  });
  // Seeds on a staggered grid, kept clear of the edge and of the leaves.
  const Colour seed = Mix(Palette::Amber, Palette::Paper, 0.35f);
  c.Fill(
      [&](Vec2 p) {
        const float row = std::floor(p.y / 14.0f);
        const float shift = std::fmod(row, 2.0f) == 0.0f ? 0.0f : 7.0f;
        const float col = std::floor((p.x - shift) / 14.0f);
        const Vec2 seedAt{col * 14.0f + 7.0f + shift, row * 14.0f + 7.0f};
        if (body(seedAt) > -9 || seedAt.y > 96) return 1e3f;
        return Capsule(p, seedAt, {seedAt.x, seedAt.y + 2}, 2.2f);
      },
      seed);
  c.Soft([](Vec2 p) { return Circle(p, {44, 88}, 6); }, Palette::White.WithAlpha(0.45f), 6);
  // Leaves: five around the top of the fruit, then the stalk.
  const Vec2 crown{64, 104};
  const std::array<Vec2, 5> leafTips{{{30, 104}, {44, 90}, {64, 88}, {84, 90}, {98, 104}}};
  auto leaves = [&](Vec2 p) {
    float d = 1e3f;
    for (Vec2 tip : leafTips) d = Union(d, Capsule(p, crown, tip, 6.5f));
    return SmoothUnion(d, Circle(p, crown, 10), 6);
  };
  const Colour leafDark = Mix(Palette::Leaf, Palette::Ink, 0.45f);
  c.Fill([&](Vec2 p) { return leaves(p) - 2.5f; }, leafDark);
  c.Fill(leaves,
         [&](Vec2 p) { return Mix(Mix(Palette::Leaf, Palette::Paper, 0.2f), Palette::Leaf, Shade(p, crown, 30)); });
  c.Fill([](Vec2 p) { return Capsule(p, {64, 106}, {71, 121}, 4); }, leafDark);
}

// A glossy ball with one white band.
void DrawBall(Canvas& c) {
  const Vec2 centre{64, 64};
  auto ball = [&](Vec2 p) { return Circle(p, centre, 58); };
  const Colour light = Mix(Palette::Sky, Palette::White, 0.45f);
  const Colour dark = Mix(Palette::Sky, Palette::Ink, 0.45f);
  c.Fill(ball, dark);
  c.Fill([&](Vec2 p) { return ball(p) + 2.5f; },
         [&](Vec2 p) {
           const float t = std::clamp(Length(p - Vec2{44, 86}) / 96.0f, 0.0f, 1.0f);
           return t < 0.5f ? Mix(light, Palette::Sky, t * 2) : Mix(Palette::Sky, dark, t * 2 - 1);
         });
  c.Fill(
      [&](Vec2 p) {
        return Intersect(ball(p) + 2.5f, Outline(Circle(p, {150, -30}, 118), 11));
      },
      [&](Vec2 p) {
        return Mix(Palette::White, Palette::Mist, std::clamp(Length(p - Vec2{44, 86}) / 96.0f, 0.0f, 1.0f));
      });
  c.Soft([](Vec2 p) { return Circle(p, {44, 88}, 7); }, Palette::White.WithAlpha(0.8f), 7);
}

// A small fighter seen from above, nose up.
void DrawShip(Canvas& c) {
  const std::array<Vec2, 6> wing{{{64, 86}, {113, 38}, {109, 27}, {64, 42}, {19, 27}, {15, 38}}};
  const std::array<Vec2, 5> hull{{{64, 118}, {79, 70}, {76, 22}, {52, 22}, {49, 70}}};
  auto wings = [&](Vec2 p) { return Polygon(p, wing) - 3; };
  auto body = [&](Vec2 p) { return Polygon(p, hull) - 3; };
  c.Soft([](Vec2 p) { return Circle(p, {64, 16}, 7); }, Palette::Amber.WithAlpha(0.9f), 7);
  c.Fill([](Vec2 p) { return Capsule(p, {58, 20}, {70, 20}, 5); }, Palette::Amber);
  c.Fill([&](Vec2 p) { return Union(wings(p), body(p)) - 3; }, Palette::Ink);
  c.Fill(wings, [&](Vec2 p) {
    return Mix(Palette::Coral, Mix(Palette::Coral, Palette::Ink, 0.3f), Shade(p, {64, 60}, 50));
  });
  c.Fill([&](Vec2 p) { return Intersect(wings(p) + 3, Outline(std::abs(p.x - 64) - 36, 3)); }, Palette::Amber);
  c.Fill(body, [&](Vec2 p) { return Mix(Palette::Paper, Palette::Mist, Shade(p, {64, 72}, 30)); });
  c.Fill([](Vec2 p) { return Capsule(p, {64, 76}, {64, 92}, 8); }, Mix(Palette::Sky, Palette::Ink, 0.3f));
  c.Fill(
      [](Vec2 p) {
        return Capsule(p, {64, 78}, {64, 92}, 6);
      },
      [](Vec2 p) {
        return Mix(Mix(Palette::Sky, Palette::White, 0.5f), Palette::Sky, std::clamp((92 - p.y) / 16, 0.0f, 1.0f));
      });
}

}  // namespace

std::vector<SpriteRecipe> GameSprites() {
  return {
      {"piece_disc", 128, 128, {0, 0, 0, 0}, DrawPieceDisc},
      {"bag_tile", 100, 100, {0, 0, 0, 0}, DrawBagTile},
      {"item_tile", 100, 100, {0, 0, 0, 0}, DrawItemTile},
      {"grid_cell", 100, 100, {0, 0, 0, 0}, DrawGridCell},
      {"joystick_ring", 256, 256, {0, 0, 0, 0}, DrawJoystickRing},
      {"joystick_knob", 128, 128, {0, 0, 0, 0}, DrawJoystickKnob},
      {"fruit", 128, 128, {0, 0, 0, 0}, DrawFruit},
      {"ball", 128, 128, {0, 0, 0, 0}, DrawBall},
      {"ship", 128, 128, {0, 0, 0, 0}, DrawShip},
  };
}

}  // namespace AssetTools
