// Registering the app's types is idempotent: the app, a test fixture and one
// module's register function that needs another's types may all call a
// register function, and only the first call registers.
#include <gtest/gtest.h>

#include "app/registration.h"
#include "engine/content/content.h"
#include "engine/content/type_registry.h"
#include "tests/support/test_app.h"

namespace {

struct RegistryCounts {
  std::size_t types, enums, assetKinds;
  bool operator==(const RegistryCounts&) const = default;
};

RegistryCounts CountsOf(const engine::TypeRegistry& types) {
  return {types.Types().size(), types.Enums().size(), types.AssetKinds().size()};
}

TEST(Registration, RegisteringEveryTypeTwiceChangesNothing) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  const RegistryCounts once = CountsOf(types);
  ASSERT_GT(once.types, 0u);
  EXPECT_NO_THROW(app::RegisterAllTypes(app.App()));
  EXPECT_EQ(CountsOf(types), once);
}

}  // namespace
