#pragma once
// Keys by name ("Space", "Escape", "A", "Left", ...), fed by the main loop.
#include <string>
#include <vector>

namespace engine {

class Keyboard {
 public:
  // The current app's keys.
  static Keyboard& Current();

  void SetKey(const std::string& key, bool down);
  // Called once per frame, before the Updates, so GetKeyDown holds for exactly one frame.
  void BeginFrame();

  bool IsHeld(std::string_view key) const;
  bool WentDown(std::string_view key) const;
  bool WentUp(std::string_view key) const;

 private:
  struct KeyState {
    std::string name;
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    bool pendingDown = false;
    bool pendingUp = false;
  };
  const KeyState* Find(std::string_view key) const;

  std::vector<KeyState> _keys;
};

// Static entry points for game code.
class Input {
 public:
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
};

}  // namespace engine
