#pragma once
// The game's key-value save store ("saves.json" in the data folder). Values
// are anything nlohmann::json can hold.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/storage/json_file_store.h"

namespace engine {

JsonFileStore& CurrentSaveFile();

class SaveStore {
 public:
  template <class T>
  static void Save(const std::string& key, const T& value) {
    CurrentSaveFile().Set(key, nlohmann::json(value));
  }
  // `defaultValue` when the key is absent or holds a value of another kind; for an
  // integer type also when the stored whole number is outside its range (warned once).
  template <class T>
  static T Load(const std::string& key, const T& defaultValue) {
    // An integer that does not fit T reads as absent rather than as another number.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      return CurrentSaveFile().GetInteger<T>(key).value_or(defaultValue);
    } else {
      const auto& v = CurrentSaveFile().Get(key);
      if (v.is_null()) return defaultValue;
      try {
        return v.get<T>();
      } catch (const nlohmann::json::exception&) {
        return defaultValue;
      }
    }
  }
  static bool HasKey(const std::string& key) { return CurrentSaveFile().Has(key); }
};

}  // namespace engine
