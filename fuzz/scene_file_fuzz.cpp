// libFuzzer target for the scene-file loader. Whatever the bytes, loading them
// as a scene file either builds a scene (which must then wake and go away
// cleanly) or stops with a ContentError; any other exception, a crash, a leak
// or a sanitizer report is a finding. Assets the input names come from the
// content test fixtures, with the fixture types registered.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_file.h"
#include "engine/runtime/app.h"
#include "tests/engine/content/fixture_types.h"

namespace {

// One app for the whole run: the asset cache then also sees inputs that load
// the same prefab many times. It is never torn down (libFuzzer ends the
// process), and stays reachable, so it is no leak.
engine::App& FuzzApp() {
  static engine::App* app = [] {
    engine::AppOptions options;
    options.consoleLog = false;
    options.assetsDir = PROTOTYPES_FUZZ_ASSETS_DIR;
    options.dataDir = PROTOTYPES_FUZZ_DATA_DIR;
    auto* created = new engine::App(options);
    fixtures::RegisterFixtureTypes(created->Get<engine::Content>().Types());
    return created;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzApp();
  engine::Scene scene("Fuzz", 0);
  try {
    engine::LoadSceneText(scene, "fuzz.scene.json", std::string_view(reinterpret_cast<const char*>(data), size));
    scene.FinishLoading();
  } catch (const engine::ContentError&) {
    // The one way bad input may end.
  }
  return 0;
}
