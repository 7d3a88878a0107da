#pragma once
// A key-value store kept as one JSON object in a file of the data folder.
// Every change is written at once, atomically and durably. A file that
// cannot be read is reported once (naming it), moved aside as
// "<name>.corrupt-<n>", and the store starts empty; nothing crashes on it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class JsonFileStore {
 public:
  explicit JsonFileStore(std::filesystem::path path);

  bool Has(const std::string& key) const { return _data.contains(key); }
  // Null when absent.
  const nlohmann::json& Get(const std::string& key) const;
  void Set(const std::string& key, nlohmann::json value);
  void Remove(const std::string& key);
  void Clear();
  const std::filesystem::path& Path() const { return _path; }
  // Where a corrupt file was moved, empty when the file read cleanly.
  const std::filesystem::path& MovedAside() const { return _movedAside; }

 private:
  void RemoveStaleTemporaries() const;
  void Read();
  void Write() const;

  std::filesystem::path _path;
  std::filesystem::path _movedAside;
  nlohmann::json _data = nlohmann::json::object();
};

}  // namespace engine
