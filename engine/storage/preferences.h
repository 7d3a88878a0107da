#pragma once
// The player's persisted preferences ("preferences.json" in the data folder).
#include <string>

namespace engine {

class Preferences {
 public:
  // 0 (or the given default) when the key is absent, holds no integer, or
  // holds one outside the range of int (which also warns once, naming file and key).
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
};

}  // namespace engine
