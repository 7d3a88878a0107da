#pragma once
// One generated sprite: its name, texture size, nine-slice border and the
// drawing that paints it. The writer turns a recipe into <name>.png and the
// sprite settings <name>.sprite.json next to it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/asset_gen/canvas.h"

namespace AssetTools {

struct SpriteBorder {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
};

struct SpriteRecipe {
  std::string name;
  int width = 0;
  int height = 0;
  SpriteBorder border;
  std::function<void(Canvas&)> draw;
};

// Frames and controls of the UI: panel, button, slider, check box, solid fill.
std::vector<SpriteRecipe> UiSprites();
// Pictures of the game prototypes: piece disc, backpack tiles, joystick, fruit, ball, ship.
std::vector<SpriteRecipe> GameSprites();
// The backpack board: one sprite per bag and item shape, and the grid slot.
std::vector<SpriteRecipe> BackpackSprites();

// Paints the recipe and writes its PNG and sprite settings into `folder`.
void WriteSprite(const SpriteRecipe& recipe, const std::filesystem::path& folder);

}  // namespace AssetTools
