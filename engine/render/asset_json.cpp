/*
 * Parses a render asset's JSON and pulls typed values out of it, turning a mismatch into an
 * exception. ReadFile puts the path in its error, while the field readers know just the field, so
 * their caller has to add the file. The readers test contains before indexing, because nlohmann's
 * const operator[] has undefined behaviour for an absent key.
 */
#include "engine/render/asset_json.h"

#include <fmt/format.h>

#include <fstream>

namespace engine::asset_json {

nlohmann::json ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot open the file");
  try {
    // An empty file fails here too, since parse throws on input with no value in it.
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": not JSON: " + e.what());
  }
}

void ExpectType(const nlohmann::json& doc, const char* type) {
  if (!doc.is_object()) throw AssetFieldError("(file)", "expected a JSON object");
  if (!doc.contains("type") || doc["type"] != type)
    throw AssetFieldError(
        "type", fmt::format("expected \"{}\", got {}", type, doc.contains("type") ? doc["type"].dump() : "nothing"));
}

// The reference points into `doc`, so the document must outlive it.
const std::string& String(const nlohmann::json& doc, const char* field) {
  if (!doc.contains(field)) throw AssetFieldError(field, "missing");
  if (!doc[field].is_string()) throw AssetFieldError(field, "expected a string, got " + doc[field].dump());
  return doc[field].get_ref<const std::string&>();
}

// The fallback covers absence alone: a field that is present but null or quoted throws. Integers
// pass, so 5 gives 5.0f.
float Number(const nlohmann::json& doc, const char* field, float fallback) {
  if (!doc.contains(field)) return fallback;
  if (!doc[field].is_number()) throw AssetFieldError(field, "expected a number, got " + doc[field].dump());
  return doc[field].get<float>();
}

bool Boolean(const nlohmann::json& doc, const char* field, bool fallback) {
  if (!doc.contains(field)) return fallback;
  if (!doc[field].is_boolean()) throw AssetFieldError(field, "expected true or false, got " + doc[field].dump());
  return doc[field].get<bool>();
}

template <std::size_t N>
std::array<float, N> Floats(const nlohmann::json& doc, const char* field, bool required) {
  std::array<float, N> out{};
  if (!doc.contains(field)) {
    if (required) throw AssetFieldError(field, "missing");
    return out;
  }
  const auto& v = doc[field];
  if (!v.is_array() || v.size() != N)
    throw AssetFieldError(field, fmt::format("expected an array of {} numbers, got {}", N, v.dump()));
  for (std::size_t i = 0; i < N; ++i) {
    if (!v[i].is_number()) throw AssetFieldError(field, fmt::format("element {} is not a number", i));
    out[i] = v[i].get<float>();
  }
  return out;
}

// The template's body is in this source file, so a new N needs its own instantiation here to link.
template std::array<float, 2> Floats<2>(const nlohmann::json&, const char*, bool);
template std::array<float, 4> Floats<4>(const nlohmann::json&, const char*, bool);

}  // namespace engine::asset_json
