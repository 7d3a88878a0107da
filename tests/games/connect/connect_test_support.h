#pragma once
// What the connect game's tests share: an app with every type the game's
// scenes name, and fixture scenes written as scene text, so the fixtures go
// through the same field registration as the shipped scene.
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/ui/ui_types.h"
#include "games/connect/connect_types.h"
#include "sdk/privacy/localized_text.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"
#include "widgets/widget_types.h"

namespace connect_test {

// What the app registers before it loads the game's scene.
inline void RegisterTypes(engine::App& app) {
  engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  test_support::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  RegisterConnectTypes(types);
  widgets::RegisterWidgetTypes(types);                             // the scene's buttons
  Tavrin::SDKManagement::Runtime::LocalizedText::Register(types);  // the scene's keyed texts
}

class ConnectApp : public test_support::TestApp {
 public:
  explicit ConnectApp(engine::AppOptions options = test_support::QuietOptions()) : TestApp(std::move(options)) {
    RegisterTypes(App());
  }

  // Loads `text` (a scene file's contents) as the only scene.
  engine::Scene& LoadText(std::string text, std::string name = "Fixture") {
    return Load(
        [text = std::move(text)](engine::Scene& scene) { engine::LoadSceneText(scene, "fixture.scene.json", text); },
        std::move(name));
  }
};

}  // namespace connect_test
