#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/bounded_file.h"
#include "engine/core/context.h"
#include "engine/core/cut_text.h"
#include "engine/core/log.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

namespace {

// Face files sit beside their descriptor: the app ships its fonts, so every platform draws the same glyphs.
std::filesystem::path FindFaceFile(const std::filesystem::path& folder, const std::string& name) {
  if (std::filesystem::exists(folder / name)) return folder / name;
  return {};
}

// A face file's bytes; std::runtime_error naming it when it is missing or no file to read.
std::string ReadFaceFile(const std::filesystem::path& file) {
  if (file.empty()) return {};
  BoundedFileRead read = ReadBoundedFile(file, Font::kMaxFaceBytes);
  if (read.result == BoundedFileRead::Result::Missing) throw std::runtime_error(file.string() + ": no such font file");
  if (read.result == BoundedFileRead::Result::Refused) throw std::runtime_error(file.string() + ": " + read.problem);
  return std::move(read.text);
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies a line's coverage into `out` with its top `top` rows below the picture's top.
void Blit(const SDL_Surface& line, Image& out, int left, int top) {
  const auto* bytes = static_cast<const std::uint8_t*>(line.pixels);
  for (int row = 0; row < line.h; ++row) {
    // In a picture 20 rows high, row 0 of a line with top 0 lands on y 19. Rows and columns that
    // fall outside the picture are skipped.
    const int y = out.Height() - 1 - (top + row);  // our rows run bottom up
    if (y < 0 || y >= out.Height()) continue;
    for (int col = 0; col < line.w; ++col) {
      const int x = left + col;
      if (x < 0 || x >= out.Width()) continue;
      // ABGR8888 on a little-endian machine: bytes R, G, B, A, the order GL_RGBA reads.
      const std::uint8_t alpha = bytes[row * line.pitch + col * 4 + 3];
      Color32 was = out.Pixel(x, y);
      // The stronger coverage wins, so where tight line spacing makes two lines overlap, the later
      // one does not erase the earlier.
      if (alpha > was.a) out.SetPixel(x, y, {255, 255, 255, alpha});
    }
  }
}

}  // namespace

Font::Font(std::filesystem::path regularFile, std::filesystem::path boldFile, std::string name)
    : _regularFile(std::move(regularFile)), _boldFile(std::move(boldFile)), _name(std::move(name)) {
  _regularBytes = ReadFaceFile(_regularFile);
  _boldBytes = ReadFaceFile(_boldFile);
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

Font::~Font() {
  // Each atlas was built on its face's font, so it goes before the font is closed, and all fonts
  // are closed before SDL_ttf is quit.
  for (Face& f : _faces) {
    f.atlas.reset();
    TTF_CloseFont(f.font);
  }
  TTF_Quit();
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& descriptor) {
  constexpr std::size_t kMaxNesting = 4;
  BoundedFileRead read = ReadBoundedJsonFile(descriptor, kMaxDescriptorBytes, kMaxNesting);
  if (read.result == BoundedFileRead::Result::Missing)
    throw std::runtime_error(descriptor.string() + ": cannot open the font file");
  if (read.result == BoundedFileRead::Result::Refused) throw std::runtime_error(descriptor.string() + ": " + read.problem);
  std::string name = descriptor.filename().string();
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(read.text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(descriptor.string() + ": " + e.what());
  }
  auto fail = [&](const std::string& what) { throw std::runtime_error(descriptor.string() + ": " + what); };
  if (!doc.is_object() || doc.value("type", "") != "Font") fail("type: expected \"Font\"");
  if (!doc.contains("file") || !doc["file"].is_string()) fail("file: expected a font file name");
  const std::filesystem::path folder = descriptor.parent_path();
  std::filesystem::path regular = FindFaceFile(folder, doc["file"].get<std::string>());
  if (regular.empty())
    fail("file: no font file " + CutText(doc["file"].get<std::string>()) + " next to it");
  std::filesystem::path bold;
  if (doc.contains("boldFile")) {
    if (!doc["boldFile"].is_string()) fail("boldFile: expected a font file name");
    bold = FindFaceFile(folder, doc["boldFile"].get<std::string>());
    if (bold.empty()) fail("boldFile: no font file " + CutText(doc["boldFile"].get<std::string>()));
  }
  return std::make_shared<Font>(std::move(regular), std::move(bold), std::move(name));
}

std::shared_ptr<Font> Font::Default() { return FontLibrary::Current().Default(); }

Font::Face& Font::FaceFor(int pixelSize, FontStyle style) {
  for (Face& f : _faces)
    if (f.pixelSize == pixelSize && f.style == style) return f;
  const bool ownBold = style == FontStyle::Bold && !_boldFile.empty();
  const std::filesystem::path& file = ownBold ? _boldFile : _regularFile;
  const std::string& bytes = ownBold ? _boldBytes : _regularBytes;
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
  if (!font)
    throw std::runtime_error(file.string() + ": cannot open at " + std::to_string(pixelSize) +
                             " px: " + TTF_GetError());
  if (style == FontStyle::Bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  _faces.push_back({pixelSize, style, font, nullptr});
  return _faces.back();
}

// Returns how many entries of lines belong to this text. The vector is never shortened, so entries
// past that count are left over from earlier, longer texts and must not be read.
std::size_t Font::WrapLines(_TTF_Font* face, std::string_view text, int wrapWidth,
                            std::vector<std::string>& lines) const {
  // A line goes into a string kept from earlier texts where there is one, so a redrawn text allocates nothing.
  std::size_t count = 0;
  auto put = [&](std::string_view line) {
    if (count < lines.size()) lines[count].assign(line.data(), line.size());
    else lines.emplace_back(line);
    ++count;
  };
  auto widthOf = [face](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(face, s.c_str(), &w, &h);
    return w;
  };
  std::size_t start = 0;
  // The comparison includes the end, so a trailing newline makes an empty last line: "a\n" gives
  // "a" and "".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (wrapWidth <= 0) {
      put(paragraph);
    } else {
      // Greedy by words; a word wider than the line stands alone on it.
      std::string line;
      std::size_t at = 0;
      while (at <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', at);
        if (space == std::string_view::npos) space = paragraph.size();
        std::string word(paragraph.substr(at, space - at));
        std::string candidate = line.empty() ? word : line + " " + word;
        // If "one two" measures 60 and the limit is 50, "one" is put and "two" starts the next
        // line. An empty line takes any word, however wide. For the same reason spaces at the
        // start of a paragraph vanish, while doubled spaces inside a line survive as empty words.
        if (!line.empty() && widthOf(candidate) > wrapWidth) {
          put(line);
          line = word;
        } else {
          line = std::move(candidate);
        }
        at = space + 1;
      }
      put(line);
    }
    start = end + 1;
  }
  return count;
}

Image Font::Rasterize(std::string_view text, const TextLayout& layout) {
  Image out;
  RasterizeInto(text, layout, out);
  return out;
}

void Font::RasterizeInto(std::string_view text, const TextLayout& layout, Image& into) {
  // Emptied first, so a text with nothing to show leaves an empty picture rather than the previous
  // one.
  into.Resize(0, 0);
  if (text.empty()) return;
  _TTF_Font* face = FaceFor(std::clamp(layout.pixelSize, 1, 500), layout.style).font;
  const std::size_t lineCount = WrapLines(face, text, layout.wrapWidth, _lines);

  const SDL_Color white{255, 255, 255, 255};
  _rendered.clear();
  int width = 0;
  for (std::size_t l = 0; l < lineCount; ++l) {
    const std::string& line = _lines[l];
    Surface converted;
    // An empty line, or one that fails to render, keeps a null entry: the index in _rendered stays
    // the line number, and the line still takes up its height.
    if (!line.empty()) {
      Surface raw(TTF_RenderUTF8_Blended(face, line.c_str(), white));
      if (raw) converted.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    }
    if (converted) width = std::max(width, converted->w);
    _rendered.push_back(nullptr);  // room first, so a failed growth leaks nothing
    _rendered.back() = converted.release();
  }
  // Owned again at once, so they are freed on every way out of here.
  auto freeRendered = [this] {
    for (SDL_Surface* s : _rendered) SDL_FreeSurface(s);
    _rendered.clear();
  };
  // At least one row, so a zero or negative spacing cannot stack lines upwards. A face skip of 20
  // with spacing 1.5 gives 30; three lines in a face 24 high then make 2 * 30 + 24 = 84 rows.
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face) * layout.lineSpacing)));
  const int height = skip * (static_cast<int>(lineCount) - 1) + TTF_FontHeight(face);
  if (width == 0 || height <= 0) {
    freeRendered();
    return;
  }

  into.Resize(width, height);
  auto& bytes = into.MutableBytes();
  // Clear pixels are white too, so filtering at a glyph's edge blends white with white and leaves
  // no dark fringe.
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
    bytes[i + 3] = 0;
  }
  for (std::size_t i = 0; i < _rendered.size(); ++i) {
    SDL_Surface* line = _rendered[i];
    if (!line) continue;
    // The place is the share of the free width left of the line: at 0.5, a line of 60 in a picture
    // of 100 starts at 20.
    const int left = static_cast<int>(std::lround((width - line->w) * layout.horizontalPlace));
    SDL_LockSurface(line);
    Blit(*line, into, left, static_cast<int>(i) * skip);
    SDL_UnlockSurface(line);
  }
  freeRendered();
}

namespace {

// Decodes UTF-8; a broken sequence counts as U+FFFD, as SDL2_ttf reads it.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the sequence's length; 0 marks a byte that cannot start
    // one.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      valid = (c >> 6) == 2;
      // Each following byte adds six bits: E2 82 AC starts as 2, becomes 82 and ends as 20AC
      // (hexadecimal), the euro sign.
      cp = (cp << 6) | (c & 0x3f);
    }
    out.push_back(valid ? cp : 0xFFFD);
    // After a broken sequence only one byte is skipped and the next is tried as a new start, so E2
    // 82 at the end of a text counts as two replacement characters.
    i += valid ? length : 1;
  }
}

}  // namespace

// The range indexes _codePoints, which LayOut has to fill first.
Font::LineExtent Font::Measure(GlyphAtlas& atlas, std::size_t begin, std::size_t end) {
  // As SDL2_ttf measures a line: from the leftmost to the rightmost pixel of
  // the glyphs' boxes, the pen's start counting as a pixel.
  int pen = 0, minX = 0, maxX = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const GlyphAtlas::Glyph& g = atlas.Get(_codePoints[i]);
    // pen - penX is the left edge of the glyph's box. Two glyphs with penX 2, box width 10 and
    // advance 9 span -2 to 8 and 7 to 17, so the width is 19 and minX is -2.
    minX = std::min(minX, pen - g.penX);
    maxX = std::max(maxX, pen - g.penX + g.boxWidth);
    pen += g.advance;
  }
  return {maxX - minX, minX};
}

void Font::LayOut(std::string_view text, const TextLayout& layout, GlyphRun& into) {
  into.glyphs.clear();
  into.width = into.height = 0;
  into.atlas = nullptr;
  if (text.empty()) return;
  Face& face = FaceFor(std::clamp(layout.pixelSize, 1, 500), layout.style);
  if (!face.atlas) face.atlas = std::make_unique<GlyphAtlas>(face.font);
  GlyphAtlas& atlas = *face.atlas;
  // The pens advance glyph by glyph with no pair kerning: SDL2_ttf's own
  // line rendering of our faces applies none either (its measured widths are
  // the sums of the advances), and the two must draw the same.
  DecodeUtf8(text, _codePoints);

  // Lines as RasterizeInto makes them: paragraphs at '\n', each wrapped
  // greedily by words (a word wider than the line stands alone on it).
  _lineRanges.clear();
  const std::size_t count = _codePoints.size();
  // A text has at most a line more than it has letters: with room for that,
  // a text no longer than one laid out before (a message shown in play after
  // the scene's longer texts) allocates nothing, however it wraps.
  _lineRanges.reserve(count + 1);
  for (std::size_t start = 0; start <= count;) {
    std::size_t end = start;
    while (end < count && _codePoints[end] != U'\n') ++end;
    if (layout.wrapWidth <= 0) {
      _lineRanges.push_back({start, end, {}});
    } else {
      std::size_t lineBegin = start, lineEnd = start;  // empty
      for (std::size_t at = start; at <= end;) {
        std::size_t space = at;
        while (space < end && _codePoints[space] != U' ') ++space;
        if (lineBegin == lineEnd) {
          lineBegin = at;
          lineEnd = space;
        } else if (Measure(atlas, lineBegin, space).width > layout.wrapWidth) {
          _lineRanges.push_back({lineBegin, lineEnd, {}});
          lineBegin = at;
          lineEnd = space;
        } else {
          lineEnd = space;
        }
        at = space + 1;
      }
      _lineRanges.push_back({lineBegin, lineEnd, {}});
    }
    start = end + 1;
  }

  int width = 0;
  for (LineRange& line : _lineRanges) {
    if (line.begin == line.end) continue;
    line.extent = Measure(atlas, line.begin, line.end);
    width = std::max(width, line.extent.width);
  }
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face.font) * layout.lineSpacing)));
  const int height = skip * (static_cast<int>(_lineRanges.size()) - 1) + TTF_FontHeight(face.font);
  if (width == 0 || height <= 0) return;

  for (std::size_t l = 0; l < _lineRanges.size(); ++l) {
    const LineRange& line = _lineRanges[l];
    if (line.begin == line.end) continue;
    const int left = static_cast<int>(std::lround((width - line.extent.width) * layout.horizontalPlace));
    const int top = static_cast<int>(l) * skip;
    int pen = left - line.extent.minX;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphAtlas::Glyph& g = atlas.Get(_codePoints[i]);
      if (g.inkWidth > 0) {
        const int x = pen - g.penX + g.inkX;
        into.glyphs.push_back(
            {x,
             top + g.inkY,
             g.inkWidth,
             g.inkHeight,
             {static_cast<float>(g.atlasX), static_cast<float>(g.atlasY)},
             {static_cast<float>(g.atlasX + g.inkWidth), static_cast<float>(g.atlasY + g.inkHeight)}});
      }
      pen += g.advance;
    }
  }
  // Texels to texture coordinates once every glyph is in: a new one may have grown the atlas.
  const Vector2 size = atlas.TextureSize();
  for (PlacedGlyph& g : into.glyphs) {
    g.uvMin = {g.uvMin.x / size.x, g.uvMin.y / size.y};
    g.uvMax = {g.uvMax.x / size.x, g.uvMax.y / size.y};
  }
  into.width = width;
  into.height = height;
  into.atlas = &atlas;
  into.atlasGeneration = atlas.Generation();
}

FontLibrary& FontLibrary::Current() { return Context::Current().Get<FontLibrary>(); }

std::shared_ptr<Font> FontLibrary::Default() {
  if (_tried) return _default;
  // Set before loading, so a failure is logged once and later calls return null without trying the
  // disk again.
  _tried = true;
  try {
    _default = Font::Load(Context::Current().AssetsDir() / "fonts" / "DejaVuSans.font.json");
  } catch (const std::exception& e) {
    Log::Error("no default font: {}", e.what());
  }
  return _default;
}

}  // namespace engine
