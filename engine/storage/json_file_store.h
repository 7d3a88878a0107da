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
// A change that cannot be written (a read-only or full folder) is not lost
// for the run: the store keeps it in memory, warns once, and writes it with
// the next change that can be written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class JsonFileStore {
 public:
  // These stores hold a few small values; a few MiB is far beyond any honest file.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxNesting = 64;

  explicit JsonFileStore(std::filesystem::path path);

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
  // True while the last change could not be written to the file.
  bool Unsaved() const { return _unsaved; }

 private:
  void RemoveStaleTemporaries() const;
  void Read();
  void SetAside(const std::string& problem);
  void Write();
  void WarnDoesNotFit(const std::string& key, const std::string& min, const std::string& max) const;

  std::filesystem::path _path;
  nlohmann::json _data = nlohmann::json::object();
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
