// The context below the app: the services the app provides reach the modules
// that only know the context, a service nobody provided is a clear wiring
// error, and subsystems are found by an interface they implement.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/input/fingers.h"
#include "engine/input/keyboard.h"
#include "engine/storage/preferences.h"
#include "engine/storage/stores.h"
#include "engine/task/scheduler.h"
#include "tests/support/test_app.h"

namespace {

using engine::Context;

TEST(Context, TheModulesBelowTheAppReachTheAppsOwnServices) {
  test_support::TestApp app;
  EXPECT_EQ(&Context::Current(), &app.App());
  EXPECT_EQ(&engine::Scheduler::Current(), &app.App().GetScheduler());
  EXPECT_EQ(&engine::Fingers::Current(), &app.App().GetFingers());
  EXPECT_EQ(&engine::Keyboard::Current(), &app.App().GetKeyboard());
  engine::Preferences::SetInt("volume", 7);
  EXPECT_EQ(app.App().GetPreferences().Get("volume"), 7);
  EXPECT_FALSE(app.App().GetSaveFile().Has("volume")) << "preferences and saves are two stores";
}

TEST(Context, AServiceNobodyProvidedIsAWiringErrorNamingIt) {
  struct Unprovided {};
  test_support::TestApp app;
  try {
    Context::Current().Get<Unprovided>();
    ADD_FAILURE() << "an unprovided service was found";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("no service"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Unprovided"), std::string::npos) << e.what();
  }
}

TEST(Context, InnerAppsRestoreTheOuterOneWhenTheyEnd) {
  test_support::TestApp outer;
  {
    test_support::TestApp inner;
    EXPECT_EQ(&engine::Scheduler::Current(), &inner.App().GetScheduler());
  }
  EXPECT_EQ(&Context::Current(), &outer.App());
  EXPECT_EQ(&engine::Scheduler::Current(), &outer.App().GetScheduler());
}

class Named {
 public:
  virtual ~Named() = default;
  virtual std::string Name() const = 0;
};
class Plain : public engine::Subsystem {};
class NamedSystem : public engine::Subsystem, public Named {
 public:
  explicit NamedSystem(std::string name) : _name(std::move(name)) {}
  std::string Name() const override { return _name; }

 private:
  std::string _name;
};
class OtherNamedSystem : public NamedSystem {
 public:
  OtherNamedSystem() : NamedSystem("second") {}
};

TEST(Context, SubsystemsAreFoundByAnInterfaceInTheOrderTheyWereAdded) {
  test_support::TestApp app;
  app.App().Add(std::make_unique<NamedSystem>("first"));
  app.App().Add(std::make_unique<Plain>());
  app.App().Add(std::make_unique<OtherNamedSystem>());
  std::vector<std::string> seen;
  Context::Current().ForEachSubsystemOf<Named>([&](Named& n) { seen.push_back(n.Name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
