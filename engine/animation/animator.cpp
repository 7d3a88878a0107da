/*
 * Poses a tree of objects from a clip's keys. Bind turns track paths into target objects and
 * rotation keys into quaternions once, and Sample reads those bindings for the current time, so
 * Bind has to succeed before Sample runs. Update advances the time, or starts over when a
 * different clip has been put in the field.
 */
#include "engine/animation/animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/frame_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// The segment of `keys` around `t`: the index of the key at or before it
// (clamped to the ends) and how far towards the next key it lies.
std::pair<std::size_t, float> Segment(const std::vector<Vector3Key>& keys, float t) {
  // Needs at least one key. Both clamped ends give fraction 0, which tells the caller not to read
  // a next key.
  if (t <= keys.front().time) return {0, 0.0f};
  if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
  // With times 0, 0.5, 1, 2 and t = 0.6, lo and hi go from 0 and 3 to 1 and 3 to 1 and 2, giving
  // index 1 and (0.6 - 0.5) / (1 - 0.5) = 0.2.
  std::size_t lo = 0, hi = keys.size() - 1;  // keys[lo].time <= t < keys[hi].time
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    (keys[mid].time <= t ? lo : hi) = mid;
  }
  return {lo, (t - keys[lo].time) / (keys[hi].time - keys[lo].time)};
}

Transform& Resolve(GameObject& root, const std::string& path, const std::string& clip, std::size_t track) {
  Transform* node = &root.GetTransform();
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    // An empty name, as from a doubled or leading slash, stays on the same node.
    Transform* child = name.empty() ? node : node->Find(name);
    if (!child)
      throw std::out_of_range(clip + ": tracks[" + std::to_string(track) + "].path: no child named \"" + name +
                              "\" under " + node->GetGameObject().Name());
    node = child;
    start = end + 1;
  }
  return *node;
}

}  // namespace

void Animator::Play(std::shared_ptr<AnimationClip> clip) {
  Clip = std::move(clip);
  _time = 0;
  Bind();
  Sample();
}

void Animator::SetTime(float seconds) {
  _time = seconds;
  if (_bound) Sample();
}

void Animator::Start() {
  if (!Clip) return;
  // Set before Play and cleared after it, so if Play throws the mark remains and Update does not
  // try the same clip every frame.
  _refused = Clip.get();
  Play(Clip);
  _refused = nullptr;
}

void Animator::Bind() {
  _bindings.clear();
  _bound = nullptr;
  if (!Clip) return;
  Clip->Validate();
  std::string name = Clip->Path().empty() ? "animation clip" : Clip->Path();
  // Filled locally and moved in at the end: if a path fails to resolve, the throw leaves no
  // bindings and _bound null.
  std::vector<Binding> bindings;
  for (std::size_t i = 0; i < Clip->Tracks.size(); ++i) {
    const AnimationTrack& track = Clip->Tracks[i];
    Binding b;
    b.target = &Resolve(GetGameObject(), track.path, name, i).GetGameObject();
    // Points into the clip's own Tracks, so that vector must not be resized while the clip is
    // bound.
    b.track = &track;
    for (const Vector3Key& k : track.rotation) b.rotations.push_back(Quaternion::Euler(k.value));
    bindings.push_back(std::move(b));
  }
  _bindings = std::move(bindings);
  _bound = Clip.get();
}

void Animator::Update() {
  if (Clip.get() != _bound) {
    // A clip assigned to the field starts from its beginning; a broken one is reported once.
    if (Clip.get() == _refused) return;
    _refused = Clip.get();
    Play(Clip);
    _refused = nullptr;
    return;
  }
  if (!_bound) return;
  _time += engine::Time::DeltaTime() * Speed;
  Sample();
}

void Animator::Sample() {
  const AnimationClip& clip = *_bound;
  float t = _time;
  if (clip.Loop) {
    // The result of fmod keeps the sign of t, so backward play needs the shift: with length 1,
    // -0.25 becomes 0.75. A time equal to the length wraps to 0.
    t = std::fmod(t, clip.Length);
    if (t < 0) t += clip.Length;
  } else {
    t = std::fmin(std::fmax(t, 0.0f), clip.Length);
  }
  for (Binding& b : _bindings) {
    GameObject* target = b.target.Get();
    if (!target) continue;
    Transform& node = target->GetTransform();
    const AnimationTrack& track = *b.track;
    if (!track.position.empty()) {
      auto [i, f] = Segment(track.position, t);
      Vector3 p = track.position[i].value;
      if (f > 0) p = Vector3::LerpUnclamped(p, track.position[i + 1].value, f);
      node.SetLocalPosition(p);
    }
    if (!track.rotation.empty()) {
      auto [i, f] = Segment(track.rotation, t);
      Quaternion q = b.rotations[i];
      if (f > 0) q = Quaternion::Slerp(q, b.rotations[i + 1], f);
      node.SetLocalRotation(q);
    }
  }
}

void Animator::Register(TypeRegistry& types) {
  if (!types.FirstRegistration(&Animator::Register)) return;
  AnimationClip::Register(types);
  types.Component<Animator>("Animator").Field("clip", &Animator::Clip).Field("speed", &Animator::Speed);
}

}  // namespace engine
