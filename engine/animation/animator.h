#pragma once
// Plays a keyframed clip on the object's child nodes, once per frame in
// Update: it advances its time by the frame time times Speed and writes
// every track's local position and rotation. Disabled, it writes nothing
// and its time stands still; enabled again, it goes on from there.
//
// Tracks are bound to their nodes when the clip starts playing (at Start,
// Play, or the first Update after Clip is assigned); a path that names no
// child is an error (logged once) and the clip does not play.
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/quaternion.h"

namespace engine {

class GameObject;
class TypeRegistry;

class Animator : public Component {
 public:
  std::shared_ptr<AnimationClip> Clip;
  float Speed = 1;

  // Starts `clip` from its beginning (throws as Bind does).
  void Play(std::shared_ptr<AnimationClip> clip);
  bool IsPlaying() const { return _bound != nullptr; }
  float Time() const { return _time; }
  // Jumps to `seconds` into the clip and writes that pose at once.
  void SetTime(float seconds);

  static void Register(TypeRegistry& types);

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Binding {
    Handle<GameObject> target;
    const AnimationTrack* track = nullptr;
    std::vector<Quaternion> rotations;  // the rotation keys, converted once
  };
  // Throws std::invalid_argument for a broken clip, std::out_of_range for a path that names no child.
  void Bind();
  void Sample();

  std::vector<Binding> _bindings;
  const AnimationClip* _bound = nullptr;
  const AnimationClip* _refused = nullptr;  // a clip whose binding failed, not tried again
  float _time = 0;
};

}  // namespace engine
