#pragma once
// A scripted run's fingers and keys: a JSON array of
//   {"frame": 12, "finger": 0, "phase": "down"|"move"|"up", "x": 540, "y": 960}
//   {"frame": 30, "key": "Space", "phase": "down"|"up"}
// in screen pixels with the origin at the lower-left. Events are fed to the
// app just before the frame they name.
//
// A recorded session (--record) adds what makes it repeat frame for frame:
//   {"session": {"scene": "Hub", "seed": 1234, "width": 1080, "height": 1920}}
//   {"frame": 12, "frameTime": 0.0171}
// the first once, at the top, the second for every frame, with the frame time
// measured in the window. A script without them plays as it always did.
#include <cstdint>
#include <filesystem>
#include <optional>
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

  // What a recording says about the run it came from.
  struct Session {
    std::string scene;
    std::optional<std::uint32_t> seed;
    int width = 0;
    int height = 0;
  };
  const std::optional<Session>& RecordedSession() const { return _session; }
  bool HasFrameTimes() const { return !_frameTimes.empty(); }
  // The recorded time of `frame`, or nullopt for a frame the script gives none.
  std::optional<float> FrameTime(long frame) const;
  // The last frame with a recorded time (0: none).
  long RecordedFrames() const { return static_cast<long>(_frameTimes.size()); }

 private:
  struct Event {
    long frame;
    bool isKey;
    int finger;
    engine::TouchPhase phase;
    engine::Vector2 position;
    std::string key;
  };
  std::vector<Event> _events;      // sorted by frame, file order within a frame
  std::vector<float> _frameTimes;  // index frame - 1; 0 where a frame has none
  std::optional<Session> _session;
  std::size_t _next = 0;
};

}  // namespace app
