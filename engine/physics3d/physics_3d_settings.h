#pragma once
// The project's 3D physics settings: gravity and the layer collision matrix,
// read from assets/settings/physics3d.json when 3D physics first starts:
//
//   {"gravity": [0, -9.81, 0], "ignoredLayerPairs": [[8, 9], [10, 10]]}
//
// Each pair names two layers (0 to 31) that never collide; a layer paired
// with itself never collides with its own kind. Both keys may be left out.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/math/vector3.h"
#include "engine/physics3d/layer_collision_matrix.h"

namespace engine {

struct Physics3DSettings {
  static constexpr const char* kFile = "settings/physics3d.json";
  // A few lines of settings; a larger or deeper file is a mistake, refused before it is parsed.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  static constexpr std::size_t kMaxNesting = 8;

  Vector3 gravity{0, -9.81f, 0};
  LayerCollisionMatrix layers;

  // Settings from JSON text; `file` names it in errors. Throws
  // std::runtime_error reading "file: (file): field: what is wrong".
  static Physics3DSettings Parse(const std::string& text, const std::string& file);
  // The file below `assetsDir`, or the defaults when there is none. A file
  // that is no regular file, is over kMaxFileBytes or nests deeper than
  // kMaxNesting is an error naming it, read without blocking.
  static Physics3DSettings Read(const std::filesystem::path& assetsDir);
};

}  // namespace engine
