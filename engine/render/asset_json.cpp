/*
 * Loads asset files as text or JSON and reads checked fields out of the parsed document. A failure
 * of the whole file is a std::runtime_error that starts with its path, one of a field an
 * AssetFieldError. The field readers test contains before indexing, because operator[] on a const
 * json does not handle a missing key. An absent field may take a fallback, but a present one of
 * the wrong type, null included, throws.
 */
#include "engine/render/asset_json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/core/bounded_file.h"

namespace engine::asset_json {

namespace {

std::string TextOf(const std::filesystem::path& file, BoundedFileRead read) {
  if (read.result == BoundedFileRead::Result::Missing) throw std::runtime_error(file.string() + ": no such file");
  if (read.result == BoundedFileRead::Result::Refused) throw std::runtime_error(file.string() + ": " + read.problem);
  return std::move(read.text);
}

}  // namespace

nlohmann::json ReadFile(const std::filesystem::path& file) {
  // The nesting limit goes to the bounded read, so a document nested too deep is refused before
  // the parser sees it.
  const std::string text = TextOf(file, ReadBoundedJsonFile(file, kMaxFileBytes, kMaxNesting));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": not JSON: " + e.what());
  }
}

std::string ReadText(const std::filesystem::path& file) { return TextOf(file, ReadBoundedFile(file, kMaxFileBytes)); }

std::string Shown(const nlohmann::json& v) { return detail::DescribeJson(v); }

float FloatOf(const nlohmann::json& v, const std::string& field) {
  const double d = v.get<double>();
  // Written as a negated <= so that NaN fails too. It must come before the cast, which is
  // undefined for values outside float's range.
  if (!(std::fabs(d) <= FLT_MAX)) throw AssetFieldError(field, v.dump() + " is out of range");
  return static_cast<float>(d);
}

// Call this before the field readers: contains finds nothing in a non-object, so Number and
// Boolean would quietly return their fallbacks.
void ExpectType(const nlohmann::json& doc, const char* type) {
  if (!doc.is_object()) throw AssetFieldError("(file)", "expected a JSON object");
  if (!doc.contains("type") || doc["type"] != type)
    throw AssetFieldError(
        "type", fmt::format("expected \"{}\", got {}", type, doc.contains("type") ? Shown(doc["type"]) : "nothing"));
}

// The reference points into doc, which must outlive it unchanged.
const std::string& String(const nlohmann::json& doc, const char* field) {
  if (!doc.contains(field)) throw AssetFieldError(field, "missing");
  if (!doc[field].is_string()) throw AssetFieldError(field, "expected a string, got " + Shown(doc[field]));
  return doc[field].get_ref<const std::string&>();
}

float Number(const nlohmann::json& doc, const char* field, float fallback) {
  if (!doc.contains(field)) return fallback;
  if (!doc[field].is_number()) throw AssetFieldError(field, "expected a number, got " + Shown(doc[field]));
  return FloatOf(doc[field], field);
}

bool Boolean(const nlohmann::json& doc, const char* field, bool fallback) {
  if (!doc.contains(field)) return fallback;
  if (!doc[field].is_boolean()) throw AssetFieldError(field, "expected true or false, got " + Shown(doc[field]));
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
    throw AssetFieldError(field, fmt::format("expected an array of {} numbers, got {}", N, Shown(v)));
  for (std::size_t i = 0; i < N; ++i) {
    if (!v[i].is_number()) throw AssetFieldError(field, fmt::format("element {} is not a number", i));
    out[i] = FloatOf(v[i], fmt::format("{}[{}]", field, i));
  }
  return out;
}

// The template's body is in this file, so other files can link only the sizes instantiated here; a
// new N needs its own line.
template std::array<float, 2> Floats<2>(const nlohmann::json&, const char*, bool);
template std::array<float, 4> Floats<4>(const nlohmann::json&, const char*, bool);

}  // namespace engine::asset_json
