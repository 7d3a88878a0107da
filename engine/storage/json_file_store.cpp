#include "engine/storage/json_file_store.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {

JsonFileStore::JsonFileStore(std::filesystem::path path) : _path(std::move(path)) {
  RemoveStaleTemporaries();
  Read();
}

void JsonFileStore::RemoveStaleTemporaries() const {
  // A writer killed before its rename leaves its temporary file behind; the real file is intact.
  std::error_code ec;
  const std::string prefix = "." + _path.filename().string() + ".tmp-";
  for (const auto& entry : std::filesystem::directory_iterator(_path.parent_path(), ec))
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), ec);
}

void JsonFileStore::Read() {
  std::error_code ec;
  if (!std::filesystem::exists(_path, ec)) return;
  std::string problem;
  {
    std::ifstream in(_path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
      problem = "cannot be read";
    } else {
      try {
        nlohmann::json parsed = nlohmann::json::parse(bytes.str());
        if (parsed.is_object()) {
          _data = std::move(parsed);
          return;
        }
        problem = "does not hold a JSON object";
      } catch (const nlohmann::json::exception& e) {
        problem = std::string("is not valid JSON (") + e.what() + ")";
      }
    }
  }
  for (int n = 1;; ++n) {
    std::filesystem::path aside = _path;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(_path, aside, ec);
    _movedAside = ec ? std::filesystem::path() : aside;
    break;
  }
  if (_movedAside.empty())
    Log::Error("{} {}; it could not be moved aside, starting with an empty store", _path.string(), problem);
  else
    Log::Error("{} {}; moved it to {} and started with an empty store", _path.string(), problem,
               _movedAside.string());
}

const nlohmann::json& JsonFileStore::Get(const std::string& key) const {
  static const nlohmann::json null;
  auto it = _data.find(key);
  return it == _data.end() ? null : *it;
}

void JsonFileStore::Set(const std::string& key, nlohmann::json value) {
  _data[key] = std::move(value);
  Write();
}

void JsonFileStore::Remove(const std::string& key) {
  if (_data.erase(key) > 0) Write();
}

void JsonFileStore::Clear() {
  _data = nlohmann::json::object();
  Write();
}

void JsonFileStore::Write() const {
  std::filesystem::create_directories(_path.parent_path());
  WriteFileAtomically(_path, _data.dump(2) + "\n");
}

}  // namespace engine
