#include "app/registration.h"

#include "app/hub.h"
#include "engine/content/content.h"
#include "engine/content/register_engine_types.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/ui_types.h"
#include "framework/framework_types.h"
#include "games/backpack/backpack_types.h"
#include "games/connect/connect_types.h"
#include "sdk/register_sdk_types.h"

namespace app {

void RegisterAllTypes(engine::App& app) {
  engine::TypeRegistry& types = engine::Content::Of(app).Types();
  engine::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  GameSystem::RegisterFrameworkTypes(types);
  RegisterConnectTypes(types);
  RegisterBackpackTypes(types);
  Tavrin::SDKManagement::Runtime::RegisterSdkTypes(types);
  RegisterHubTypes(types);
}

void ApplyDeviceOptions(engine::App& app, const RunOptions& options) {
  engine::UseDesktopPlatform(app, {options.locale, options.timezone, options.offlineFor.value_or(0.0f)});
}

}  // namespace app
