// Recipes of the backpack board's pictures: one sprite per bag and item
// shape, drawn to the shape (the body cells painted, the empty cells of the
// bounding box left transparent, so an L reads as an L), and the grid slot.
// A shape's sprite is 100 pixels per cell, the size of one grid cell at
// 100 pixels per unit, so a piece shows its picture pixel for pixel.
#include <array>
#include <cmath>
#include <string>

#include "tools/asset_gen/sprite_recipe.h"

namespace AssetTools {

namespace {

constexpr float kCell = 100.0f;

// Which cells of a shape's bounding box are body: rows from the top, '#' body.
struct Mask {
  int columns;
  int rows;
  std::array<const char*, 3> lines;

  bool Body(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns && row < rows &&
           lines[static_cast<std::size_t>(row)][column] == '#';
  }
};

// The exact signed distance to the body cells' squares taken together,
// edge to edge: nothing is painted outside them. (A plain union of the
// squares' distances would read 0 along the lines between body cells and
// draw seams there, so inside the body this is the distance to the nearest
// square that is not body, the canvas's edge included.)
float BodyRegion(const Mask& m, Vec2 p) {
  auto toSquare = [&](int column, int row) {
    const Vec2 centre{(static_cast<float>(column) + 0.5f) * kCell,
                      (static_cast<float>(m.rows - 1 - row) + 0.5f) * kCell};
    const float dx = std::max(std::abs(p.x - centre.x) - kCell * 0.5f, 0.0f);
    const float dy = std::max(std::abs(p.y - centre.y) - kCell * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
  };
  const int column = static_cast<int>(std::floor(p.x / kCell));
  const int row = m.rows - 1 - static_cast<int>(std::floor(p.y / kCell));
  const bool inside = m.Body(column, row);
  float d = inside ? std::min({p.x, p.y, m.columns * kCell - p.x, m.rows * kCell - p.y}) : 1e3f;
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.columns; ++c)
      if (m.Body(c, r) != inside) d = std::min(d, toSquare(c, r));
  return inside ? -d : d;
}

// A soft shadow or glow of `shape`, kept inside the body cells: its fade ends at their edges.
float InsideBody(const Mask& m, Vec2 p, float shape, float softness) {
  return Intersect(shape, BodyRegion(m, p) + softness);
}

// The shape's outline, inset by `inset` from the cell edges on every outer
// side and joined seamlessly across the sides where two body cells meet.
// The joins reach past a cell's edges; at the inner corner of an L they
// would reach into the empty cell, so the outline is clipped to the body.
float ShapeDistance(const Mask& m, Vec2 p, float inset, float radius) {
  float d = 1e3f;
  for (int row = 0; row < m.rows; ++row)
    for (int column = 0; column < m.columns; ++column) {
      if (!m.Body(column, row)) continue;
      const float x0 = static_cast<float>(column) * kCell;
      const float y0 = static_cast<float>(m.rows - 1 - row) * kCell;  // canvas y grows upwards
      // Across a join the cell reaches into its neighbour by the corner radius, hiding the rounding there.
      const float left = m.Body(column - 1, row) ? x0 - radius : x0 + inset;
      const float right = m.Body(column + 1, row) ? x0 + kCell + radius : x0 + kCell - inset;
      const float bottom = m.Body(column, row + 1) ? y0 - radius : y0 + inset;
      const float top = m.Body(column, row - 1) ? y0 + kCell + radius : y0 + kCell - inset;
      d = Union(d, RoundedRect(p, left, bottom, right, top, radius));
    }
  return Intersect(d, BodyRegion(m, p));
}

// A cell's centre on the canvas.
Vec2 CellCentre(const Mask& m, int column, int row) {
  return {(static_cast<float>(column) + 0.5f) * kCell, (static_cast<float>(m.rows - 1 - row) + 0.5f) * kCell};
}

// A bag: stitched leather over its cells, with a shallow pocket in every cell where an item can sit.
void DrawBag(Canvas& c, const Mask& m, Colour leather) {
  const Colour dark = Mix(leather, Palette::Ink, 0.45f);
  const Colour light = Mix(leather, Palette::Paper, 0.25f);
  auto body = [&](Vec2 p) { return ShapeDistance(m, p, 3, 18); };
  c.Soft([&](Vec2 p) { return InsideBody(m, p, body({p.x, p.y + 3}), 3); }, Palette::Ink.WithAlpha(0.35f), 3);
  c.Fill(body, dark);
  c.Fill([&](Vec2 p) { return body(p) + 4; },
         [&](Vec2 p) { return Mix(light, leather, std::clamp(1.0f - p.y / (kCell * m.rows), 0.0f, 1.0f)); });
  // Stitches: dashes 12 px apart along a seam 12 px inside the edge.
  c.Fill(
      [&](Vec2 p) {
        const float seam = Outline(ShapeDistance(m, p, 15, 10), 1.6f);
        const float along = (p.x + p.y) / 12.0f;
        const float dash = (std::abs(along - std::floor(along) - 0.5f) - 0.22f) * 12.0f;
        // The seam follows the clipped outline; it must not follow the clip itself.
        return Intersect(Intersect(seam, dash), BodyRegion(m, p) + 4);
      },
      Mix(leather, Palette::Paper, 0.6f));
  for (int row = 0; row < m.rows; ++row)
    for (int column = 0; column < m.columns; ++column) {
      if (!m.Body(column, row)) continue;
      const Vec2 o = CellCentre(m, column, row);
      c.Fill([&](Vec2 p) { return RoundedBox(p, o, {29, 29}, 10); }, Mix(leather, Palette::Ink, 0.18f));
      c.Fill([&](Vec2 p) { return RoundedBox(p, {o.x, o.y - 2}, {27, 26}, 9); }, Mix(leather, dark, 0.08f));
    }
}

// An item: a rounded plate over its cells in the item's colour, the picture on top.
void DrawPlate(Canvas& c, const Mask& m, Colour tone) {
  auto plate = [&](Vec2 p) { return ShapeDistance(m, p, 10, 16); };
  c.Soft([&](Vec2 p) { return InsideBody(m, p, plate({p.x, p.y + 4}), 4); }, Palette::Ink.WithAlpha(0.45f), 4);
  c.Fill(plate, Mix(tone, Palette::Ink, 0.55f));
  c.Fill([&](Vec2 p) { return plate(p) + 3; },
         [&](Vec2 p) {
           return Mix(Mix(tone, Palette::Paper, 0.55f), Mix(tone, Palette::Paper, 0.25f),
                      std::clamp(1.0f - p.y / (kCell * m.rows), 0.0f, 1.0f));
         });
}

const Colour kSteel = Palette::Mist;
const Colour kSteelDark = Mix(Palette::Mist, Palette::Slate, 0.6f);
const Colour kWood = Mix(Palette::Amber, Palette::Ink, 0.35f);

const Mask kSatchel{3, 2, {"###", "###"}};
const Mask kPouch{2, 2, {"##", "##"}};
const Mask kQuiver{4, 1, {"####"}};
const Mask kPack{2, 3, {"#.", "#.", "##"}};
const Mask kSword{3, 1, {"###"}};
const Mask kShield{2, 2, {"##", "##"}};
const Mask kPotion{1, 1, {"#"}};
const Mask kBow{2, 2, {"##", "#."}};
const Mask kGem{1, 1, {"#"}};
const Mask kDagger{2, 1, {"##"}};

void DrawSword(Canvas& c) {
  DrawPlate(c, kSword, Palette::Sky);
  const std::array<Vec2, 4> blade{{{92, 42}, {246, 42}, {272, 50}, {246, 58}}};
  c.Fill([&](Vec2 p) { return Polygon(p, blade) - 1.5f; }, kSteelDark);
  c.Fill([&](Vec2 p) { return Polygon(p, blade); }, kSteel);
  c.Fill([](Vec2 p) { return Capsule(p, {96, 50}, {256, 50}, 1.2f); }, kSteelDark);
  c.Fill([](Vec2 p) { return Capsule(p, {86, 24}, {86, 76}, 6); }, Palette::Amber);
  c.Fill([](Vec2 p) { return Capsule(p, {40, 50}, {80, 50}, 6.5f); }, kWood);
  c.Fill([](Vec2 p) { return Circle(p, {32, 50}, 9); }, Palette::Amber);
}

void DrawShield(Canvas& c) {
  DrawPlate(c, kShield, Palette::Coral);
  const std::array<Vec2, 6> outline{{{100, 172}, {160, 156}, {158, 96}, {100, 26}, {42, 96}, {40, 156}}};
  c.Fill([&](Vec2 p) { return Polygon(p, outline) - 4; }, Palette::Ink);
  c.Fill([&](Vec2 p) { return Polygon(p, outline); }, Palette::Amber);
  c.Fill([&](Vec2 p) { return Polygon(p, outline) + 8; }, Palette::Sky);
  c.Fill(
      [](Vec2 p) {
        return Union(Capsule(p, {100, 146}, {100, 52}, 7), Capsule(p, {64, 118}, {136, 118}, 7));
      },
      Palette::Paper);
}

void DrawPotion(Canvas& c) {
  DrawPlate(c, kPotion, Palette::Teal);
  auto flask = [](Vec2 p) { return Union(Circle(p, {50, 40}, 22), Capsule(p, {50, 54}, {50, 70}, 8)); };
  c.Fill([&](Vec2 p) { return flask(p) - 2.5f; }, Palette::Ink);
  c.Fill(flask, Palette::Mist);
  c.Fill([](Vec2 p) { return Intersect(Circle(p, {50, 40}, 18), p.y - 46); }, Palette::Berry);
  c.Fill([](Vec2 p) { return Capsule(p, {50, 76}, {50, 80}, 6); }, kWood);
  c.Soft([](Vec2 p) { return Circle(p, {42, 46}, 4); }, Palette::White.WithAlpha(0.8f), 3);
}

void DrawBow(Canvas& c) {
  DrawPlate(c, kBow, Palette::Leaf);
  // The bow bends round the empty corner: an arc about the lower right, from
  // nock to nock; its string would cross the empty cell, so it is left unstrung.
  auto span = [](Vec2 p) { return Intersect(22 - p.y, p.x - 182); };
  c.Fill([&](Vec2 p) { return Intersect(Outline(Circle(p, {200, 0}, 150), 8.5f), span(p)); }, Palette::Ink);
  c.Fill([&](Vec2 p) { return Intersect(Outline(Circle(p, {200, 0}, 150), 6), span(p)); }, kWood);
  c.Fill([](Vec2 p) { return Union(Circle(p, {52, 26}, 7), Circle(p, {178, 149}, 7)); }, Palette::Amber);
  c.Fill([](Vec2 p) { return Capsule(p, {98, 110}, {118, 126}, 9); }, Palette::Amber);
}

void DrawGem(Canvas& c) {
  DrawPlate(c, kGem, Palette::Berry);
  const std::array<Vec2, 5> stone{{{50, 18}, {80, 56}, {68, 74}, {32, 74}, {20, 56}}};
  c.Fill([&](Vec2 p) { return Polygon(p, stone) - 2.5f; }, Palette::Ink);
  c.Fill([&](Vec2 p) { return Polygon(p, stone); }, Palette::Teal);
  const std::array<Vec2, 4> facet{{{32, 74}, {68, 74}, {58, 56}, {42, 56}}};
  c.Fill([&](Vec2 p) { return Polygon(p, facet); }, Mix(Palette::Teal, Palette::White, 0.45f));
  const std::array<Vec2, 3> shade{{{50, 18}, {80, 56}, {58, 56}}};
  c.Fill([&](Vec2 p) { return Polygon(p, shade); }, Mix(Palette::Teal, Palette::Ink, 0.35f));
}

void DrawDagger(Canvas& c) {
  DrawPlate(c, kDagger, Palette::Amber);
  const std::array<Vec2, 4> blade{{{88, 42}, {160, 42}, {178, 50}, {160, 58}}};
  c.Fill([&](Vec2 p) { return Polygon(p, blade) - 1.5f; }, kSteelDark);
  c.Fill([&](Vec2 p) { return Polygon(p, blade); }, kSteel);
  c.Fill([](Vec2 p) { return Capsule(p, {82, 30}, {82, 70}, 5); }, Palette::Slate);
  c.Fill([](Vec2 p) { return Capsule(p, {36, 50}, {76, 50}, 6); }, Mix(Palette::Berry, Palette::Ink, 0.3f));
  c.Fill([](Vec2 p) { return Circle(p, {30, 50}, 8); }, Palette::Slate);
}

// One empty slot of the board: a recessed square, shaded deeper at the top.
// Grey, because the board paints the slots grey or red.
void DrawSlot(Canvas& c) {
  auto slot = [](Vec2 p) { return RoundedRect(p, 5, 5, 95, 95, 14); };
  c.Fill(slot, Colour::Grey(0.70f));
  c.Fill([&](Vec2 p) { return slot(p) + 3; },
         [](Vec2 p) { return Colour::Grey(Mix(0.97f, 0.84f, std::clamp((p.y - 8) / 84, 0.0f, 1.0f))); });
  c.Soft([](Vec2 p) { return RoundedRect(p, 8, 86, 92, 110, 11); }, Colour::Grey(0.72f, 0.6f), 5);
}

}  // namespace

std::vector<SpriteRecipe> BackpackSprites() {
  auto bag = [](const char* name, const Mask& m, Colour leather) {
    return SpriteRecipe{
        name, m.columns * 100, m.rows * 100, {0, 0, 0, 0}, [m, leather](Canvas& c) { DrawBag(c, m, leather); }};
  };
  auto item = [](const char* name, const Mask& m, void (*draw)(Canvas&)) {
    return SpriteRecipe{name, m.columns * 100, m.rows * 100, {0, 0, 0, 0}, draw};
  };
  return {
      bag("bag_satchel", kSatchel, Mix(Palette::Amber, Palette::Coral, 0.35f)),
      bag("bag_pouch", kPouch, Mix(Palette::Coral, Palette::Berry, 0.3f)),
      bag("bag_quiver", kQuiver, Mix(Palette::Leaf, Palette::Ink, 0.25f)),
      bag("bag_pack", kPack, Mix(Palette::Sky, Palette::Slate, 0.45f)),
      item("item_sword", kSword, DrawSword),
      item("item_shield", kShield, DrawShield),
      item("item_potion", kPotion, DrawPotion),
      item("item_bow", kBow, DrawBow),
      item("item_gem", kGem, DrawGem),
      item("item_dagger", kDagger, DrawDagger),
      {"backpack_slot", 100, 100, {0, 0, 0, 0}, DrawSlot},
  };
}

}  // namespace AssetTools
