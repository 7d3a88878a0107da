#include "games/connect/connect_types.h"

#include "engine/content/type_registry.h"
#include "games/connect/connect_object.h"

void RegisterConnectTypes(engine::TypeRegistry& types) { ConnectObject::Register(types); }
