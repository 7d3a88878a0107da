#pragma once
// The two stores of the data folder: preferences and saves. The app owns one
// pair and provides it on the context, where Preferences and SaveStore find it.
// Both write through one writer thread, started with the app; it outlives
// them, and when the app ends each waits for its last write.
#include <filesystem>

#include "engine/storage/file_writer.h"
#include "engine/storage/json_file_store.h"

namespace engine {

struct Stores {
  explicit Stores(const std::filesystem::path& dataDir)
      : preferences(dataDir / "preferences.json", writer), saves(dataDir / "saves.json", writer) {}

  // Warns about writes that failed since the last look; the app calls it once a frame.
  void ReportWrites() {
    preferences.ReportWrites();
    saves.ReportWrites();
  }

  FileWriter writer;  // first: the stores write through it until they go
  JsonFileStore preferences;
  JsonFileStore saves;
};

}  // namespace engine
