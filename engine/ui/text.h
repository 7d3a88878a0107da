#pragma once
// A UI text: a string drawn in a font at a size, a style and an alignment
// inside its rectangle, wrapped at the rectangle's width unless told to
// overflow. The string is rasterised (at the canvas's scale, so it is crisp
// on screen) into a texture of its own only when something that shapes it
// changes; a frame that changes nothing redraws the same texture. The
// colour tints the white glyphs, so colour changes and fades never
// rasterise again.
#include <memory>
#include <string>

#include "engine/core/math/vector2.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

  Text();
  // A copy rasterises into a texture of its own.
  Text(const Text& other);

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  // Null: the app's default font (DejaVu Sans).
  const std::shared_ptr<Font>& GetFont() const { return _font; }
  void SetFont(std::shared_ptr<Font> font);
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size);
  FontStyle GetFontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);
  HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);

  // The drawn text's size in canvas units, as of the last rebuild.
  Vector2 RenderedSize() const { return _renderedSize; }
  // How many times the text was rasterised (a steady text stays put).
  int RasterCount() const { return _rasterCount; }

  const Texture* MainTexture() const override { return _texture.get(); }

  static void Register(TypeRegistry& types);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  struct Shape {
    std::string text;
    const Font* font = nullptr;
    TextLayout layout;
    bool operator==(const Shape& o) const {
      return text == o.text && font == o.font && layout.pixelSize == o.layout.pixelSize &&
             layout.style == o.layout.style && layout.wrapWidth == o.layout.wrapWidth &&
             layout.horizontalPlace == o.layout.horizontalPlace && layout.lineSpacing == o.layout.lineSpacing;
    }
  };
  // Rasterises when the shape differs from the texture's; returns the pixel scale used.
  void Rasterize(Font& font, const Shape& shape);

  std::string _text;
  std::shared_ptr<Font> _font;
  int _fontSize = 14;
  FontStyle _fontStyle = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  float _lineSpacing = 1;
  HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;

  std::shared_ptr<Texture> _texture;
  Shape _rastered;
  Vector2 _pixels;  // size of the rasterised picture
  Image _picture;   // the buffer the next rasterisation fills
  Vector2 _renderedSize;
  int _rasterCount = 0;
  bool _reportedError = false;
};

}  // namespace engine
