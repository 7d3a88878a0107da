// The context below the app: the services the app provides reach the modules
// that only know the context, a service nobody provided is a clear wiring
// error, subsystems are found by an interface they implement and run in the
// frame in the order their types declare.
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

// Addresses are compared, not values, so a second instance of a service would fail even if it
// behaved the same. The preference is written through the static call and read back from the app's
// own store, which ties the two together.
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
  // The type is local to this test, so nothing else can have provided it. It is no Subsystem
  // either: Get adds one of those on first use, as the frame order tests below rely on.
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
    // Constructing an app makes it the current context while the outer one is still alive. The
    // block ends its life before the outer app is checked again.
    test_support::TestApp inner;
    EXPECT_EQ(&engine::Scheduler::Current(), &inner.App().GetScheduler());
  }
  EXPECT_EQ(&Context::Current(), &outer.App());
  EXPECT_EQ(&engine::Scheduler::Current(), &outer.App().GetScheduler());
}

// The interface knows nothing of Subsystem, so a lookup by it has to go by what each subsystem
// object also implements, not by the type it was added as.
class Named {
 public:
  virtual ~Named() = default;
  virtual std::string Name() const = 0;
};
// Without the Named interface this one must be passed over, though it is added between two that
// have it.
class Plain : public engine::Subsystem {};
class NamedSystem : public engine::Subsystem, public Named {
 public:
  explicit NamedSystem(std::string name) : _name(std::move(name)) {}
  std::string Name() const override { return _name; }

 private:
  std::string _name;
};
// Gets Named only through its base class, so an interface inherited indirectly has to be found
// too.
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
  // Comparing the whole list also shows that no subsystem is visited twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

// Subsystems that write down when the frame reaches them.
std::vector<std::string> g_ran;
// The order is a static member of the type, so it is known without regard to when an instance is
// made. The log is global and outlives each app, so tests clear it before the step they check.
class PhysicsLike : public engine::Subsystem {
 public:
  static constexpr engine::FrameOrder kFrameOrder = engine::FrameOrder::Physics2D;
  void AfterUpdate() override { g_ran.push_back("physics"); }
};
class TweensLike : public engine::Subsystem {
 public:
  static constexpr engine::FrameOrder kFrameOrder = engine::FrameOrder::Tweens;
  void AfterUpdate() override { g_ran.push_back("tweens"); }
};
class RenderingLike : public engine::Subsystem {
 public:
  static constexpr engine::FrameOrder kFrameOrder = engine::FrameOrder::Rendering;
  void AfterUpdate() override { g_ran.push_back("rendering"); }
};

TEST(Context, SubsystemsRunInTheirDeclaredOrderWhicheverWasUsedFirst) {
  const std::vector<std::string> declared{"physics", "tweens", "rendering"};
  struct Case {
    const char* firstUse;
    void (*use)(Context&);
  };
  // If subsystems ran by first use, the reversed case would log rendering, tweens, physics. The
  // lambdas capture nothing, which lets them convert to the plain function pointer.
  const Case cases[] = {
      {"declared order",
       [](Context& c) {
         c.Get<PhysicsLike>();
         c.Get<TweensLike>();
         c.Get<RenderingLike>();
       }},
      {"reversed",
       [](Context& c) {
         c.Get<RenderingLike>();
         c.Get<TweensLike>();
         c.Get<PhysicsLike>();
       }},
      {"middle first",
       [](Context& c) {
         c.Get<TweensLike>();
         c.Get<RenderingLike>();
         c.Get<PhysicsLike>();
       }},
  };
  for (const Case& c : cases) {
    // Each case needs a new app, because subsystems made by an earlier case would already have
    // their places.
    test_support::TestApp app;
    c.use(app.App());
    g_ran.clear();
    app.Step();
    EXPECT_EQ(g_ran, declared) << "first used: " << c.firstUse;
  }
}

// Adds a subsystem while the frame is going through them, and one whose place is ahead of its own.
// The running pass must cope with the list growing in front of where it stands.
class JoinsDuringAPhase : public engine::Subsystem {
 public:
  static constexpr engine::FrameOrder kFrameOrder = engine::FrameOrder::Rendering;
  void AfterUpdate() override {
    g_ran.push_back("rendering");
    Context::Current().Get<PhysicsLike>();
  }
};

TEST(Context, ASubsystemAddedDuringAPhaseJoinsItsPlaceFromTheNextPhaseOn) {
  test_support::TestApp app;
  app.App().Get<JoinsDuringAPhase>();
  g_ran.clear();
  app.Step();
  // The place of physics has already gone by in this pass, so it waits. A single entry also shows
  // that rendering is not run again because something was put in before it.
  EXPECT_EQ(g_ran, (std::vector<std::string>{"rendering"}));
  g_ran.clear();
  app.Step();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"physics", "rendering"}));
}

}  // namespace
