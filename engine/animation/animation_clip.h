#pragma once
// A keyframed clip, a data asset ("type": "AnimationClip"): per named child
// node, keys of local position and local rotation (Euler degrees), each in
// time order. Between keys positions are interpolated linearly and rotations
// spherically; before the first key a track holds its first value, after the
// last its last value.
//
//   {"type": "AnimationClip", "length": 1.0, "loop": true, "tracks": [
//     {"path": "Body/LeftLeg", "rotation": [{"time": 0, "value": [30, 0, 0]}, {"time": 0.5, "value": [-30, 0, 0]}]},
//     {"path": "", "position": [{"time": 0, "value": [0, 1, 0]}]}]}
//
// A path names children from the animator's object down, by name, joined
// with "/"; the empty path is the object itself.
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/math/vector3.h"

namespace engine {

class TypeRegistry;

struct Vector3Key {
  float time = 0;
  Vector3 value;
};

struct AnimationTrack {
  std::string path;
  std::vector<Vector3Key> position;  // local positions
  std::vector<Vector3Key> rotation;  // local rotations as Euler angles in degrees
};

class AnimationClip : public Asset {
 public:
  float Length = 1;  // seconds; a looping clip starts again after this
  bool Loop = true;
  std::vector<AnimationTrack> Tracks;

  // Throws std::invalid_argument, naming the clip, the track and the key,
  // for a length that is not positive or keys out of time order.
  void Validate() const;

  static void Register(TypeRegistry& types);
};

}  // namespace engine
