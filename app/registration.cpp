/*
 * Fills the app's type registry and passes the command line's device settings to the platform
 * services. RegisterAllTypes works on the registry owned by the app's Content, going from the
 * engine's modules through the framework and SDK to the prototypes and the hub.
 */
#include "app/registration.h"

#include "app/hub.h"
#include "app/prototype_list.h"
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/camera_rig/camera_rig_types.h"
#include "engine/content/content.h"
#include "engine/content/content_types.h"
#include "engine/particles/particles_types.h"
#include "engine/physics2d/physics_2d_types.h"
#include "engine/physics3d/physics_3d_types.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_types.h"
#include "engine/rope/rope_types.h"
#include "engine/ui/ui_types.h"
#include "framework/framework_types.h"
#include "sdk/register_sdk_types.h"

namespace app {

void RegisterAllTypes(engine::App& app) {
  // A reference, so the registrations below land in the registry the app itself uses.
  engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  // Each engine module registers its own types; the plain node first, as every other node kind derives from it.
  engine::RegisterContentTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterAudioTypes(types);
  engine::RegisterPhysics2DTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterPhysics3DTypes(types);
  engine::RegisterAnimationTypes(types);
  engine::RegisterCameraRigTypes(types);
  engine::RegisterParticlesTypes(types);
  engine::RegisterRopeTypes(types);
  GameSystem::RegisterFrameworkTypes(types);
  Tavrin::SDKManagement::Runtime::RegisterSdkTypes(types);
  // Each declaration brings its own registration function, so a new prototype needs no line here.
  for (const engine::PrototypeDeclaration& declared : DeclaredPrototypes()) declared.registerTypes(types);
  RegisterHubTypes(types);
}

void ApplyDeviceOptions(engine::App& app, const RunOptions& options) {
  // Without --offline-for the duration is 0 seconds; a locale or time zone that was not given goes
  // on as an empty string.
  engine::UsePlatform(app, {options.locale, options.timezone, options.offlineFor.value_or(0.0f)});
}

}  // namespace app
