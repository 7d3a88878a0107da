#pragma once
// Reading the small JSON files of render assets: the checks every field
// shares, each throwing AssetFieldError naming the field.
#include <array>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/asset_field_error.h"

namespace engine::asset_json {

// Render assets and shader sources are small; a larger file is a mistake, refused unread.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxNesting = 16;

// The whole file as JSON; std::runtime_error naming the file when it cannot be read or parsed.
// Only a regular file of at most kMaxFileBytes nested at most kMaxNesting deep is read, without blocking.
nlohmann::json ReadFile(const std::filesystem::path& file);
// The text of a file the asset names (a shader source), read as boundedly; std::runtime_error naming it.
std::string ReadText(const std::filesystem::path& file);
// A value as an error quotes it: numbers as written, anything longer by its kind ("an array of 3").
std::string Shown(const nlohmann::json& v);
// A number as a float; AssetFieldError "1e+39 is out of range" when it does not fit one.
float FloatOf(const nlohmann::json& v, const std::string& field);
// Throws unless the document is an object whose "type" is `type`.
void ExpectType(const nlohmann::json& doc, const char* type);
const std::string& String(const nlohmann::json& doc, const char* field);
float Number(const nlohmann::json& doc, const char* field, float fallback);
bool Boolean(const nlohmann::json& doc, const char* field, bool fallback);
// Exactly N numbers; `required` false gives zeros when the field is absent.
template <std::size_t N>
std::array<float, N> Floats(const nlohmann::json& doc, const char* field, bool required);

}  // namespace engine::asset_json
