#pragma once
// The game's key-value save store ("saves.json" in the data folder). Values
// are anything nlohmann::json can hold.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/json_file_store.h"

namespace engine {

JsonFileStore& CurrentSaveFile();

class SaveStore {
 public:
  template <class T>
  static void Save(const std::string& key, const T& value) {
    CurrentSaveFile().Set(key, nlohmann::json(value));
  }
  // `defaultValue` when the key is absent or holds a value of another kind.
  template <class T>
  static T Load(const std::string& key, const T& defaultValue) {
    const auto& v = CurrentSaveFile().Get(key);
    if (v.is_null()) return defaultValue;
    try {
      return v.get<T>();
    } catch (const nlohmann::json::exception&) {
      return defaultValue;
    }
  }
  static bool HasKey(const std::string& key) { return CurrentSaveFile().Has(key); }
};

}  // namespace engine
