/*
 * Judges one drawn frame of a scene and returns a message for each fault, none when it passes.
 * DrawnGraphics lists the UI graphics in drawing order with their screen rectangles and alpha;
 * CheckFrame picks the texts and buttons in play from that list and tests them against the screen,
 * the graphics drawn before and after them, and one another. For contrast it hides the texts and
 * renders again through RenderSystem::Current(), so drawing must be switched on and the scene must
 * not have moved since the frame was drawn. The two rectangle helpers it exports serve checks that
 * belong to single scenes.
 */
#include "tests/app/sizes/screen_checks.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace sizes_test {

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// On the scale of ContrastRatio, which runs from 1 for equal colours to 21 for black on white.
constexpr float kMinContrast = 4.5f;
// Below this alpha a graphic is not seen (a faded-out cover, an idle touch area).
constexpr float kSeen = 0.05f;

// A UI graphic as drawn this frame, in drawing order.
struct Drawn {
  engine::Graphic* graphic;
  Rect rect;  // on the screen
  float alpha;
};

struct Bounds {
  // The limits start inside out, so the first point sets all four. With no point added x1 stays
  // below x0 and ToRect gives an empty rectangle.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void Add(Vector2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Rect ToRect() const { return x1 >= x0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect(); }
};

Vector2 ToScreen(const engine::Canvas& canvas, Vector3 world) {
  // The root canvas decides, so a nested canvas follows its root. Without a camera the canvas is
  // an overlay, whose world units are already screen pixels.
  const engine::Camera* camera = canvas.Root().EventCamera();
  return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

Rect ScreenRectOf(const engine::Canvas& canvas, const engine::RectTransform& node) {
  Bounds b;
  // All four corners are taken, so a rotated node gets the upright box around it, which is larger
  // than the node itself.
  for (const Vector3& corner : node.GetWorldCorners()) b.Add(ToScreen(canvas, corner));
  return b.ToRect();
}

// The rectangle the text's glyphs cover, from its mesh; empty when nothing is drawn.
Rect GlyphRectOf(const engine::Canvas& canvas, engine::Text& text) {
  const auto vertices = text.GetCanvasRenderer().GetMesh().DrawVertices();
  const engine::Matrix4x4 toWorld = text.GetTransform().LocalToWorldMatrix();
  Bounds b;
  for (const engine::Vertex& v : vertices) b.Add(ToScreen(canvas, toWorld.MultiplyPoint(v.position)));
  return b.ToRect();
}

float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin());
  const float h = std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin());
  // Both sides are tested before multiplying: two rectangles apart on both axes have two negative
  // spans, whose product would look like a real area.
  return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const Rect& r, Vector2 screen, float tolerance = 1) {
  return r.XMin() >= -tolerance && r.YMin() >= -tolerance && r.XMax() <= screen.x + tolerance &&
         r.YMax() <= screen.y + tolerance;
}

std::string Path(const engine::GameObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

std::string Show(const Rect& r) { return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", r.XMin(), r.YMin(), r.XMax(), r.YMax()); }

bool IsAncestorOrSelf(const engine::Transform& ancestor, const engine::Transform& node) {
  for (const engine::Transform* t = &node; t; t = t->Parent())
    if (t == &ancestor) return true;
  return false;
}

// What an element is part of: the nearest button above it (a label belongs to its button), or itself.
const engine::Transform& OwnerOf(const engine::GameObject& object) {
  // The walk starts at the object itself, so a button is its own owner, and a label under it
  // shares that owner. CheckFrame uses this to keep a button's own parts from counting as its
  // cover.
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<engine::Selectable>()) return *t;
  return object.GetTransform();
}

// Every root canvas's graphics in the order they are drawn: camera canvases first, overlays last, each by sorting order.
std::vector<Drawn> DrawnGraphics(engine::Scene& scene) {
  std::vector<engine::Canvas*> canvases;
  scene.FindObjectsOfType(canvases);
  // Nested canvases are dropped because the search through their root's children finds their
  // graphics too; kept, they would be listed twice.
  std::erase_if(canvases, [](engine::Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas(); });
  std::stable_sort(canvases.begin(), canvases.end(), [](engine::Canvas* a, engine::Canvas* b) {
    const bool overlayA = !a->EventCamera(), overlayB = !b->EventCamera();
    // When just one of the two is an overlay, a goes first exactly if b is that overlay. The
    // sorting order counts within each group, and the stable sort leaves ties as they were found.
    if (overlayA != overlayB) return overlayB;
    return a->SortingOrder() < b->SortingOrder();
  });
  std::vector<Drawn> drawn;
  for (engine::Canvas* canvas : canvases) {
    std::vector<engine::Graphic*> graphics;  // depth first, parents first: the canvas's own order
    canvas->GetGameObject().GetComponentsInChildren(graphics);
    for (engine::Graphic* g : graphics) {
      if (!g->IsActiveAndEnabled()) continue;
      auto* node = g->GetGameObject().GetNode<engine::RectTransform>();
      if (!node) continue;
      const engine::CanvasRenderer& r = g->GetCanvasRenderer();
      // Every factor that can fade a graphic is multiplied in, so one at zero hides it. Faint
      // graphics stay in the list; CheckFrame leaves them out by kSeen.
      const float alpha = g->GetColor().a * r.GetColor().a * r.GetAlpha() * g->InheritedAlpha();
      if (r.GetMesh().TriangleIndexCount() == 0) continue;
      auto* text = dynamic_cast<engine::Text*>(g);
      // A text is measured by its glyphs, since its node's box may be much larger or smaller than
      // what is drawn.
      drawn.push_back({g, text ? GlyphRectOf(*canvas, *text) : ScreenRectOf(*canvas, *node), alpha});
    }
  }
  return drawn;
}

double Luminance(engine::Color32 c) {
  auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    // Undoes the sRGB curve, so that the weighted sum is of linear light. The weights add up to 1:
    // black gives 0 and white 1.
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The contrast that 95 of every 100 background pixels under the glyphs reach, the text's alpha composited over each.
float TextContrast(const engine::Text& text, float alpha, const Rect& glyphs, const engine::Image& background) {
  const engine::Color colour = text.GetColor();
  // The glyph box is cut to the image, so a text partly off the screen is measured on the part
  // that shows.
  const int x0 = std::max(0, static_cast<int>(glyphs.XMin())), x1 = std::min(background.Width(), static_cast<int>(glyphs.XMax()));
  const int y0 = std::max(0, static_cast<int>(glyphs.YMin())), y1 = std::min(background.Height(), static_cast<int>(glyphs.YMax()));
  std::vector<float> ratios;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color32 behind = background.Pixel(x, y);
      auto mix = [&](float c, std::uint8_t b) {
        // White at alpha 0.5 over black gives 127.5, cut to 127.
        return static_cast<std::uint8_t>(std::clamp(alpha * c * 255 + (1 - alpha) * b, 0.0f, 255.0f));
      };
      const engine::Color32 drawn{mix(colour.r, behind.r), mix(colour.g, behind.g), mix(colour.b, behind.b), 255};
      ratios.push_back(ContrastRatio(drawn, behind));
    }
  // With no pixel to measure, the highest ratio there is keeps this check silent; a text off the
  // screen is reported by the bounds check instead.
  if (ratios.empty()) return 21;
  std::sort(ratios.begin(), ratios.end());
  // After sorting, a twentieth of the way in is the ratio that the rest reach: with 1000 pixels it
  // is index 50, and 950 are at least as good. Below 20 pixels the index is 0, the worst one.
  return ratios[ratios.size() / 20];
}

}  // namespace

float ContrastRatio(engine::Color32 a, engine::Color32 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return static_cast<float>((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
}

Rect TextGlyphsOnScreen(engine::Text& text) {
  const engine::Canvas* canvas = text.GetGameObject().GetComponentInParent<engine::Canvas>();
  return canvas ? GlyphRectOf(*canvas, text) : Rect();
}

Rect ScreenRectOfWorldBox(Vector3 centre, Vector3 half) {
  const engine::Camera& camera = *engine::Camera::Main();
  Bounds b;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on each axis: i = 5 is +x, -y, +z. All eight corners are
    // projected because under a perspective camera any of them may be the outermost. A half size
    // of 0 merely repeats points.
    const Vector3 corner{centre.x + (i & 1 ? half.x : -half.x), centre.y + (i & 2 ? half.y : -half.y),
                         centre.z + (i & 4 ? half.z : -half.z)};
    b.Add(camera.WorldToScreenPoint(corner).XY());
  }
  return b.ToRect();
}

std::vector<std::string> CheckFrame(engine::Scene& scene, const engine::Image& frame,
                                    const std::vector<FieldPart>& field) {
  std::vector<std::string> faults;
  // Of the frame just the size is used; the pixels for the contrast are rendered anew below.
  const Vector2 screen{static_cast<float>(frame.Width()), static_cast<float>(frame.Height())};
  const std::vector<Drawn> drawn = DrawnGraphics(scene);
  const Rect whole(0, 0, screen.x, screen.y);

  // What is in play: seen, and drawn after the last graphic that covers the whole screen.
  std::size_t firstInPlay = 0;
  // The last match wins, so with one dialog over another the topmost shade decides. The cover
  // itself stays in play, and with no cover everything does. At 1080x1920 the 0.999 forgives about
  // 2073 of 2073600 square pixels, room for rounding at the edges.
  for (std::size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i].alpha > 0.3f && Overlap(drawn[i].rect, whole) >= whole.width * whole.height * 0.999f &&
        !dynamic_cast<engine::Text*>(drawn[i].graphic))
      firstInPlay = i;
  struct Element {
    std::size_t index;
    engine::Text* text;  // null for a button
  };
  std::vector<Element> elements;
  for (std::size_t i = firstInPlay; i < drawn.size(); ++i) {
    if (drawn[i].alpha < kSeen) continue;
    auto* text = dynamic_cast<engine::Text*>(drawn[i].graphic);
    const bool button = drawn[i].graphic->GetGameObject().GetComponent<engine::Selectable>() != nullptr;
    // A text that is also selectable counts as a text. With an empty string it has nothing to read
    // and falls through to the button case.
    if (text && !text->GetText().empty()) elements.push_back({i, text});
    else if (button) elements.push_back({i, nullptr});
  }

  for (const Element& e : elements) {
    const Drawn& d = drawn[e.index];
    const std::string name = Path(d.graphic->GetGameObject());
    if (!Inside(d.rect, screen))
      faults.push_back(fmt::format("{} {} lies outside the screen: {}", e.text ? "text" : "button", name, Show(d.rect)));
    // A text stays on the panel or button it is drawn on: the last graphic drawn before it under its middle.
    if (e.text)
      for (std::size_t j = e.index; j-- > 0;) {
        const Drawn& under = drawn[j];
        // The search runs back past firstInPlay if it must, skipping what is too faint, other
        // texts and whatever does not lie under the text's middle.
        if (under.alpha < kSeen || dynamic_cast<engine::Text*>(under.graphic) || !under.rect.Contains(d.rect.Center()))
          continue;
        const Rect& r = under.rect;
        if (d.rect.XMin() < r.XMin() - 1 || d.rect.XMax() > r.XMax() + 1 || d.rect.YMin() < r.YMin() - 1 ||
            d.rect.YMax() > r.YMax() + 1)
          faults.push_back(fmt::format("text {} '{}' runs past {} {}: {}", name, e.text->GetText(),
                                       Path(under.graphic->GetGameObject()), Show(r), Show(d.rect)));
        // The nearest graphic underneath settles it. Going on would compare the text with panels
        // further down that it is not drawn on.
        break;
      }
    // Covered by a later graphic that is not part of the same element.
    const engine::Transform& owner = OwnerOf(d.graphic->GetGameObject());
    for (std::size_t j = e.index + 1; j < drawn.size(); ++j) {
      const Drawn& over = drawn[j];
      // Less than 4 square pixels of overlap is taken for edges that touch.
      if (over.alpha < kSeen || Overlap(over.rect, d.rect) < 4) continue;
      const engine::Transform& node = over.graphic->GetTransform();
      // A graphic under the same button, or one that is an ancestor of this element, belongs with
      // it and does not cover it.
      if (IsAncestorOrSelf(owner, node) || IsAncestorOrSelf(node, d.graphic->GetTransform())) continue;
      // Texts against texts are the overlap check's.
      if (e.text && dynamic_cast<engine::Text*>(over.graphic)) continue;
      faults.push_back(fmt::format("{} is covered by {} at {}", name, Path(over.graphic->GetGameObject()), Show(over.rect)));
    }
  }
  for (std::size_t a = 0; a < elements.size(); ++a)
    for (std::size_t b = a + 1; b < elements.size(); ++b) {
      if (!elements[a].text || !elements[b].text) continue;
      const Drawn &da = drawn[elements[a].index], &db = drawn[elements[b].index];
      // Ownership gives no exemption here: two labels of one button may not run into each other
      // either.
      if (Overlap(da.rect, db.rect) > 4)
        faults.push_back(fmt::format("texts {} {} and {} {} overlap", Path(da.graphic->GetGameObject()), Show(da.rect),
                                     Path(db.graphic->GetGameObject()), Show(db.rect)));
    }
  for (const FieldPart& part : field)
    if (!Inside(part.rect, screen)) faults.push_back(fmt::format("the play field's {} lies outside the screen: {}", part.name, Show(part.rect)));

  // The frame again with every text hidden: what stands behind each.
  std::vector<engine::Text*> texts;
  for (const Element& e : elements)
    if (e.text) texts.push_back(e.text);
  std::vector<float> alphas;
  for (engine::Text* t : texts) {
    // The old alphas are kept in the order of texts, so the same index restores each. Texts that
    // are not in play stay visible and count as background.
    alphas.push_back(t->GetCanvasRenderer().GetAlpha());
    t->GetCanvasRenderer().SetAlpha(0);
  }
  engine::RenderSystem::Current().Render();
  const engine::Image background = engine::RenderSystem::Current().ReadPixels();
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->GetCanvasRenderer().SetAlpha(alphas[i]);
  // Rendered once more with the texts back, so that the picture left behind is the whole frame
  // again.
  engine::RenderSystem::Current().Render();
  for (const Element& e : elements) {
    if (!e.text) continue;
    const Drawn& d = drawn[e.index];
    // The alpha was worked out before the texts were hidden, so it is still the one they were
    // drawn with. It is capped at 1 because a larger value would weigh the background negatively
    // in the mix.
    const float contrast = TextContrast(*e.text, std::min(1.0f, d.alpha), d.rect, background);
    if (contrast < kMinContrast)
      faults.push_back(fmt::format("text {} '{}' reads at {:.2f}:1 against what is behind it", Path(d.graphic->GetGameObject()),
                                   e.text->GetText(), contrast));
  }
  return faults;
}

}  // namespace sizes_test
