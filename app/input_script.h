#pragma once
// A scripted run's fingers and keys: a JSON array of
//   {"frame": 12, "finger": 0, "phase": "down"|"move"|"up", "x": 540, "y": 960}
//   {"frame": 30, "key": "Space", "phase": "down"|"up"}
// in screen pixels with the origin at the lower-left. Events are fed to the
// app just before the frame they name.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/app.h"

namespace app {

class InputScript {
 public:
  // Throws std::runtime_error "FILE: event N: what is wrong".
  static InputScript Load(const std::filesystem::path& file);
  static InputScript Parse(const std::string& json, const std::string& sourceName);

  // Queues the events of `frame` into the app's fingers and keyboard.
  void Feed(long frame, engine::App& app);
  long LastFrame() const { return _events.empty() ? 0 : _events.back().frame; }

 private:
  struct Event {
    long frame;
    bool isKey;
    int finger;
    engine::TouchPhase phase;
    engine::Vector2 position;
    std::string key;
  };
  std::vector<Event> _events;  // sorted by frame, file order within a frame
  std::size_t _next = 0;
};

}  // namespace app
