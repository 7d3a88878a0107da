#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& types) { Animator::Register(types); }

}  // namespace engine
