#pragma once
// Registers the types of every engine module, in the order the app does, for
// tests that load scene files naming nodes, components or assets of several modules.
#include "engine/audio/audio_types.h"
#include "engine/content/content_types.h"
#include "engine/physics2d/physics_2d_types.h"
#include "engine/render/render_types.h"

namespace test_support {

inline void RegisterEngineTypes(engine::TypeRegistry& types) {
  engine::RegisterContentTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterAudioTypes(types);
  engine::RegisterPhysics2DTypes(types);
}

}  // namespace test_support
