/*
 * Turns a string, a font and a few layout settings into textured quads. Setters ignore equal
 * values and otherwise mark the vertices dirty; the rebuild then enters at OnPopulateMesh, which
 * works out a pixel layout from the rectangle and the canvas scale, lets LayOut refresh the glyph
 * run if its inputs changed, and converts the run back to canvas units. The run (_run) and the
 * record of its inputs (_laidOut) belong together: LayOut writes both, and ClearRun empties one
 * and invalidates the other.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

namespace {
// A score, a timer, a label: texts of up to this many letters change during play without growing a buffer.
constexpr std::size_t kUsualTextLength = 32;
}  // namespace

Text::Text() {
  SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1});
  ReserveUsualLength();
}

// Only the settings are copied. The glyph run, the layout record, the layout count and the error
// flag start fresh, so the copy does its own layout on its first rebuild. The font object itself
// is shared.
Text::Text(const Text& other)
    : Graphic(other),
      _text(other._text),
      _font(other._font),
      _fontSize(other._fontSize),
      _fontStyle(other._fontStyle),
      _alignment(other._alignment),
      _lineSpacing(other._lineSpacing),
      _horizontalOverflow(other._horizontalOverflow) {
  ReserveUsualLength();
}

// Both strings need the room, because LayOut assigns _text to _laidOut.text. Longer texts still
// work; their buffers grow when first needed.
void Text::ReserveUsualLength() {
  _text.reserve(kUsualTextLength);
  _laidOut.text.reserve(kUsualTextLength);
  _run.glyphs.reserve(kUsualTextLength);
  GetCanvasRenderer().ReserveQuads(kUsualTextLength);
}

void Text::SetText(std::string_view text) {
  if (_text == text) return;
  _text.assign(text);
  SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (_font == font) return;
  _font = std::move(font);
  SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  // Clamped before the comparison, so SetFontSize(-3) on a text already at size 1 causes no
  // rebuild.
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

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (_horizontalOverflow == mode) return;
  _horizontalOverflow = mode;
  SetVerticesDirty();
}

const Texture* Text::MainTexture() const { return _run.atlas ? _run.atlas->GetTexture().get() : nullptr; }

// The run keeps the generation its atlas had at layout time; once the atlas moves on, the run's
// texture coordinates can no longer be relied on. Without an atlas there is nothing to be
// outdated.
bool Text::MeshOutdated() const { return _run.atlas && _run.atlasGeneration != _run.atlas->Generation(); }

bool Text::SameShape(const Font& font, const TextLayout& layout) const {
  const TextLayout& was = _laidOut.layout;
  return _layoutCount > 0 && _laidOut.font.get() == &font && _laidOut.text == _text &&
         was.pixelSize == layout.pixelSize && was.style == layout.style && was.wrapWidth == layout.wrapWidth &&
         was.horizontalPlace == layout.horizontalPlace && was.lineSpacing == layout.lineSpacing;
}

// Dropping the font makes the next SameShape fail. Otherwise a text going from "10" to empty and
// back to "10" would match its old record and keep the empty run.
void Text::ClearRun() {
  _run.glyphs.clear();
  _run.width = _run.height = 0;
  _run.atlas = nullptr;
  _laidOut.font.reset();
}

void Text::LayOut(const std::shared_ptr<Font>& font, const TextLayout& layout) {
  if (SameShape(*font, layout) && !MeshOutdated()) return;
  // May throw, so the record below is written only after it succeeds; OnPopulateMesh catches the
  // error and clears the run.
  font->LayOut(_text, layout, _run);
  _laidOut.text = _text;  // reuses the kept string's buffer
  _laidOut.font = font;
  _laidOut.layout = layout;
  ++_layoutCount;
  // New letters from the same atlas texture leave the material alone; only a different texture
  // needs a material update.
  if (MainTexture() && MainTexture() != _atlasTexture) {
    _atlasTexture = MainTexture();
    SetMaterialDirty();  // the material update runs after this rebuild and picks the atlas up
  }
}

TextLayout Text::LayoutAt(float scale, float width) const {
  TextLayout layout;
  // Glyphs come in whole pixel sizes: 14 at scale 1.25 is 17.5, which rounds to 18.
  layout.pixelSize = static_cast<int>(std::lround(static_cast<float>(_fontSize) * scale));
  layout.style = _fontStyle;
  // Rounded down so that the wrap limit does not exceed the rectangle: 100.5 units at scale 1.5
  // are 150.75 pixels, giving 150. Zero means no wrapping.
  layout.wrapWidth = _horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(std::floor(width * scale)) : 0;
  layout.horizontalPlace = HorizontalPlace(_alignment);
  layout.lineSpacing = _lineSpacing;
  return layout;
}

void Text::PrepareGlyphs(float canvasScale) {
  const std::shared_ptr<Font> font = _font ? _font : Font::Default();
  // Written as a negated comparison so that a NaN scale is turned away along with zero and
  // negative ones.
  if (!font || _text.empty() || !(canvasScale > 0)) return;
  try {
    // Unwrapped: wrapping chooses where lines break, never which glyphs there are.
    font->LayOut(_text, LayoutAt(canvasScale, 0), _run);
  } catch (const std::exception&) {
    ClearRun();  // the first draw meets the same error and names it
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  // Reset first, so each early return below leaves an empty size and rectangle, not those of the
  // previous text.
  _renderedSize = {};
  _renderedRect = {};
  std::shared_ptr<Font> font = _font ? _font : Font::Default();
  if (!font || _text.empty()) {
    ClearRun();
    return;
  }
  const Rect& r = MeshRect();
  const Canvas* canvas = GetCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // The scale is a divisor further down, so zero, negative and NaN values fall back to 1.
  if (!(scale > 0)) scale = 1;

  try {
    LayOut(font, LayoutAt(scale, r.width));
  } catch (const std::exception& e) {
    // Logged once per text object, so a text that fails on every rebuild does not flood the log.
    if (!_reportedError) Log::Error("'{}': Text: {}", GetGameObject().Name(), e.what());
    _reportedError = true;
    ClearRun();
    return;
  }
  if (_run.Empty()) return;

  // Back from pixels to canvas units: a run 150 pixels wide at scale 1.5 takes 100 units.
  const Vector2 size = Vector2{static_cast<float>(_run.width), static_cast<float>(_run.height)} / scale;
  _renderedSize = size;
  // The alignment hands out the spare width: 100 units of text in a 200 unit rectangle start 0, 50
  // or 100 units in. Text wider than the rectangle makes the spare negative, so centred text
  // sticks out equally on both sides.
  const float x0 = r.x + (r.width - size.x) * HorizontalPlace(_alignment);
  // Here y points up, while VerticalPlace counts from the top. With r.y 0, height 50 and text
  // height 20, the bottom edge lands at 30 for upper, 15 for middle and 0 for lower.
  const float y0 = r.YMax() - size.y - (r.height - size.y) * VerticalPlace(_alignment);
  _renderedRect = {x0, y0, size.x, size.y};
  const float top = y0 + size.y;
  const float unit = 1 / scale;
  const Color32 c = Color32::From(GetColor());
  for (const PlacedGlyph& g : _run.glyphs) {
    const float left = x0 + static_cast<float>(g.x) * unit, right = left + static_cast<float>(g.width) * unit;
    // Glyph positions count downwards from the top of the block, hence the subtraction.
    const float high = top - static_cast<float>(g.y) * unit, low = high - static_cast<float>(g.height) * unit;
    vh.AddUIVertexQuad({{{{left, low, 0}, c, {g.uvMin.x, g.uvMin.y, 0, 0}},
                         {{left, high, 0}, c, {g.uvMin.x, g.uvMax.y, 0, 0}},
                         {{right, high, 0}, c, {g.uvMax.x, g.uvMax.y, 0, 0}},
                         {{right, low, 0}, c, {g.uvMax.x, g.uvMin.y, 0, 0}}}});
  }
}

// TextAnchor, the type of the alignment field, is not registered here because layout groups share
// it; RegisterUiTypes does that before calling this.
void Text::Register(TypeRegistry& types) {
  types.AssetKind(".font.json", [](ReadContext& file) { return Font::Load(file.FilePath()); });
  types.Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  types.Enum<HorizontalWrapMode>("Text.HorizontalWrapMode",
                                 {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  types.Component<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::_text)
      .Field("font", &Text::_font)
      .Field("fontSize", &Text::_fontSize)
      .Range(1, 200)  // pixels; the scenes take up to 110, and each size is a face and an atlas of its own
      .Field("fontStyle", &Text::_fontStyle)
      .Field("alignment", &Text::_alignment)
      .Field("lineSpacing", &Text::_lineSpacing)
      .Field("horizontalOverflow", &Text::_horizontalOverflow);
}

}  // namespace engine
