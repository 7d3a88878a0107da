#pragma once
// A test app whose assets root is the fixtures folder (or another folder a
// test makes), with the fixture types registered.
#include <filesystem>

#include "engine/content/content.h"
#include "tests/engine/content/fixture_types.h"
#include "tests/support/test_app.h"

namespace content_test {

inline std::filesystem::path FixturesDir() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

inline engine::AppOptions OptionsWithAssets(const std::filesystem::path& root) {
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = root;
  return options;
}

class ContentApp : public test_support::TestApp {
 public:
  explicit ContentApp(const std::filesystem::path& root = FixturesDir()) : TestApp(OptionsWithAssets(root)) {
    fixtures::RegisterFixtureTypes(Content().Types());
  }
  engine::Content& Content() { return App().Get<engine::Content>(); }
};

}  // namespace content_test
