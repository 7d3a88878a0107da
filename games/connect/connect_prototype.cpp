/*
 * Pairs the scene list with the registration function, passed as a pointer, not called.
 */
#include "games/connect/connect_prototype.h"

#include "games/connect/connect_types.h"

namespace connect {

engine::PrototypeDeclaration Declaration() {
  return {"connect", {{"ConnectBattle", "hub.ConnectBattle"}}, &RegisterConnectTypes};
}

}  // namespace connect
