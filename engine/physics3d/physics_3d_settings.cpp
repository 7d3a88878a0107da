/*
 * Turns JSON text into a Physics3DSettings, or throws at the first fault found. Read fetches the
 * text under size and nesting limits and hands it to Parse, which starts from the defaults and
 * overwrites only what the root object's keys name. Values are checked before they are stored, and
 * a fault leaves through Fail, so no half-filled settings are returned; Physics3DSystem::Create
 * catches the error, logs it and runs on the defaults.
 */
#include "engine/physics3d/physics_3d_settings.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/bounded_file.h"
#include "engine/core/cut_text.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& problem) {
  throw std::runtime_error(file + ": (file): " + field + ": " + problem);
}

// A setting's value in an error, cut where it is long: an array of a million
// pairs is quoted by its start, not printed whole. (Parse refuses deep
// nesting first, so the serialiser's recursion stays shallow.)
std::string Shown(const nlohmann::json& v) { return CutText(v.dump()); }

float ReadFloat(const nlohmann::json& v, const std::string& file, const std::string& field) {
  // Finite after the cast to float: 1e39 is a double, but infinity as a float.
  const double d = v.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(d) <= FLT_MAX)) Fail(file, field, v.dump() + " is out of range");
  return static_cast<float>(d);
}

int ReadLayer(const nlohmann::json& v, const std::string& file, const std::string& field) {
  // The type test comes first, so get never meets a string, and 3.0 is refused as a float. An
  // unsigned 18446744073709551615 becomes -1 as a long long and fails the lower bound.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= LayerCollisionMatrix::kLayerCount)
    Fail(file, field, "expected a layer from 0 to 31, got " + Shown(v));
  return v.get<int>();
}

}  // namespace

Physics3DSettings Physics3DSettings::Parse(const std::string& text, const std::string& file) {
  if (DeepestJsonNesting(text) > kMaxNesting)
    Fail(file, "(json)", "nests deeper than " + std::to_string(kMaxNesting) + " levels");
  // With exceptions off, bad syntax comes back as a discarded value, which the next check reports
  // under the file's name.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) Fail(file, "(json)", "not valid JSON");
  if (!root.is_object()) Fail(file, "(json)", "expected an object, got " + Shown(root));
  Physics3DSettings settings;
  for (auto& [key, value] : root.items()) {
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
          !value[2].is_number())
        Fail(file, key, "expected an array of 3 numbers, got " + Shown(value));
      settings.gravity = {ReadFloat(value[0], file, key + "[0]"), ReadFloat(value[1], file, key + "[1]"),
                          ReadFloat(value[2], file, key + "[2]")};
    } else if (key == "ignoredLayerPairs") {
      if (!value.is_array()) Fail(file, key, "expected an array of layer pairs, got " + Shown(value));
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The second layer of the third pair is reported as ignoredLayerPairs[2][1].
        std::string field = key + "[" + std::to_string(i) + "]";
        const nlohmann::json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) Fail(file, field, "expected a pair of layers, got " + Shown(pair));
        // Pairs only switch collisions off, so no later pair can undo an earlier one.
        settings.layers.SetCollides(ReadLayer(pair[0], file, field + "[0]"), ReadLayer(pair[1], file, field + "[1]"),
                                    false);
      }
    } else {
      // A misspelt key stops the load instead of silently leaving its default in place.
      Fail(file, key, "unknown setting; known are gravity, ignoredLayerPairs");
    }
  }
  return settings;
}

Physics3DSettings Physics3DSettings::Read(const std::filesystem::path& assetsDir) {
  BoundedFileRead read = ReadBoundedJsonFile(assetsDir / kFile, kMaxFileBytes, kMaxNesting);
  // Only a missing file means defaults; a refused one throws.
  if (read.result == BoundedFileRead::Result::Missing) return {};
  if (read.result == BoundedFileRead::Result::Refused) Fail(kFile, "(file)", read.problem);
  return Parse(read.text, kFile);
}

}  // namespace engine
