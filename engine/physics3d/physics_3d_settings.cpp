/*
 * Turns the settings JSON into a Physics3DSettings, starting from the defaults and overriding only
 * the keys present. Read loads the text and hands it to Parse, which stops at the first bad value
 * by throwing, so a caller never receives half-applied settings.
 */
#include "engine/physics3d/physics_3d_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& problem) {
  throw std::runtime_error(file + ": (file): " + field + ": " + problem);
}

std::string Shown(const nlohmann::json& v) { return v.dump(); }

int ReadLayer(const nlohmann::json& v, const std::string& file, const std::string& field) {
  // The type test comes first because get throws its own error on a non-number. 8.0 is refused
  // too, as JSON stores it as a float. The range is tested as long long so a huge value cannot
  // wrap into a valid int.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= LayerCollisionMatrix::kLayerCount)
    Fail(file, field, "expected a layer from 0 to 31, got " + Shown(v));
  return v.get<int>();
}

}  // namespace

Physics3DSettings Physics3DSettings::Parse(const std::string& text, const std::string& file) {
  // The false turns off the parser's exceptions; bad text comes back as a discarded value, so the
  // error can name the file.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) Fail(file, "(json)", "not valid JSON");
  if (!root.is_object()) Fail(file, "(json)", "expected an object, got " + Shown(root));
  Physics3DSettings settings;
  for (auto& [key, value] : root.items()) {
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
          !value[2].is_number())
        Fail(file, key, "expected an array of 3 numbers, got " + Shown(value));
      settings.gravity = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    } else if (key == "ignoredLayerPairs") {
      if (!value.is_array()) Fail(file, key, "expected an array of layer pairs, got " + Shown(value));
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Builds a path for errors: a bad second layer in the first pair reads
        // ignoredLayerPairs[0][1].
        std::string field = key + "[" + std::to_string(i) + "]";
        const nlohmann::json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) Fail(file, field, "expected a pair of layers, got " + Shown(pair));
        settings.layers.SetCollides(ReadLayer(pair[0], file, field + "[0]"), ReadLayer(pair[1], file, field + "[1]"),
                                    false);
      }
    } else {
      Fail(file, key, "unknown setting; known are gravity, ignoredLayerPairs");
    }
  }
  return settings;
}

Physics3DSettings Physics3DSettings::Read(const std::filesystem::path& assetsDir) {
  std::filesystem::path path = assetsDir / kFile;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the defaults, but an empty one reaches Parse and throws as
  // invalid JSON.
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), kFile);
}

}  // namespace engine
