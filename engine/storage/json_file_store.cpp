#include "engine/storage/json_file_store.h"

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {

namespace {
// Room for the file's content beyond what it holds as read: a value or two set in play fits.
constexpr std::size_t kSpareBytes = 1024;
}  // namespace

JsonFileStore::JsonFileStore(std::filesystem::path path, FileWriter& writer)
    : _path(std::move(path)), _writer(writer), _slot(_path) {
  RemoveStaleTemporaries();
  Read();
  ReserveForWrites();
}

JsonFileStore::JsonFileStore(std::filesystem::path path)
    : _path(std::move(path)), _ownWriter(std::make_unique<FileWriter>()), _writer(*_ownWriter), _slot(_path) {
  RemoveStaleTemporaries();
  Read();
  ReserveForWrites();
}

void JsonFileStore::Serialize() {
  if (!_serializer) {
    _serializer = std::make_unique<nlohmann::detail::serializer<nlohmann::json>>(
        std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(_bytes), ' ');
  }
  _bytes.clear();
  _serializer->dump(_data, true, false, 2);
  _bytes.push_back('\n');
}

void JsonFileStore::ReserveForWrites() {
  Serialize();
  _bytes.reserve(_bytes.size() + kSpareBytes);
  _writer.Reserve(_slot, _bytes.capacity());
}

JsonFileStore::~JsonFileStore() {
  // The last change reaches the disk before the store, and perhaps the app, goes.
  _writer.Forget(_slot);
  Collect(true);
}

void JsonFileStore::RemoveStaleTemporaries() const {
  // A writer killed before its rename leaves its temporary file behind; the real file is intact.
  std::error_code ec;
  const std::string prefix = "." + _path.filename().string() + ".tmp-";
  for (const auto& entry : std::filesystem::directory_iterator(_path.parent_path(), ec))
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), ec);
}

void JsonFileStore::Read() {
  BoundedFileRead file = ReadBoundedFile(_path, kMaxFileBytes);
  if (file.result == BoundedFileRead::Result::Missing) return;
  if (file.result == BoundedFileRead::Result::Refused) {
    SetAside(file.problem);
    return;
  }
  // The parser itself does not recurse, but writing the document back would.
  if (DeepestJsonNesting(file.text) > kMaxNesting) {
    SetAside("nests deeper than " + std::to_string(kMaxNesting) + " levels");
    return;
  }
  try {
    nlohmann::json parsed = nlohmann::json::parse(file.text);
    if (parsed.is_object()) {
      _data = std::move(parsed);
      return;
    }
    SetAside("does not hold a JSON object");
  } catch (const nlohmann::json::exception& e) {
    SetAside(std::string("is not valid JSON (") + e.what() + ")");
  }
}

void JsonFileStore::SetAside(const std::string& problem) {
  std::error_code ec;
  std::filesystem::path movedAside;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = _path;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(_path, aside, ec);
    if (!ec) movedAside = aside;
    break;
  }
  if (movedAside.empty())
    Log::Error("{} {}; it could not be moved aside, starting with an empty store", _path.string(), problem);
  else
    Log::Error("{} {}; moved it to {} and started with an empty store", _path.string(), problem, movedAside.string());
}

const nlohmann::json& JsonFileStore::Get(const std::string& key) const {
  static const nlohmann::json null;
  auto it = _data.find(key);
  return it == _data.end() ? null : *it;
}

void JsonFileStore::WarnDoesNotFit(const std::string& key, const std::string& min, const std::string& max) const {
  if (!_warnedKeys.insert(key).second) return;
  Log::Warning("{}: \"{}\" holds {}, outside {} to {}; it reads as absent", _path.string(), key, Get(key).dump(), min,
               max);
}

void JsonFileStore::Set(const std::string& key, nlohmann::json value) {
  _warnedKeys.erase(key);
  _data[key] = std::move(value);
  Write();
}

void JsonFileStore::Remove(const std::string& key) {
  _warnedKeys.erase(key);
  if (_data.erase(key) > 0) Write();
}

void JsonFileStore::Clear() {
  _warnedKeys.clear();
  _data = nlohmann::json::object();
  Write();
}

void JsonFileStore::Write() {
  Collect(false);
  ++_changes;
  std::string problem;
  Serialize();
  // Never write what the next start would set aside as corrupt.
  if (_bytes.size() > kMaxFileBytes) {
    problem = "the values would take more than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB";
  } else if (DeepestJsonNesting(_bytes) > kMaxNesting) {
    problem = "a value nests deeper than " + std::to_string(kMaxNesting) + " levels";
  } else {
    _writer.Write(_slot, _bytes, _changes);
    return;
  }
  // Older writes still under way hold older values: their outcome no longer says whether these are kept.
  _collected = _changes;
  Record(problem);
}

void JsonFileStore::WaitForWrites() {
  _writer.Wait(_slot);
  Collect(true);
}

bool JsonFileStore::Unsaved() {
  WaitForWrites();
  return _unsaved;
}

void JsonFileStore::ReportWrites() { Collect(false); }

void JsonFileStore::Collect(bool wait) {
  if (_collected == _changes) return;  // nothing handed over since the last look
  FileWriter::Outcome outcome{_collected, {}};
  if (wait) outcome = _writer.Finished(_slot);
  else if (!_writer.TryFinished(_slot, outcome)) return;
  if (outcome.number <= _collected) return;
  _collected = outcome.number;
  Record(outcome.problem);
}

void JsonFileStore::Record(const std::string& problem) {
  if (problem.empty()) {
    _unsaved = false;
    return;
  }
  // Once per spell of failures: every change after the first would say the same.
  if (!_unsaved)
    Log::Warning(
        "{} cannot be written ({}); the values set now hold until the app quits but are not kept, "
        "so what was answered will be asked again next time",
        _path.string(), problem);
  _unsaved = true;
}

}  // namespace engine
