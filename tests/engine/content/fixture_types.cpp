/*
 * Describes the fixture types to a type registry, so that content files can name them and their
 * fields. Each Register function pairs the names used in files with member pointers, and adds base
 * types, required fields or ranges where a type has them. RegisterFixtureTypes runs them all on
 * one registry after the engine's own types, then adds loaders for two file extensions. The order
 * there puts base types ahead of those derived from them.
 */
#include "tests/engine/content/fixture_types.h"

#include <fstream>
#include <sstream>

#include "engine/content/read_context.h"
#include "engine/content/type_registry.h"
#include "tests/support/engine_types.h"

namespace fixtures {

void Span::Register(engine::TypeRegistry& types) {
  types.Struct<Span>("Span").Field("from", &Span::from).Field("to", &Span::to).Field("marker", &Span::marker);
}

// Refuses a region whose Code is empty, whether the file left it out or gave an empty string. The
// scope is opened before the test and lives to the end of the function, so a failure is reported
// under Code.
void Region::CheckLoaded(engine::ReadContext& file) const {
  engine::ReadContext::Scope scope(file, "Code");
  if (Code.empty()) file.Fail("missing: a region needs a country code");
}

void Region::Register(engine::TypeRegistry& types) {
  types.Asset<Region>("Region")
      .Field("Code", &Region::Code)
      .Field("Zones", &Region::Zones)
      .Field("Landmark", &Region::Landmark);
}

void Check::Register(engine::TypeRegistry& types) { types.Asset<Check>("Check"); }

// Only the field CodeCheck adds is listed here; Base links it to Check, so it can stand where a
// Check is expected.
void CodeCheck::Register(engine::TypeRegistry& types) {
  types.Asset<CodeCheck>("CodeCheck").Base<Check>().Field("_regions", &CodeCheck::_regions);
}

void ZoneCheck::Register(engine::TypeRegistry& types) { types.Asset<ZoneCheck>("ZoneCheck").Base<Check>(); }

void Label::Register(engine::TypeRegistry& types) { types.Component<Label>("Label").Field("Text", &Label::Text); }

void Shape::Register(engine::TypeRegistry& types) { types.Component<Shape>("Shape"); }

void Square::Register(engine::TypeRegistry& types) {
  types.Component<Square>("Square").Base<Shape>().Field("Side", &Square::Side);
}

// Required and Range apply to the field named just before them. Needed and Home must therefore be
// given, Optional may be left out, Pool is limited to 1 to 64 and Length to 0.5 to 10. Moving a
// line in this chain moves the rule to another field.
void Rig::Register(engine::TypeRegistry& types) {
  types.Component<Rig>("Rig")
      .Field("Needed", &Rig::Needed)
      .Required()
      .Field("Home", &Rig::Home)
      .Required()
      .Field("Optional", &Rig::Optional)
      .Field("Pool", &Rig::Pool)
      .Range(1, 64)
      .Field("Length", &Rig::Length)
      .Range(0.5, 10);
}

void Gauge::Register(engine::TypeRegistry& types) {
  // Files give a Mood by one of these names. The enum is registered here, ahead of the component,
  // because no other function registers it.
  types.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
  types.Component<Gauge>("Gauge")
      .Field("Count", &Gauge::Count)
      .Field("Small", &Gauge::Small)
      .Field("Big", &Gauge::Big)
      .Field("Precise", &Gauge::Precise)
      .Field("Flag", &Gauge::Flag)
      .Field("Title", &Gauge::Title)
      .Field("Temper", &Gauge::Temper)
      .Field("V2", &Gauge::V2)
      .Field("V3", &Gauge::V3)
      .Field("Cell", &Gauge::Cell)
      .Field("Turn", &Gauge::Turn)
      .Field("Area", &Gauge::Area)
      .Field("Tint", &Gauge::Tint)
      .Field("Numbers", &Gauge::Numbers)
      .Field("Flags", &Gauge::Flags)
      .Field("Triple", &Gauge::Triple)
      .Field("Grid", &Gauge::Grid)
      .Field("_colors", &Gauge::_colors)
      .Field("Target", &Gauge::Target)
      .Field("Text", &Gauge::Text)
      .Field("AnyPart", &Gauge::AnyPart)
      .Field("Outline", &Gauge::Outline)
      .Field("Texts", &Gauge::Texts)
      .Field("TemplateLabel", &Gauge::TemplateLabel)
      .Field("Template", &Gauge::Template)
      .Field("Home", &Gauge::Home)
      .Field("Checks", &Gauge::Checks)
      .Field("Memo", &Gauge::Memo)
      .Field("Sound", &Gauge::Sound)
      .Field("Range", &Gauge::Range)
      .Field("Spans", &Gauge::Spans)
      .Field("_time", &Gauge::_time);
}

// Has no FirstRegistration guard, so call it once per registry. Keep Check above CodeCheck and
// ZoneCheck, and Shape above Square, when adding types.
void RegisterFixtureTypes(engine::TypeRegistry& types) {
  test_support::RegisterEngineTypes(types);
  Span::Register(types);
  Region::Register(types);
  Check::Register(types);
  CodeCheck::Register(types);
  ZoneCheck::Register(types);
  Label::Register(types);
  Shape::Register(types);
  Square::Register(types);
  Gauge::Register(types);
  Rig::Register(types);
  // A .txt file becomes a Note that holds its whole text.
  types.AssetKind(".txt", [](engine::ReadContext& file) { return std::make_shared<Note>(Note{file.ReadText()}); });
  // The content of a .beep file is not read: the Beep is made from the file name without its
  // extension, so ding.beep gives "ding".
  types.AssetKind(".beep",
                  [](engine::ReadContext& file) { return std::make_unique<Beep>(file.FilePath().stem().string()); });
}

}  // namespace fixtures
