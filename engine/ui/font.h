#pragma once
// A font for UI texts, drawn by SDL2_ttf: a regular face file and an
// optional bold one (without it, bold is drawn by thickening the regular
// face). Faces are opened per pixel size on first use and kept, each with a
// glyph atlas (glyph_atlas.h). A font lays a text out as quads of glyphs
// from that atlas, which is how texts are drawn; it can also rasterise a
// text whole, line by line, into a picture of white pixels whose alpha is
// the coverage.
//
// Files: assets/fonts/<name>.font.json
//   {"type": "Font", "file": "DejaVuSans.ttf", "boldFile": "DejaVuSans-Bold.ttf"}
// The face files sit next to the descriptor: the app ships its fonts
// (assets/fonts, DejaVu's licence beside them), so no build reads the
// system's and the desktop and the web draw the same glyphs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/subsystem.h"
#include "engine/render/image.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

class GlyphAtlas;

struct TextLayout {
  int pixelSize = 14;
  FontStyle style = FontStyle::Normal;
  int wrapWidth = 0;          // pixels; 0 or less: lines only break at '\n'
  float horizontalPlace = 0;  // 0 left, 0.5 centred, 1 right, for each line within the widest
  float lineSpacing = 1;      // times the face's line height
};

// A glyph's ink placed in a text: pixels from the text's top-left corner
// (x right, y down) and where it lies in the atlas texture.
struct PlacedGlyph {
  int x, y, width, height;
  Vector2 uvMin, uvMax;  // lower-left and upper-right
};

// A text laid out: its glyphs, the size of the whole (as RasterizeInto would
// make its picture) and the atlas they come from.
struct GlyphRun {
  std::vector<PlacedGlyph> glyphs;
  int width = 0, height = 0;
  GlyphAtlas* atlas = nullptr;
  std::uint64_t atlasGeneration = 0;
  bool Empty() const { return width == 0 || height == 0; }
};

class Font {
 public:
  // Throws std::runtime_error naming the file when the regular face cannot be opened.
  Font(std::filesystem::path regularFile, std::filesystem::path boldFile, std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A descriptor is a few lines, a face file a few MiB: larger files are refused unread.
  static constexpr std::size_t kMaxDescriptorBytes = 64 * 1024;
  static constexpr std::size_t kMaxFaceBytes = 32 * 1024 * 1024;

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
  // Lays the text out from the atlas of its face into `into`, reusing its
  // buffer and the font's scratch lists: no heap allocation once the glyphs
  // are in the atlas. Lines, wrapping, alignment and advances follow
  // RasterizeInto, so the glyphs land where its picture has them. Throws
  // std::runtime_error naming the face when it cannot be opened at that size.
  void LayOut(std::string_view text, const TextLayout& layout, GlyphRun& into);

 private:
  struct Face {
    int pixelSize;
    FontStyle style;
    _TTF_Font* font;
    std::unique_ptr<GlyphAtlas> atlas;  // made on the first LayOut at this size
  };
  Face& FaceFor(int pixelSize, FontStyle style);
  // The pixel width of code points [begin, end) on one line, and where its first pixel lies from the pen's start.
  struct LineExtent {
    int width = 0;
    int minX = 0;
  };
  LineExtent Measure(GlyphAtlas& atlas, std::size_t begin, std::size_t end);
  // Fills the first lines of `lines`, reusing the strings already there; returns how many it filled.
  std::size_t WrapLines(_TTF_Font* face, std::string_view text, int wrapWidth, std::vector<std::string>& lines) const;

  std::filesystem::path _regularFile;
  std::filesystem::path _boldFile;
  // The face files' bytes, read once through the bounded reader; every
  // opened size reads from them (SDL_ttf keeps reading a face as it draws).
  std::string _regularBytes;
  std::string _boldBytes;
  std::string _name;
  std::vector<Face> _faces;
  // Scratch of RasterizeInto, kept for its capacity; the surfaces are freed after each use.
  std::vector<std::string> _lines;
  std::vector<SDL_Surface*> _rendered;
  // Scratch of LayOut: the text's code points and its lines as ranges of them.
  std::vector<char32_t> _codePoints;
  struct LineRange {
    std::size_t begin, end;
    LineExtent extent;
  };
  std::vector<LineRange> _lineRanges;
};

// The current app's default font, read once.
class FontLibrary : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Fonts;

  static FontLibrary& Current();
  std::shared_ptr<Font> Default();

 private:
  std::shared_ptr<Font> _default;
  bool _tried = false;
};

}  // namespace engine
