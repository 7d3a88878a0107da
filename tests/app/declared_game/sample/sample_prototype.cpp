/*
 * Bundles a scene builder and a type registration into one declaration, which holds them as
 * function pointers, so nothing is built or registered until they are called.
 */
#include "tests/app/declared_game/sample/sample_prototype.h"

#include "engine/content/type_registry.h"
#include "engine/core/scene.h"

namespace sample {

namespace {

void RegisterSampleTypes(engine::TypeRegistry& types) {
  // Looks the type up first, so a repeated call adds nothing.
  if (!types.Find<SampleMarker>()) types.Component<SampleMarker>("SampleMarker");
}

void BuildSampleScene(engine::Scene& scene) { scene.CreateObject("Marker").AddComponent<SampleMarker>(); }

}  // namespace

engine::PrototypeDeclaration Declaration() {
  return {"sample", {{"Sample", "hub.Sample", &BuildSampleScene}}, &RegisterSampleTypes};
}

}  // namespace sample
