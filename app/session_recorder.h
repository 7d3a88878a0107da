#pragma once
// --record FILE: keeps every finger and key of a session played in a window,
// each with the frame it reached the app in, and every frame's measured
// frame time, then writes them as an input script (see input_script.h) that
// --input replays headless, frame for frame.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/fingers.h"

namespace app {

class SessionRecorder {
 public:
  struct Session {
    std::string scene;
    std::uint32_t seed = 0;
    int width = 0;
    int height = 0;
  };
  SessionRecorder(std::filesystem::path file, Session session);

  // Input that reaches the app before frame `frame` is stepped.
  void Touched(long frame, const engine::RawTouch& touch);
  void KeyChanged(long frame, const std::string& key, bool down);
  void FrameTime(long frame, float seconds);

  // The whole script as text.
  std::string ToJson() const;
  // Writes the file (through a temporary one, so a failed write leaves no half file).
  // Throws std::runtime_error naming the file when it cannot be written.
  void Write() const;
  const std::filesystem::path& File() const { return _file; }

 private:
  struct Entry {
    long frame;
    enum class Kind { Touch, Key, Time } kind;
    engine::RawTouch touch;
    std::string key;
    bool down;
    float seconds;
  };
  std::filesystem::path _file;
  Session _session;
  std::vector<Entry> _entries;
};

}  // namespace app
