// Writes a sprite recipe as a PNG plus the sprite settings the renderer and
// the content loader read.
#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "tools/asset_gen/sprite_recipe.h"

namespace AssetTools {

namespace {

// Opposite borders may meet but not overlap: 44 + 44 on a width of 128 leaves a middle of 40, and
// a sum equal to the width still passes.
void CheckBorder(const SpriteRecipe& r) {
  const SpriteBorder& b = r.border;
  if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0 || b.left + b.right > r.width ||
      b.bottom + b.top > r.height)
    throw std::invalid_argument(fmt::format("sprite {}: border [{}, {}, {}, {}] does not fit a {}x{} rectangle", r.name,
                                            b.left, b.bottom, b.right, b.top, r.width, r.height));
}

}  // namespace

void WriteSprite(const SpriteRecipe& recipe, const std::filesystem::path& folder) {
  // Checking first means a bad border throws before either file is touched.
  CheckBorder(recipe);
  Canvas canvas(recipe.width, recipe.height);
  recipe.draw(canvas);
  canvas.WritePng(folder / (recipe.name + ".png"));

  const SpriteBorder& b = recipe.border;
  const std::filesystem::path settings = folder / (recipe.name + ".sprite.json");
  std::ofstream out(settings, std::ios::binary);
  // Doubled braces are fmt's escape for literal ones. The border goes out as left, bottom, right,
  // top, the order of SpriteBorder's fields.
  out << fmt::format(
      "{{\"type\": \"Sprite\", \"texture\": \"{}.png\", \"rect\": [0, 0, {}, {}], \"pivot\": [0.5, 0.5], "
      "\"border\": [{}, {}, {}, {}], \"pixelsPerUnit\": 100, \"meshType\": \"FullRect\"}}\n",
      recipe.name, recipe.width, recipe.height, b.left, b.bottom, b.right, b.top);
  // A failed open also ends up here, because the stream itself does not throw.
  if (!out.flush()) throw std::runtime_error("cannot write " + settings.string());
}

}  // namespace AssetTools
