#pragma once
// Tweens: where game code makes tweens and sequences, and kills every tween
// of a target. A tween starts in the frame it is made (it plays in that
// frame's tween phase, after the Updates), reads its start value then (after
// its delay), and eases with Ease::OutQuad unless told otherwise.
//
//   Tweens::Scale(node, 1.05f, 0.5f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Scale(node, Vector3::Zero(), 0.2f).OnComplete([this] { Recycle(); });
//   Tweens::KillTweensOf(node);
//
// Any float, Vector2, Vector3 or Color property of an engine object tweens
// through a getter and a setter, so a shortcut for one is a single line:
//
//   inline Tween FadeAlpha(CanvasGroup& g, float alpha, float seconds) {
//     return Tweens::To(g, [](CanvasGroup& c) { return c.Alpha(); }, [](CanvasGroup& c, float a) { c.SetAlpha(a); }, alpha, seconds);
//   }
//
// A tween whose target is destroyed ends quietly: no value written, no callback.
#include <stdexcept>
#include <type_traits>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace engine {

class Transform;

class Tweens {
 public:
  // The node's local scale.
  static Tween Scale(Transform& node, Vector3 to, float duration);
  static Tween Scale(Transform& node, float to, float duration) { return Scale(node, Vector3{to, to, to}, duration); }

  // The node's local position, or one axis of it.
  static Tween MoveLocal(Transform& node, Vector3 to, float duration);
  static Tween MoveLocalX(Transform& node, float to, float duration);
  static Tween MoveLocalY(Transform& node, float to, float duration);

  // The node's local rotation to the given Euler angles (degrees). Shortest
  // takes the short way; FullTurn interpolates the angles themselves, so a
  // target 360 degrees away is one whole turn, not a standstill.
  static Tween RotateLocal(Transform& node, Vector3 eulerAngles, float duration,
                           RotateMode mode = RotateMode::Shortest);

  // Swings the local scale out by `punch` and rings back to exactly where it
  // started: `vibrato` full swings (1 or more), fading out over the
  // duration. `elasticity` (0 to 1) scales the part of each swing that comes
  // back past the start: 0 never goes past it; 1 swings back under the same
  // fade as the swings out, so less far than the swing before it went out.
  static Tween PunchScale(Transform& node, Vector3 punch, float duration, int vibrato, float elasticity);

  // Any property of `target` through captureless getter and setter lambdas.
  template <class TargetT, class ValueT>
  static Tween To(TargetT& target, std::type_identity_t<ValueT (*)(TargetT&)> get,
                  std::type_identity_t<void (*)(TargetT&, ValueT)> set, ValueT to, float duration) {
    static_assert(std::is_base_of_v<Object, TargetT>, "Tweens::To animates a property of an engine object");
    static_assert(!std::is_same_v<ValueT, Quaternion>, "rotations tween with Tweens::RotateLocal");
    if (!get || !set) throw std::invalid_argument("Tweens::To: needs both a getter and a setter");
    const Property property{&target,
                            static_cast<const Object*>(&target),
                            target.Life(),
                            &ReadThrough<TargetT, ValueT>,
                            &WriteThrough<TargetT, ValueT>,
                            reinterpret_cast<TweenRawFn>(get),
                            reinterpret_cast<TweenRawFn>(set)};
    return Make(property, TweenValueTraits<ValueT>::Pack(to), duration, TweenBlend::Lerp);
  }

  // An empty sequence, playing from this frame's tween phase on.
  static Sequence NewSequence();

  // Kills every tween made on this node (or object), as Tween::Kill does;
  // tweens inside sequences are left to their sequences. Returns how many.
  static int KillTweensOf(const Transform& node, bool complete = false);
  static int KillTweensOf(const Object& target, bool complete = false);

 private:
  struct Property {
    void* target;
    const void* identity;
    LifeToken* life;
    TweenReadFn read;
    TweenWriteFn write;
    TweenRawFn userGet;
    TweenRawFn userSet;
  };

  static Property NodeProperty(Transform& node, TweenReadFn read, TweenWriteFn write);
  static Tween Make(const Property& property, TweenValue to, float duration, TweenBlend blend);

  template <class TargetT, class ValueT>
  static TweenValue ReadThrough(void* target, TweenRawFn get) {
    return TweenValueTraits<ValueT>::Pack(reinterpret_cast<ValueT (*)(TargetT&)>(get)(*static_cast<TargetT*>(target)));
  }
  template <class TargetT, class ValueT>
  static void WriteThrough(void* target, TweenRawFn set, TweenValue value) {
    reinterpret_cast<void (*)(TargetT&, ValueT)>(set)(*static_cast<TargetT*>(target),
                                                      TweenValueTraits<ValueT>::Unpack(value));
  }
};

}  // namespace engine
