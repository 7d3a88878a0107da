#pragma once
// A prototype that only the declared-game test holds: one scene built in
// code with one component of its own, declared as every shipped prototype is.
#include "engine/content/prototype_declaration.h"
#include "engine/core/component.h"

namespace sample {

class SampleMarker : public engine::Component {};

engine::PrototypeDeclaration Declaration();

}  // namespace sample
