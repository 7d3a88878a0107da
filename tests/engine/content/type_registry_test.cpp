// The type registry: registration mistakes are caught when the app starts,
// components are added by name, and lookups see through registered bases.
#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "tests/engine/content/content_test_app.h"

namespace {

using engine::TypeRegistry;

// The fixtures do not register this struct, which is what makes a field of its type an error in
// the table. At the end of the test it is registered first, and the same field is accepted.
struct Unregistered {
  int value = 0;
};

// Two enumerators are needed so that one row can give two values the same name while another gives
// one value two names.
enum class Unnamed { A, B };

class Holder : public engine::Component {
 public:
  Unregistered Inner;
  int Number = 0;
  float type = 0;  // clashes with the key that names a component's type in files
  Unnamed Choice = Unnamed::A;
};

// Extra is a separate member, but its row registers it as "Side", so the clash is between field
// names along the chain of bases and not between members.
class BigSquare : public fixtures::Square {
 public:
  float Extra = 0;
};

TEST(TypeRegistry, RegistrationMistakesAreLogicErrors) {
  using Registration = std::function<void(TypeRegistry&)>;
  // The rows rely on a registry that already holds the fixtures: "Label", "Mood" and ".txt" are
  // taken before a row runs.
  const std::pair<const char*, Registration> rows[] = {
      {"a name twice", [](TypeRegistry& t) { t.Component<Holder>("Label"); }},
      {"a type twice", [](TypeRegistry& t) { t.Component<fixtures::Label>("Label2"); }},
      {"a field twice",
       [](TypeRegistry& t) {
         // The first Field call is valid; only its repetition is the mistake.
         t.Component<Holder>("Holder").Field("Number", &Holder::Number).Field("Number", &Holder::Number);
       }},
      {"a field named like a base's",
       [](TypeRegistry& t) {
         t.Component<BigSquare>("BigSquare").Base<fixtures::Square>().Field("Side", &BigSquare::Extra);
       }},
      {"a reserved field name", [](TypeRegistry& t) { t.Component<Holder>("Holder").Field("type", &Holder::type); }},
      {"an unregistered struct", [](TypeRegistry& t) { t.Component<Holder>("Holder").Field("Inner", &Holder::Inner); }},
      {"a base registered later",
       [](TypeRegistry&) {
         // The registry passed in already knows Shape, so this row needs an empty one, where
         // Square names a base that is not there yet.
         TypeRegistry fresh;
         fresh.Component<fixtures::Square>("Square").Base<fixtures::Shape>();
       }},
      {"an enumeration without names",
       [](TypeRegistry& t) { t.Component<Holder>("Holder").Field("Choice", &Holder::Choice); }},
      {"an enumeration twice",
       [](TypeRegistry& t) {
         // The name "Mood2" is free, so what is refused is registering the same C++ enumeration
         // again.
         t.Enum<fixtures::Mood>("Mood2", {{"Calm", fixtures::Mood::Calm}});
       }},
      {"an enumeration named like a type",
       [](TypeRegistry& t) {
         t.Enum<Unnamed>("Label", {{"A", Unnamed::A}});
       }},
      {"a type named like an enumeration", [](TypeRegistry& t) { t.Component<Holder>("Mood"); }},
      {"a name given twice",
       [](TypeRegistry& t) {
         t.Enum<Unnamed>("Unnamed", {{"A", Unnamed::A}, {"A", Unnamed::B}});
       }},
      {"a value named twice",
       [](TypeRegistry& t) {
         t.Enum<Unnamed>("Unnamed", {{"A", Unnamed::A}, {"B", Unnamed::A}});
       }},
      {"an extension twice",
       [](TypeRegistry& t) { t.AssetKind(".txt", [](engine::ReadContext&) { return std::make_shared<int>(0); }); }},
      {"an extension without a dot",
       [](TypeRegistry& t) { t.AssetKind("png", [](engine::ReadContext&) { return std::make_shared<int>(0); }); }},
  };
  for (const auto& [what, registration] : rows) {
    SCOPED_TRACE(what);
    // A registry per row keeps one row's registrations from causing the next row's error. The
    // fixtures are registered outside EXPECT_THROW, so a mistake in them cannot pass for the
    // expected one.
    TypeRegistry types;
    fixtures::RegisterFixtureTypes(types);
    EXPECT_THROW(registration(types), std::logic_error);
  }
  // The same registrations on their own are fine.
  TypeRegistry types;
  // The struct and the enumeration come before Holder because a field's type must be known when
  // the field is added.
  types.Struct<Unregistered>("Unregistered").Field("value", &Unregistered::value);
  types.Enum<Unnamed>("Unnamed", {{"A", Unnamed::A}, {"B", Unnamed::B}});
  types.Component<Holder>("Holder")
      .Field("Inner", &Holder::Inner)
      .Field("Number", &Holder::Number)
      .Field("Choice", &Holder::Choice);
  // Names are joined in the order of the Field calls. The member called type is left out, since
  // its name is reserved.
  EXPECT_EQ(types.Find("Holder")->FieldNames(), "Inner, Number, Choice");
}

TEST(TypeRegistry, ComponentsAreAddedByNameAndFoundThroughTheirBase) {
  content_test::ContentApp app;
  TypeRegistry& types = app.Content().Types();
  engine::Scene scene("Built", 0);
  engine::GameObject& object = scene.CreateObject("Object");
  engine::Component& square = types.AddComponent(object, "Square");
  // A lookup by the base type returns the very component that was added under the derived name.
  EXPECT_EQ(object.GetComponent<fixtures::Shape>(), &square);
  EXPECT_TRUE(types.Find("Square")->IsOrDerivesFrom(*types.Find<fixtures::Shape>()));
  // The relation runs one way: a base does not count as derived from its own derived type.
  EXPECT_FALSE(types.Find("Shape")->IsOrDerivesFrom(*types.Find<fixtures::Square>()));
  EXPECT_EQ(types.Find("Square")->FieldNames(), "Side");
  // A name nobody registered is out_of_range; a registered name that cannot be added as a
  // component is invalid_argument.
  EXPECT_THROW(types.AddComponent(object, "Nothing"), std::out_of_range);
  EXPECT_THROW(types.AddComponent(object, "Shape"), std::invalid_argument);   // abstract
  EXPECT_THROW(types.AddComponent(object, "Region"), std::invalid_argument);  // an asset
  // Only the Square is there, so the three refused calls left nothing on the object.
  EXPECT_EQ(object.Components().size(), 1u);
}

TEST(TypeRegistry, TheLongestMatchingExtensionPicksTheKind) {
  TypeRegistry types;
  types.AssetKind(".json", [](engine::ReadContext&) { return std::make_shared<int>(1); });
  types.AssetKind(".sprite.json", [](engine::ReadContext&) { return std::make_shared<int>(2); });
  // Both extensions end this path. The longer one wins although ".json" was registered first.
  EXPECT_EQ(types.FindAssetKind("sprites/piece.sprite.json")->extension, ".sprite.json");
  EXPECT_EQ(types.FindAssetKind("build.json")->extension, ".json");
  // The name has 11 characters and ".sprite.json" has 12, counting its leading dot, so only
  // ".json" can match.
  EXPECT_EQ(types.FindAssetKind("sprite.json")->extension, ".json");  // a name, not only an extension
  EXPECT_EQ(types.FindAssetKind("sounds/link.wav"), nullptr);
}

}  // namespace
