#pragma once
// The app's window and its GL ES 3.0 context (SDL2). In a window: resizable,
// high-DPI aware, fitted to the display when the asked size does not fit,
// and the frame is the window's drawable area. Headless: SDL's offscreen
// driver on Mesa's software GL, no screen at all, and the frame keeps the
// asked size (the GL backend draws into an offscreen framebuffer of it).
//
// The window outlives the app's GL backend; engine/runtime/main_loop.h
// shows the frame that owns both.
#include <string>

#include "engine/core/math/vector2_int.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  Vector2Int size{1080, 1920};  // portrait by default
  bool headless = false;
  std::string title = "prototypes";
};

class Window {
 public:
  // Throws std::runtime_error with SDL's reason when no window or context can be made.
  explicit Window(WindowOptions options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool IsHeadless() const { return _headless; }
  // The frame in pixels: the drawable area of the window, or the asked size headless.
  Vector2Int FrameSize() const;
  // The window in screen coordinates (points); equals FrameSize() headless
  // and on displays without scaling.
  Vector2Int WindowSize() const;

  // Resizes the frame as a player resizing the window or turning the phone
  // would (headless: the offscreen frame); cameras and canvases follow at the next frame.
  void Resize(Vector2Int size);

  // Makes this window's GL context the current one (a new window's context becomes current when made).
  void MakeCurrent();
  // Shows the finished frame (swaps buffers). Read pixels before this.
  void Present();
  // 0: off, 1 or more: wait for that many vertical blanks (SDL offers on or off).
  // Returns false when the driver refuses.
  bool SetVSync(int count);

 private:
  bool _headless;
  Vector2Int _headlessSize;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
};

}  // namespace engine
