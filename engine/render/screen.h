#pragma once
// The screen as game code asks for it: the size in pixels of the frame the
// render system draws (the window's drawable area, or the headless size).
#include "engine/render/render_system.h"

namespace engine {

class Screen {
 public:
  static int Width() { return RenderSystem::Current().ScreenSize().x; }
  static int Height() { return RenderSystem::Current().ScreenSize().y; }
};

}  // namespace engine
