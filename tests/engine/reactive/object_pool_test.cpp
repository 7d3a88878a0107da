// ObjectPool: creation on demand, show on rent, hide on return, reuse,
// destroyed instances, misuse, and no allocation once warmed up.
#include "engine/core/transform.h"
#include "engine/reactive/object_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

// Counts how often the component is enabled and disabled, which is how the tests see the pool
// showing and hiding an instance.
class Label : public engine::Component {
 public:
  int enables = 0;
  int disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Copies a template under a parent, as the floating-text pool does. The
// template and parent outlive the pool here, as they do in a scene.
class LabelPool : public engine::ObjectPool<Label> {
 public:
  LabelPool(Label& original, engine::Transform& parent) : _template(original), _parent(parent) {}
  int created = 0;
  bool giveNothing = false;

 protected:
  Label* CreateInstance() override {
    // This comes before the count goes up, so `created` covers only calls that really made an
    // instance.
    if (giveNothing) return nullptr;
    ++created;
    return engine::Instantiate(_template.GetGameObject(), &_parent).GetComponent<Label>();
  }

 private:
  Label& _template;
  engine::Transform& _parent;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scene = app.Load([](engine::Scene& s) {
      s.CreateObject("panel");
      auto& text = s.CreateObject("text");
      text.AddComponent<Label>();
      text.SetActive(false);
    });
    panel = &scene.Find("panel")->GetTransform();
    // The template is a hidden object at the root, apart from the panel that its copies are placed
    // under.
    for (auto* root : scene.RootObjects())
      if (root->Name() == "text") original = root->GetComponent<Label>();
    ASSERT_NE(original, nullptr);
    pool = std::make_unique<LabelPool>(*original, *panel);
  }

  // Members are destroyed in reverse order, so the pool goes before the app. Keep `app` declared
  // first: the pool holds references to a label and a transform that live in the app's scene.
  test_support::TestApp app;
  engine::Transform* panel = nullptr;
  Label* original = nullptr;
  std::unique_ptr<LabelPool> pool;
};

TEST_F(ObjectPoolTest, RentMakesAnInstanceWhenNoneIsFreeAndShowsIt) {
  Label* a = pool->Rent();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, original);
  EXPECT_TRUE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(a->GetTransform().Parent(), panel);
  EXPECT_EQ(a->enables, 1);
  EXPECT_EQ(pool->created, 1);
}

TEST_F(ObjectPoolTest, ReturnHidesAndTheNextRentReusesTheInstance) {
  Label* a = pool->Rent();
  pool->Return(a);
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(a->disables, 1);
  // Count covers the instances waiting in the pool, not those handed out, so it goes back to 0
  // once this one is rented again.
  EXPECT_EQ(pool->Count(), 1);

  EXPECT_EQ(pool->Rent(), a);
  EXPECT_TRUE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(pool->created, 1);
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ObjectPoolTest, GrowsToTheMostInstancesRentedAtOnce) {
  Label* a = pool->Rent();
  Label* b = pool->Rent();
  pool->Return(a);
  pool->Return(b);
  // Comparing sets leaves open the order in which free instances are handed out. With both of them
  // rented again, the next Rent has to create a third.
  std::set<Label*> third{pool->Rent(), pool->Rent()};
  EXPECT_EQ(third, (std::set<Label*>{a, b}));
  Label* c = pool->Rent();
  EXPECT_EQ(pool->created, 3);
  EXPECT_EQ(third.count(c), 0u);
}

// The pool still knows the instance when its object is destroyed. After the step it no longer
// counts it, and the next Rent creates a second one instead of returning the dead one.
TEST_F(ObjectPoolTest, InstanceDestroyedWhilePooledIsNeverHandedOut) {
  Label* a = pool->Rent();
  pool->Return(a);
  engine::Destroy(a->GetGameObject());
  app.Step();
  EXPECT_EQ(pool->Count(), 0);
  Label* b = pool->Rent();
  EXPECT_EQ(pool->created, 2);
  EXPECT_TRUE(b->IsAlive());
}

TEST_F(ObjectPoolTest, MisuseIsRefusedWithAClearError) {
  EXPECT_THROW(pool->Return(nullptr), std::invalid_argument);

  Label* a = pool->Rent();
  // The error names the object, so the test gives it a name it can look for in the message.
  a->GetGameObject().SetName("floating text");
  pool->Return(a);
  try {
    pool->Return(a);
    ADD_FAILURE() << "a second Return did not throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'floating text' is in the pool already"), std::string::npos) << e.what();
  }
  // The refused second Return must not add the instance again, or two later calls to Rent could
  // hand out the same label.
  EXPECT_EQ(pool->Count(), 1);

  // This empties the pool, so the next Rent has to call CreateInstance. A null from there becomes
  // a logic_error and does not reach the caller.
  pool->Rent();
  pool->giveNothing = true;
  EXPECT_THROW(pool->Rent(), std::logic_error);
}

TEST_F(ObjectPoolTest, RentAndReturnAllocateNothingOnceWarmedUp) {
  std::vector<Label*> rented;
  // Warming up creates three instances and then has all three in the pool at once, the most that
  // any later round needs. The measured rounds refill `rented` with whatever Rent gives, and
  // `created` staying at 3 shows that they only reuse.
  for (int i = 0; i < 3; ++i) rented.push_back(pool->Rent());
  for (Label* l : rented) pool->Return(l);
  EXPECT_EQ(engine::AllocationsDuring([&] {
              for (int round = 0; round < 50; ++round) {
                for (Label*& l : rented) l = pool->Rent();
                for (Label* l : rented) pool->Return(l);
              }
            }),
            0);
  EXPECT_EQ(pool->created, 3);
}

}  // namespace
