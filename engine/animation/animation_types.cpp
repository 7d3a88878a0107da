/*
 * Passes registration on to the animator, whose own Register brings in the clip asset.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/content/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterAnimationTypes)) return;
  Animator::Register(types);
}

}  // namespace engine
