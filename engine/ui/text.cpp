#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

namespace engine {

Text::Text() { SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}); }

Text::Text(const Text& other)
    : Graphic(other),
      _text(other._text),
      _font(other._font),
      _fontSize(other._fontSize),
      _fontStyle(other._fontStyle),
      _alignment(other._alignment),
      _lineSpacing(other._lineSpacing),
      _horizontalOverflow(other._horizontalOverflow) {}

void Text::SetText(std::string text) {
  if (_text == text) return;
  _text = std::move(text);
  SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (_font == font) return;
  _font = std::move(font);
  SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  size = std::max(1, size);
  if (_fontSize == size) return;
  _fontSize = size;
  SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) {
  if (_fontStyle == style) return;
  _fontStyle = style;
  SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (_alignment == alignment) return;
  _alignment = alignment;
  SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
  if (_lineSpacing == spacing) return;
  _lineSpacing = spacing;
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (_horizontalOverflow == mode) return;
  _horizontalOverflow = mode;
  SetVerticesDirty();
}

void Text::Rasterize(Font& font, const Shape& shape) {
  if (_texture && shape == _rastered) return;
  font.RasterizeInto(shape.text, shape.layout, _picture);
  _rastered = shape;
  ++_rasterCount;
  _pixels = {static_cast<float>(_picture.Width()), static_cast<float>(_picture.Height())};
  if (_picture.Empty()) return;
  if (_texture) {
    _texture->SwapPixels(_picture);  // _picture now holds the old buffer, for the next change
  } else {
    _texture = std::make_shared<Texture>(std::move(_picture), "text");
    SetMaterialDirty();  // the material update runs after this rebuild and picks the texture up
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  _renderedSize = {};
  std::shared_ptr<Font> font = _font ? _font : Font::Default();
  if (!font || _text.empty()) return;
  const Rect& r = MeshRect();
  const Canvas* canvas = GetCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  if (!(scale > 0)) scale = 1;

  Shape shape{_text, font.get(), {}};
  shape.layout.pixelSize = static_cast<int>(std::lround(static_cast<float>(_fontSize) * scale));
  shape.layout.style = _fontStyle;
  shape.layout.wrapWidth =
      _horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(std::floor(r.width * scale)) : 0;
  shape.layout.horizontalPlace = HorizontalPlace(_alignment);
  shape.layout.lineSpacing = _lineSpacing;
  try {
    Rasterize(*font, shape);
  } catch (const std::exception& e) {
    if (!_reportedError) Log::Error("'{}': Text: {}", GetGameObject().Name(), e.what());
    _reportedError = true;
    return;
  }
  if (_pixels.x <= 0 || _pixels.y <= 0) return;

  const Vector2 size = _pixels / scale;
  _renderedSize = size;
  const float x0 = r.x + (r.width - size.x) * HorizontalPlace(_alignment);
  const float y0 = r.YMax() - size.y - (r.height - size.y) * VerticalPlace(_alignment);
  const Color32 c = Color32::From(GetColor());
  vh.AddUIVertexQuad({{{{x0, y0, 0}, c, {0, 0, 0, 0}},
                       {{x0, y0 + size.y, 0}, c, {0, 1, 0, 0}},
                       {{x0 + size.x, y0 + size.y, 0}, c, {1, 1, 0, 0}},
                       {{x0 + size.x, y0, 0}, c, {1, 0, 0, 0}}}});
}

void Text::Register(TypeRegistry& types) {
  types.AssetKind(".font.json", [](ReadContext& file) { return Font::Load(file.FilePath()); });
  types.Component<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::_text)
      .Field("font", &Text::_font)
      .Field("fontSize", &Text::_fontSize)
      .Field("fontStyle", &Text::_fontStyle)
      .Field("alignment", &Text::_alignment)
      .Field("lineSpacing", &Text::_lineSpacing)
      .Field("horizontalOverflow", &Text::_horizontalOverflow);
}

}  // namespace engine
