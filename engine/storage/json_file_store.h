#pragma once
// A key-value store kept as one JSON object in a file of the data folder.
// Every change is written at once, atomically and durably. A file that
// cannot be read is reported once (naming it), moved aside as
// "<name>.corrupt-<n>", and the store starts empty; nothing crashes on it.
// That covers more than bad JSON: anything but a regular file (a FIFO, a
// device, a folder), a file over kMaxFileBytes and a document nested deeper
// than kMaxNesting are corrupt too, because reading or rewriting them would
// hang, exhaust memory or overflow the stack.
//
// Writing goes through a FileWriter's thread: a change is in memory at once
// (every read sees it) and its bytes are made durable in the background, the
// newest change of a file winning over older ones still waiting. The store
// waits for its last write when it goes, so nothing set is lost by quitting.
//
// A change that cannot be written (a read-only or full folder) is not lost
// for the run: the store keeps it in memory, warns once, and writes it with
// the next change that can be written. The warning comes on the thread that
// owns the store, when it next looks at the outcome of its writes: at the
// next change, when asked Unsaved(), at ReportWrites() (the app calls it once
// a frame) and when it goes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/storage/file_writer.h"

namespace engine {

class JsonFileStore {
 public:
  // These stores hold a few small values; a few MiB is far beyond any honest file.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxNesting = 64;

  // Writes through `writer`, which must outlive the store.
  JsonFileStore(std::filesystem::path path, FileWriter& writer);
  // Writes through a writer of its own.
  explicit JsonFileStore(std::filesystem::path path);
  ~JsonFileStore();
  JsonFileStore(const JsonFileStore&) = delete;
  JsonFileStore& operator=(const JsonFileStore&) = delete;

  bool Has(const std::string& key) const { return _data.contains(key); }
  // Null when absent.
  const nlohmann::json& Get(const std::string& key) const;
  // The integer under `key` when it holds a whole number that fits I. A whole
  // number that does not fit reads as absent, with one warning naming the file
  // and the key: cutting it to size would turn it into another number.
  template <class I>
  std::optional<I> GetInteger(const std::string& key) const;
  void Set(const std::string& key, nlohmann::json value);
  void Remove(const std::string& key);
  void Clear();
  const std::filesystem::path& Path() const { return _path; }
  // Blocks until the last change is written to the file (or has failed, which is then reported).
  void WaitForWrites();
  // True while the last change could not be written to the file. Waits for the writes under way.
  bool Unsaved();
  // Warns about writes that ended in failure since the last look; a cheap check when none ended.
  void ReportWrites();

 private:
  void RemoveStaleTemporaries() const;
  void Read();
  void SetAside(const std::string& problem);
  void Write();
  // Takes in the outcome of the writes that ended since the last look. Without
  // `wait` it never blocks: a frame that finds the writer busy leaves it to the next.
  void Collect(bool wait);
  // A write of the current values succeeded (empty problem) or failed.
  void Record(const std::string& problem);
  void WarnDoesNotFit(const std::string& key, const std::string& min, const std::string& max) const;

  // Serializes _data into _bytes. nlohmann's dump() makes a new output and
  // indentation buffer at every call; a save can come in a frame (a best
  // score at a round's end), so the store keeps one of each for its life.
  void Serialize();
  // Room for the content as read and a little more, here and in the writer's slot.
  void ReserveForWrites();

  std::filesystem::path _path;
  nlohmann::json _data = nlohmann::json::object();
  std::string _bytes;  // the file's content as last serialized
  std::unique_ptr<nlohmann::detail::serializer<nlohmann::json>> _serializer;
  std::unique_ptr<FileWriter> _ownWriter;  // null when writing through a shared one
  FileWriter& _writer;
  FileWriter::Slot _slot;
  std::uint64_t _changes = 0;    // number of the newest change
  std::uint64_t _collected = 0;  // number of the newest change whose outcome was taken in
  bool _unsaved = false;
  mutable std::set<std::string> _warnedKeys;  // keys already reported as not fitting
};

template <class I>
std::optional<I> JsonFileStore::GetInteger(const std::string& key) const {
  static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
  const nlohmann::json& v = Get(key);
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return v.get<I>();
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (std::cmp_greater_equal(i, std::numeric_limits<I>::min()) &&
        std::cmp_less_equal(i, std::numeric_limits<I>::max()))
      return static_cast<I>(i);
  } else {
    return std::nullopt;
  }
  WarnDoesNotFit(key, std::to_string(std::numeric_limits<I>::min()), std::to_string(std::numeric_limits<I>::max()));
  return std::nullopt;
}

}  // namespace engine
