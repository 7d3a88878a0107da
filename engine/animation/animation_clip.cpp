/*
 * Checks a clip's data and describes its fields to the content system. Validate walks the tracks
 * and throws at the first bad key list, building a location string on the way so that the message
 * points into the asset.
 */
#include "engine/animation/animation_clip.h"

#include <stdexcept>

#include "engine/content/type_registry.h"

namespace engine {

namespace {

void CheckKeys(const std::vector<Vector3Key>& keys, const std::string& where) {
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].time > keys[i - 1].time))
      throw std::invalid_argument(where + "[" + std::to_string(i) + "]: time " + std::to_string(keys[i].time) +
                                  " does not come after the key before it (" + std::to_string(keys[i - 1].time) + ")");
}

}  // namespace

void AnimationClip::Validate() const {
  std::string clip = Path().empty() ? "animation clip" : Path();
  // Zero is refused too, since a looping clip is wrapped with fmod by this length. The negated
  // test also catches NaN.
  if (!(Length > 0)) throw std::invalid_argument(clip + ": length: must be positive, got " + std::to_string(Length));
  for (std::size_t t = 0; t < Tracks.size(); ++t) {
    std::string track = clip + ": tracks[" + std::to_string(t) + "]";
    CheckKeys(Tracks[t].position, track + ".position");
    CheckKeys(Tracks[t].rotation, track + ".rotation");
  }
}

void AnimationClip::Register(TypeRegistry& types) {
  if (!types.FirstRegistration(&AnimationClip::Register)) return;
  types.Struct<Vector3Key>("Vector3Key").Field("time", &Vector3Key::time).Field("value", &Vector3Key::value);
  types.Struct<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("position", &AnimationTrack::position)
      .Field("rotation", &AnimationTrack::rotation);
  types.Asset<AnimationClip>("AnimationClip")
      .Field("length", &AnimationClip::Length)
      .Field("loop", &AnimationClip::Loop)
      .Field("tracks", &AnimationClip::Tracks);
}

}  // namespace engine
