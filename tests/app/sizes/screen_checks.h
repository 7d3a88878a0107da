#pragma once
// What a frame of a running scene must show at any screen size, checked in
// memory against the scene's UI and the pixels drawn: every text's glyphs on
// the screen and clear of every other text and within the panel or button
// it is drawn on, every button wholly on the screen, no UI element covered
// by a graphic drawn after it that it does not belong to, and every text at
// 4.5:1 contrast or more against the pixels behind it (the frame drawn
// again with the texts hidden). A text or button
// under a later graphic that covers the whole screen (a dialog's shade, a
// fading cover) is out of play and left out.
#include <string>
#include <vector>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector3.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"

namespace engine {
class Text;
}

namespace sizes_test {

// A part of the play field that must lie wholly on the screen, in screen pixels.
struct FieldPart {
  std::string name;
  engine::Rect rect;
};

// One message per fault found, naming the objects; empty when the frame passes.
// `frame` is the frame drawn; the checks draw the scene again, stepping nothing.
std::vector<std::string> CheckFrame(engine::Scene& scene, const engine::Image& frame,
                                    const std::vector<FieldPart>& field);

// The rectangle a text's glyphs cover on the screen; empty when nothing is drawn.
engine::Rect TextGlyphsOnScreen(engine::Text& text);

// The rectangle a world box covers on the screen through the main camera.
engine::Rect ScreenRectOfWorldBox(engine::Vector3 centre, engine::Vector3 halfSize);

// The WCAG contrast ratio of two colours (1 to 21).
float ContrastRatio(engine::Color32 a, engine::Color32 b);

}  // namespace sizes_test
