#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/platform/desktop_environment.h"

namespace engine {

namespace {

// Face files are looked for in the descriptor's own folder, then where the platform keeps its fonts.
std::filesystem::path FindFaceFile(const std::filesystem::path& folder, const std::string& name) {
  if (std::filesystem::exists(folder / name)) return folder / name;
  for (const char* system : SystemFontFolders())
    if (std::filesystem::exists(std::filesystem::path(system) / name)) return std::filesystem::path(system) / name;
  return {};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies a line's coverage into `out` with its top `top` rows below the picture's top.
void Blit(const SDL_Surface& line, Image& out, int left, int top) {
  const auto* bytes = static_cast<const std::uint8_t*>(line.pixels);
  for (int row = 0; row < line.h; ++row) {
    const int y = out.Height() - 1 - (top + row);  // our rows run bottom up
    if (y < 0 || y >= out.Height()) continue;
    for (int col = 0; col < line.w; ++col) {
      const int x = left + col;
      if (x < 0 || x >= out.Width()) continue;
      // ABGR8888 on a little-endian machine: bytes R, G, B, A, the order GL_RGBA reads.
      const std::uint8_t alpha = bytes[row * line.pitch + col * 4 + 3];
      Color32 was = out.Pixel(x, y);
      if (alpha > was.a) out.SetPixel(x, y, {255, 255, 255, alpha});
    }
  }
}

}  // namespace

Font::Font(std::filesystem::path regularFile, std::filesystem::path boldFile, std::string name)
    : _regularFile(std::move(regularFile)), _boldFile(std::move(boldFile)), _name(std::move(name)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
  if (!std::filesystem::exists(_regularFile)) {
    TTF_Quit();
    throw std::runtime_error(_regularFile.string() + ": no such font file");
  }
}

Font::~Font() {
  for (Face& f : _faces) TTF_CloseFont(f.font);
  TTF_Quit();
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& descriptor) {
  std::ifstream in(descriptor);
  if (!in) throw std::runtime_error(descriptor.string() + ": cannot open the font file");
  std::string name = descriptor.filename().string();
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(descriptor.string() + ": " + e.what());
  }
  auto fail = [&](const std::string& what) { throw std::runtime_error(descriptor.string() + ": " + what); };
  if (!doc.is_object() || doc.value("type", "") != "Font") fail("type: expected \"Font\"");
  if (!doc.contains("file") || !doc["file"].is_string()) fail("file: expected a font file name");
  const std::filesystem::path folder = descriptor.parent_path();
  std::filesystem::path regular = FindFaceFile(folder, doc["file"].get<std::string>());
  if (regular.empty()) fail("file: no font file " + doc["file"].get<std::string>() + " next to it or among the system's fonts");
  std::filesystem::path bold;
  if (doc.contains("boldFile")) {
    if (!doc["boldFile"].is_string()) fail("boldFile: expected a font file name");
    bold = FindFaceFile(folder, doc["boldFile"].get<std::string>());
    if (bold.empty()) fail("boldFile: no font file " + doc["boldFile"].get<std::string>());
  }
  return std::make_shared<Font>(std::move(regular), std::move(bold), std::move(name));
}

std::shared_ptr<Font> Font::Default() { return FontLibrary::Get().Default(); }

_TTF_Font* Font::FaceFor(int pixelSize, FontStyle style) {
  for (const Face& f : _faces)
    if (f.pixelSize == pixelSize && f.style == style) return f.font;
  const bool ownBold = style == FontStyle::Bold && !_boldFile.empty();
  const std::filesystem::path& file = ownBold ? _boldFile : _regularFile;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) throw std::runtime_error(file.string() + ": cannot open at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
  if (style == FontStyle::Bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  _faces.push_back({pixelSize, style, font});
  return font;
}

std::size_t Font::WrapLines(_TTF_Font* face, std::string_view text, int wrapWidth,
                            std::vector<std::string>& lines) const {
  // A line goes into a string kept from earlier texts where there is one, so a redrawn text allocates nothing.
  std::size_t count = 0;
  auto put = [&](std::string_view line) {
    if (count < lines.size())
      lines[count].assign(line.data(), line.size());
    else
      lines.emplace_back(line);
    ++count;
  };
  auto widthOf = [face](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(face, s.c_str(), &w, &h);
    return w;
  };
  std::size_t start = 0;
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
  into.Resize(0, 0);
  if (text.empty()) return;
  _TTF_Font* face = FaceFor(std::clamp(layout.pixelSize, 1, 500), layout.style);
  const std::size_t lineCount = WrapLines(face, text, layout.wrapWidth, _lines);

  const SDL_Color white{255, 255, 255, 255};
  _rendered.clear();
  int width = 0;
  for (std::size_t l = 0; l < lineCount; ++l) {
    const std::string& line = _lines[l];
    Surface converted;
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
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face) * layout.lineSpacing)));
  const int height = skip * (static_cast<int>(lineCount) - 1) + TTF_FontHeight(face);
  if (width == 0 || height <= 0) {
    freeRendered();
    return;
  }

  into.Resize(width, height);
  auto& bytes = into.MutableBytes();
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
    bytes[i + 3] = 0;
  }
  for (std::size_t i = 0; i < _rendered.size(); ++i) {
    SDL_Surface* line = _rendered[i];
    if (!line) continue;
    const int left = static_cast<int>(std::lround((width - line->w) * layout.horizontalPlace));
    SDL_LockSurface(line);
    Blit(*line, into, left, static_cast<int>(i) * skip);
    SDL_UnlockSurface(line);
  }
  freeRendered();
}

FontLibrary& FontLibrary::Get() {
  Context& app = Context::Current();
  if (auto* library = app.Find<FontLibrary>()) return *library;
  return app.Add(std::make_unique<FontLibrary>());
}

std::shared_ptr<Font> FontLibrary::Default() {
  if (_tried) return _default;
  _tried = true;
  try {
    _default = Font::Load(Context::Current().AssetsDir() / "fonts" / "DejaVuSans.font.json");
  } catch (const std::exception& e) {
    Log::Error("no default font: {}", e.what());
  }
  return _default;
}

}  // namespace engine
