#pragma once
// The two stores of the data folder: preferences and saves. The app owns one
// pair and provides it on the context, where Preferences and SaveStore find it.
#include <filesystem>

#include "engine/storage/json_file_store.h"

namespace engine {

struct Stores {
  explicit Stores(const std::filesystem::path& dataDir)
      : preferences(dataDir / "preferences.json"), saves(dataDir / "saves.json") {}

  JsonFileStore preferences;
  JsonFileStore saves;
};

}  // namespace engine
