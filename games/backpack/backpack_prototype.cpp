/*
 * Describes the backpack prototype by value, passing its type registration as a function to call
 * later.
 */
#include "games/backpack/backpack_prototype.h"

#include "games/backpack/backpack_types.h"

namespace backpack {

engine::PrototypeDeclaration Declaration() {
  return {"backpack", {{"Backpack", "hub.Backpack"}}, &RegisterBackpackTypes};
}

}  // namespace backpack
