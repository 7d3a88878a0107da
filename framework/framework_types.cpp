/*
 * Registers the two framework components under the names scene files use, with a guard keyed by
 * the function's own address that makes repeated calls harmless.
 */
#include "framework/framework_types.h"

#include "engine/content/type_registry.h"
#include "framework/application_handler.h"
#include "framework/load_screen.h"

namespace GameSystem {

void RegisterFrameworkTypes(engine::TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterFrameworkTypes)) return;
  types.Component<ApplicationHandler>("ApplicationHandler");
  types.Component<LoadScreen>("LoadScreen").Field("dotIncrementTime", &LoadScreen::dotIncrementTime);
}

}  // namespace GameSystem
