#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// Shrinks the size, keeping its shape, until it fits the display's usable area.
Vector2Int FitToDisplay(Vector2Int size) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
  // Leave room for the window's frame.
  const float room = 0.9f;
  float scale =
      std::min({1.0f, room * usable.w / static_cast<float>(size.x), room * usable.h / static_cast<float>(size.y)});
  return {std::max(1, static_cast<int>(std::lround(size.x * scale))),
          std::max(1, static_cast<int>(std::lround(size.y * scale)))};
}

// SDL's video and its GL library start with the first window and stay up for
// the life of the process: unloading Mesa's driver when a window closes loses
// memory inside the driver and costs a reload for the next window (tests open
// many). One process is either headless or windowed, so the driver chosen
// first holds.
void StartVideo(bool headless) {
  static bool started = false;
  static bool startedHeadless = false;
  if (started) {
    if (headless != startedHeadless)
      throw std::runtime_error(std::string("SDL video already runs ") + (startedHeadless ? "headless" : "in a window") +
                               "; one process cannot have both");
    return;
  }
  if (headless) {
    // Must be set before SDL's video starts; the offscreen driver gives a GL ES context without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else {
    // GL ES through EGL on X11 too, the same path as Wayland, phones and the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  }
  // The mouse is finger 0 and touches are fingers: no mouse events made up from touches, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL video");
  if (headless && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("headless window: SDL video already runs on another driver");
  }
  // Asked for before the GL library loads: SDL picks the GL ES library by the profile.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot load the GL library: " + reason);
  }
  started = true;
  startedHeadless = headless;
}

}  // namespace

Window::Window(WindowOptions options) : _headless(options.headless), _headlessSize(options.size) {
  if (options.size.x <= 0 || options.size.y <= 0)
    throw std::invalid_argument("window size " + std::to_string(options.size.x) + "x" + std::to_string(options.size.y) +
                                " is not positive");
  StartVideo(_headless);

  // Headless frames go to an offscreen framebuffer; the window itself only carries the context.
  Vector2Int size = _headless ? Vector2Int{16, 16} : FitToDisplay(options.size);
  Uint32 flags = SDL_WINDOW_OPENGL | (_headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  _window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!_window) throw SdlError("cannot open a window");
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(_window);
    throw std::runtime_error("cannot create a GL ES 3.0 context: " + reason);
  }
  if (!_headless && (size.x != options.size.x || size.y != options.size.y))
    Log::Info("window {}x{} scaled to {}x{} to fit the display", options.size.x, options.size.y, size.x, size.y);
}

Window::~Window() {
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
}

Vector2Int Window::FrameSize() const {
  if (_headless) return _headlessSize;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

Vector2Int Window::WindowSize() const {
  if (_headless) return _headlessSize;
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

void Window::Resize(Vector2Int size) {
  if (size.x <= 0 || size.y <= 0)
    throw std::invalid_argument("window size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                " is not positive");
  if (_headless) {
    _headlessSize = size;
    return;
  }
  SDL_SetWindowSize(_window, size.x, size.y);
}

void Window::MakeCurrent() {
  if (SDL_GL_MakeCurrent(_window, _context) != 0) throw SdlError("cannot make the window's GL context current");
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

bool Window::SetVSync(int count) { return SDL_GL_SetSwapInterval(count > 0 ? 1 : 0) == 0; }

}  // namespace engine
