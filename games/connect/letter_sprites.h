#pragma once
// LetterSprites: the pictures of the pieces' letters. Each label ("A",
// "B", ..., "AA") is drawn once, in the UI's default font, into a sprite
// that every piece showing that label shares, so a field of pieces draws
// its letters as plain sprites. One per app, made on first use.
#include <map>
#include <memory>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/render/sprite.h"

class LetterSprites : public engine::Subsystem {
 public:
  // The pixel size letters are drawn at, and how many of those pixels make one world unit.
  static constexpr int kPixelSize = 64;
  static constexpr float kPixelsPerUnit = 110;

  static LetterSprites& Current();

  // The sprite of `label`; null when the default font cannot be read (logged once by the font library).
  std::shared_ptr<engine::Sprite> For(const std::string& label);

 private:
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> _sprites;
};
