#pragma once
// Reading the small JSON files of render assets: the checks every field
// shares, each throwing AssetFieldError naming the field.
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/asset_field_error.h"

namespace engine::asset_json {

// The whole file as JSON; std::runtime_error naming the file when it cannot be read or parsed.
nlohmann::json ReadFile(const std::filesystem::path& file);
// Throws unless the document is an object whose "type" is `type`.
void ExpectType(const nlohmann::json& doc, const char* type);
const std::string& String(const nlohmann::json& doc, const char* field);
float Number(const nlohmann::json& doc, const char* field, float fallback);
bool Boolean(const nlohmann::json& doc, const char* field, bool fallback);
// Exactly N numbers; `required` false gives zeros when the field is absent.
template <std::size_t N>
std::array<float, N> Floats(const nlohmann::json& doc, const char* field, bool required);

}  // namespace engine::asset_json
