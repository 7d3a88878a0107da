// The one rule that makes register functions idempotent: a function that
// begins with FirstRegistration runs once per registry, while two different
// functions registering the same type still meet the registry's refusal.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace {

class Piece : public engine::Component {};

void RegisterPieceTypes(engine::TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterPieceTypes)) return;
  types.Component<Piece>("Piece");
}

void RegisterPieceAgainUnderAnotherFunction(engine::TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterPieceAgainUnderAnotherFunction)) return;
  types.Component<Piece>("Piece");
}

TEST(FirstRegistration, ARegisterFunctionCalledTwiceRegistersOnce) {
  engine::TypeRegistry types;
  RegisterPieceTypes(types);
  EXPECT_NO_THROW(RegisterPieceTypes(types));
  EXPECT_EQ(types.Types().size(), 1u);
}

TEST(FirstRegistration, TwoFunctionsRegisteringOneTypeAreStillAnError) {
  engine::TypeRegistry types;
  RegisterPieceTypes(types);
  EXPECT_THROW(RegisterPieceAgainUnderAnotherFunction(types), std::logic_error);
}

TEST(FirstRegistration, EachRegistryHasItsOwnRecord) {
  engine::TypeRegistry first;
  engine::TypeRegistry second;
  RegisterPieceTypes(first);
  RegisterPieceTypes(second);
  EXPECT_NE(second.Find("Piece"), nullptr);
}

}  // namespace
