// Recipes of the UI frames and controls. Sprites that scenes tint (panel,
// button, loading spinner, white fill) are greys; the controls use the
// palette. Every frame keeps its curved and soft parts inside its nine-slice
// border, so the middle rows and columns are uniform and stretch cleanly.
#include <cmath>

#include "tools/asset_gen/sprite_recipe.h"

namespace AssetTools {

namespace {

void DrawWhite(Canvas& c) {
  c.Fill([](Vec2) { return -1.0f; }, Palette::White);
}

// A white card with a soft shadow below it and a thin grey edge.
void DrawPanel(Canvas& c) {
  auto body = [](Vec2 p) { return RoundedRect(p, 8, 12, 120, 120, 32); };
  c.Soft([&](Vec2 p) { return body({p.x, p.y + 4}); }, Palette::Shadow.WithAlpha(0.30f), 5);
  c.Fill(body, Colour::Grey(0.80f));
  c.Fill([&](Vec2 p) { return body(p) + 3; }, Palette::White);
}

// A raised key: a face on a darker lip, with a gloss stroke along the top.
void DrawButton(Canvas& c) {
  auto lip = [](Vec2 p) { return RoundedRect(p, 6, 8, 122, 116, 32); };
  auto face = [](Vec2 p) { return RoundedRect(p, 6, 20, 122, 122, 32); };
  c.Soft([](Vec2 p) { return RoundedRect(p, 6, 5, 122, 122, 32); }, Palette::Shadow.WithAlpha(0.30f), 4);
  c.Fill(lip, Colour::Grey(0.66f));
  c.Fill(face, Colour::Grey(0.93f));
  c.Fill([](Vec2 p) { return Capsule(p, {26, 109}, {102, 109}, 4.5f); }, Palette::White.WithAlpha(0.85f));
}

auto TrackShape = [](Vec2 p) { return RoundedRect(p, 1, 1, 79, 55, 23); };

// A recessed groove: dark inside a lighter rim, lit along its lower inner edge.
void DrawSliderBackground(Canvas& c) {
  c.Fill(TrackShape, Palette::Slate);
  c.Fill([](Vec2 p) { return TrackShape(p) + 2.5f; }, Palette::Ink);
  c.Fill(
      [](Vec2 p) {
        return Subtract(TrackShape(p) + 2.5f, TrackShape({p.x, p.y - 3}) + 2.5f);
      },
      Mix(Palette::Slate, Palette::Mist, 0.35f).WithAlpha(0.8f));
}

// The filled part of the groove, inset so the groove shows around it.
void DrawSliderFill(Canvas& c) {
  c.Fill([](Vec2 p) { return RoundedRect(p, 5, 5, 75, 51, 19); }, Palette::Teal);
  c.Fill([](Vec2 p) { return Capsule(p, {20, 41}, {60, 41}, 3.5f); }, Palette::White.WithAlpha(0.35f));
}

void DrawSliderHandle(Canvas& c) {
  const Vec2 centre{32, 33};
  c.Soft([&](Vec2 p) { return Circle(p, {centre.x, centre.y - 3}, 26); }, Palette::Ink.WithAlpha(0.35f), 3);
  c.Fill([&](Vec2 p) { return Circle(p, centre, 27); }, Palette::Slate);
  c.Fill([&](Vec2 p) { return Circle(p, centre, 24.5f); },
         [&](Vec2 p) { return Mix(Palette::Mist, Palette::Paper, std::clamp((p.y - 9) / 48, 0.0f, 1.0f)); });
  c.Fill([&](Vec2 p) { return Circle(p, centre, 8); }, Palette::Teal);
}

auto CheckBoxShape = [](Vec2 p) { return RoundedRect(p, 6, 6, 74, 74, 16); };

void DrawCheckBox(Canvas& c) {
  c.Soft([](Vec2 p) { return CheckBoxShape({p.x, p.y + 2}); }, Palette::Ink.WithAlpha(0.25f), 2.5f);
  c.Fill(CheckBoxShape, Palette::Slate);
  c.Fill([](Vec2 p) { return CheckBoxShape(p) + 5; }, Palette::White);
}

// Drawn on the same 80x80 square as the box, so the two stack exactly.
void DrawCheckMark(Canvas& c) {
  const Vec2 a{22, 42};
  const Vec2 b{35, 28};
  const Vec2 d{59, 56};
  c.Fill([&](Vec2 p) { return Union(Capsule(p, a, b, 6.5f), Capsule(p, b, d, 6.5f)); }, Palette::Teal);
}

// The spinner a button shows while it loads: a ring whose tail fades away
// behind a round head. The button spins it clockwise, so the tail trails
// counter-clockwise from the head, which sits at the top.
void DrawLoadingSpinner(Canvas& c) {
  const Vec2 centre{48, 48};
  const Vec2 head{48, 84};
  constexpr float TwoPi = 6.2831853f;
  constexpr float tailTurns = 0.8f;
  c.Fill([&](Vec2 p) { return Outline(Circle(p, centre, 36), 5); },
         [&](Vec2 p) {
           float behind = std::atan2(p.y - centre.y, p.x - centre.x) - TwoPi / 4;
           if (behind < 0) behind += TwoPi;
           return Palette::White.WithAlpha(std::max(0.0f, 1.0f - behind / (TwoPi * tailTurns)));
         });
  c.Fill([&](Vec2 p) { return Circle(p, head, 5); }, Palette::White);
}

}  // namespace

std::vector<SpriteRecipe> UiSprites() {
  return {
      {"white", 4, 4, {0, 0, 0, 0}, DrawWhite},
      {"panel", 128, 128, {44, 48, 44, 44}, DrawPanel},
      {"button", 128, 128, {44, 56, 44, 44}, DrawButton},
      {"slider_background", 80, 56, {24, 28, 24, 24}, DrawSliderBackground},
      {"slider_fill", 80, 56, {24, 28, 24, 24}, DrawSliderFill},
      {"slider_handle", 64, 64, {0, 0, 0, 0}, DrawSliderHandle},
      {"checkbox", 80, 80, {24, 24, 24, 24}, DrawCheckBox},
      {"checkmark", 80, 80, {0, 0, 0, 0}, DrawCheckMark},
      {"loading_spinner", 96, 96, {0, 0, 0, 0}, DrawLoadingSpinner},
  };
}

}  // namespace AssetTools
