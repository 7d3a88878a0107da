#pragma once
// A font for UI texts, drawn by SDL2_ttf: a regular face file and an
// optional bold one (without it, bold is drawn by thickening the regular
// face). Faces are opened per pixel size on first use and kept. A font
// rasterises a text into a picture of white pixels whose alpha is the
// coverage, so the text's colour can tint it when drawn.
//
// Files: assets/fonts/<name>.font.json
//   {"type": "Font", "file": "DejaVuSans.ttf", "boldFile": "DejaVuSans-Bold.ttf"}
// The face files are looked for next to the descriptor, then among the
// system's fonts (/usr/share/fonts/truetype/dejavu and the folders above it),
// so a build can ship its own copies or use the system's.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/image.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

struct TextLayout {
  int pixelSize = 14;
  FontStyle style = FontStyle::Normal;
  int wrapWidth = 0;          // pixels; 0 or less: lines only break at '\n'
  float horizontalPlace = 0;  // 0 left, 0.5 centred, 1 right, for each line within the widest
  float lineSpacing = 1;      // times the face's line height
};

class Font {
 public:
  // Throws std::runtime_error naming the file when the regular face cannot be opened.
  Font(std::filesystem::path regularFile, std::filesystem::path boldFile, std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a descriptor. Throws std::runtime_error naming the file and what is wrong.
  static std::shared_ptr<Font> Load(const std::filesystem::path& descriptor);
  // DejaVu Sans (assets/fonts/DejaVuSans.font.json) of the current app; null, logged once, when it cannot be read.
  static std::shared_ptr<Font> Default();

  const std::string& Name() const { return _name; }

  // The text as white pixels with coverage in alpha, rows bottom up; empty
  // for an empty text. Throws std::runtime_error naming the face when it cannot be opened at that size.
  Image Rasterize(std::string_view text, const TextLayout& layout);
  // The same into `into`, reusing its buffer and the font's scratch lists, so
  // a text that changes during play (a timer) redraws without heap allocation.
  void RasterizeInto(std::string_view text, const TextLayout& layout, Image& into);

 private:
  struct Face {
    int pixelSize;
    FontStyle style;
    _TTF_Font* font;
  };
  _TTF_Font* FaceFor(int pixelSize, FontStyle style);
  // Fills the first lines of `lines`, reusing the strings already there; returns how many it filled.
  std::size_t WrapLines(_TTF_Font* face, std::string_view text, int wrapWidth, std::vector<std::string>& lines) const;

  std::filesystem::path _regularFile;
  std::filesystem::path _boldFile;
  std::string _name;
  std::vector<Face> _faces;
  // Scratch of RasterizeInto, kept for its capacity; the surfaces are freed after each use.
  std::vector<std::string> _lines;
  std::vector<SDL_Surface*> _rendered;
};

// The current app's default font, read once.
class FontLibrary : public Subsystem {
 public:
  static FontLibrary& Get();
  std::shared_ptr<Font> Default();

 private:
  std::shared_ptr<Font> _default;
  bool _tried = false;
};

}  // namespace engine
