#pragma once
// LetterSprites: the pictures of the pieces' letters. Each label ("A",
// "B", ..., "AA") is drawn once, in the UI's default font, white on a dark
// rim, into a sprite that every piece showing that label shares, so a field
// of pieces draws its letters as plain sprites that read on any piece
// colour. One per app, made on first use. Drawing a letter takes a good part
// of a frame, so the game makes the alphabet while its scene loads
// (MakeAlphabet) and play only looks them up; labels past "Z", which only a
// long game reaches, are made when first asked for.
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/render/color32.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"

class LetterSprites : public engine::Subsystem {
 public:
  // The pixel size letters are drawn at, and how many of those pixels make one world unit.
  static constexpr int kPixelSize = 64;
  static constexpr float kPixelsPerUnit = 110;
  // The dark rim around each letter.
  static constexpr int kOutlinePixels = 5;
  static constexpr engine::Color32 kOutlineColor{18, 20, 30, 255};

  static LetterSprites& Current();

  // The sprite of `label`; null when the default font cannot be read (logged once by the font library).
  std::shared_ptr<engine::Sprite> For(const std::string& label);
  // The sprite of the alphabet's letter at `index` (0 is "A", 25 is "Z"), from
  // a table: what every piece asks for each time it is numbered.
  const std::shared_ptr<engine::Sprite>& ForLetter(std::size_t index);
  // Makes the sprites of "A" to "Z" that are not made yet.
  void MakeAlphabet();
  // How many labels have their sprite made.
  std::size_t Made() const { return _sprites.size(); }

  // A white glyph (coverage in alpha) on a rim of `rim` `radius` pixels wide:
  // every pixel takes the highest coverage within `radius` of it as its rim.
  static engine::Image Outline(const engine::Image& glyph, int radius, engine::Color32 rim);

 private:
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> _sprites;
  std::array<std::shared_ptr<engine::Sprite>, 26> _letters;  // "A" to "Z" as For made them, by index
};
