#pragma once
// Everything the app registers before its first scene: every component and
// asset type that scene and asset files may name, and the device settings of
// the command line.
#include "app/run_options.h"
#include "engine/runtime/app.h"

namespace app {

void RegisterAllTypes(engine::App& app);
// --locale, --timezone and --offline-for reach the device services.
void ApplyDeviceOptions(engine::App& app, const RunOptions& options);

}  // namespace app
