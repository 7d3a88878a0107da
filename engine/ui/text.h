#pragma once
// A UI text: a string drawn in a font at a size, a style and an alignment
// inside its rectangle, wrapped at the rectangle's width unless told to
// overflow. It is drawn as a quad per glyph out of its face's glyph atlas,
// at the canvas's scale so it is crisp on screen, and laid out again only
// when something that shapes it changes; a frame that changes nothing
// draws the same quads. The colour tints the white glyphs, so colour
// changes and fades never lay it out again.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math/vector2.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

  // Made with room for a text of a usual length (see ReserveUsualLength).
  Text();
  // A copy rasterises into a texture of its own.
  Text(const Text& other);

  const std::string& GetText() const { return _text; }
  // Copied into the text's own storage, which a text that changes every frame keeps reusing.
  void SetText(std::string_view text);
  // Null: the app's default font (DejaVu Sans).
  const std::shared_ptr<Font>& GetFont() const { return _font; }
  void SetFont(std::shared_ptr<Font> font);
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size);
  FontStyle GetFontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);

  // The drawn text's size in canvas units, as of the last rebuild.
  Vector2 RenderedSize() const { return _renderedSize; }
  // How many times the text was laid out (a steady text stays put).
  int LayoutCount() const { return _layoutCount; }
  // Where the laid-out text stands in the node's space: the whole block its lines fill.
  Rect RenderedRect() const { return _renderedRect; }

  // Puts the text's glyphs into the atlas of its face at `canvasScale`, so
  // that a text first shown during play (a message made ready hidden) does
  // not open a face and rasterise on that frame. Records no layout: the
  // first draw lays the text out in its own rectangle, from glyphs already
  // in. An error is left for that draw to report.
  void PrepareGlyphs(float canvasScale);

  // The glyph atlas of the text's face and size.
  const Texture* MainTexture() const override;

  static void Register(TypeRegistry& types);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  // What the laid-out glyphs were made from; the text is compared in place, so a steady frame copies no string.
  struct Shape {
    std::string text;
    std::shared_ptr<Font> font;  // kept alive while the run points into its atlas
    TextLayout layout;
  };
  // Room in the strings, the glyph run and the mesh for a text of a usual length.
  void ReserveUsualLength();
  bool SameShape(const Font& font, const TextLayout& layout) const;
  // How the text is laid out at a canvas's scale, `width` canvas units wide.
  TextLayout LayoutAt(float scale, float width) const;
  // Lays the text out when its shape or its atlas's texture size changed since the last time.
  void LayOut(const std::shared_ptr<Font>& font, const TextLayout& layout);
  // Nothing to draw: forgets the run and the font it came from.
  void ClearRun();
  bool MeshOutdated() const override;

  std::string _text;
  std::shared_ptr<Font> _font;
  int _fontSize = 14;
  FontStyle _fontStyle = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  float _lineSpacing = 1;
  HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;

  Shape _laidOut;
  GlyphRun _run;
  const Texture* _atlasTexture = nullptr;  // the one the material was last given
  Vector2 _renderedSize;
  Rect _renderedRect;
  int _layoutCount = 0;
  bool _reportedError = false;
};

}  // namespace engine
