// generate_assets: paints every sprite and synthesises every sound the
// prototypes use, into <root>/sprites and <root>/sounds. The output depends on
// nothing but this program, so running it twice gives identical files; the
// files in the repository's assets/ are its committed output.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/asset_gen/sound_recipe.h"
#include "tools/asset_gen/sprite_recipe.h"

int main(int argc, char** argv) {
  CLI::App cli{"Generates the prototypes' sprites and sounds."};
  std::filesystem::path root;
  cli.add_option("root", root, "assets folder to write sprites/ and sounds/ into")->required();
  CLI11_PARSE(cli, argc, argv);

  try {
    const std::filesystem::path sprites = root / "sprites";
    const std::filesystem::path sounds = root / "sounds";
    std::filesystem::create_directories(sprites);
    std::filesystem::create_directories(sounds);
    for (const auto& recipes : {AssetTools::UiSprites(), AssetTools::GameSprites(), AssetTools::BackpackSprites()})
      for (const AssetTools::SpriteRecipe& recipe : recipes) AssetTools::WriteSprite(recipe, sprites);
    for (const AssetTools::SoundRecipe& recipe : AssetTools::UiSounds()) AssetTools::WriteSound(recipe, sounds);
  } catch (const std::exception& e) {
    std::cerr << "generate_assets: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
