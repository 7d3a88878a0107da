#pragma once
// What the backpack game's tests share: shapes built in code from a picture
// of their map, and an app with every type the game's scenes name whose
// fixture scenes are scene text, read through the same registration as the
// shipped scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/ui/ui_types.h"
#include "games/backpack/backpack_object.h"
#include "games/backpack/backpack_types.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace backpack_test {

// A shape from rows of its map, top row first: '#' Body, '.' Empty, 's' Synergy.
template <class T>
T Shape(std::vector<std::string> rows) {
  T shape;
  shape.Height = static_cast<int>(rows.size());
  shape.Width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  shape.SizeMap.clear();
  for (const std::string& row : rows)
    for (char c : row) shape.SizeMap.push_back(c == '#' ? 1 : c == 's' ? 2 : 0);
  return shape;
}

inline void RegisterTypes(engine::App& app) {
  engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  test_support::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  RegisterBackpackTypes(types);
}

class BackpackApp : public test_support::TestApp {
 public:
  explicit BackpackApp(engine::AppOptions options = test_support::QuietOptions()) : TestApp(std::move(options)) {
    RegisterTypes(App());
  }

  engine::Scene& LoadText(std::string text, std::string name = "Fixture") {
    return Load(
        [text = std::move(text)](engine::Scene& scene) { engine::LoadSceneText(scene, "fixture.scene.json", text); },
        std::move(name));
  }
};

}  // namespace backpack_test
