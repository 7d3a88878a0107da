/*
 * Turns the registry's contents into plain text: one line for each type and enumeration, or one of
 * them in full. For a type in full it makes a throwaway object through the type's own maker and
 * has the fields write their values back as JSON, which gives the defaults. A type that cannot be
 * created has no such object, so its fields are listed without defaults.
 */
#include "engine/content/type_description.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// An object of a type as its constructor makes it, to read the defaults from;
// a component or node lives on an object of a scene that is never woken.
struct Sample {
  std::unique_ptr<Scene> scene;
  std::shared_ptr<void> owned;
  // Points into what scene or owned keeps alive, so it must not be used after the Sample is gone.
  // Null when the type cannot be created.
  void* root = nullptr;  // the kind's root, as FieldInfo::write takes it
};

Sample MakeSample(const TypeInfo& type) {
  Sample sample;
  if (!type.CanCreate()) return sample;
  switch (type.Kind()) {
    case TypeKind::Component:
      sample.scene = std::make_unique<Scene>("--list-types", -1);
      sample.root = &type.AddTo(sample.scene->CreateObject("sample"));
      break;
    case TypeKind::Node:
      sample.scene = std::make_unique<Scene>("--list-types", -1);
      // The maker returns the GameObject, but node fields are read and written on its Transform.
      sample.root = &type.CreateObject(*sample.scene, "sample", nullptr).GetTransform();
      break;
    case TypeKind::Asset: {
      std::shared_ptr<Asset> asset = type.CreateAsset();
      // Taken as an Asset* before the move below; moving the shared_ptr hands over ownership and
      // leaves the object where it is.
      sample.root = asset.get();
      sample.owned = std::move(asset);
      break;
    }
    case TypeKind::Struct:
      sample.owned = type.CreateStruct();
      sample.root = sample.owned.get();
      break;
  }
  return sample;
}

std::string Bound(double value, bool whole) {
  return whole ? fmt::format("{}", static_cast<long long>(value)) : fmt::format("{}", value);
}

// "PrimitiveType (None, Cube, ...), 1 to 64, required, default 16"
std::string DescribeField(const FieldInfo& field, const Sample& sample, const TypeRegistry& types) {
  std::string text = field.typeName;
  // A field without an enumeration carries typeid(void), which matches none, since Enum<E> accepts
  // enumeration types only.
  if (const EnumInfo* enumeration = types.FindEnum(field.enumeration)) text += " (" + enumeration->Names() + ")";
  if (field.hasRange) text += ", " + Bound(field.min, field.whole) + " to " + Bound(field.max, field.whole);
  if (field.required) text += ", required";
  // A setter registered without a getter has no write, so its line shows no default.
  if (sample.root && field.write) text += ", default " + field.write(sample.root, types).dump();
  return text;
}

std::string DescribeEnum(const EnumInfo& enumeration) {
  std::string text = enumeration.Name() + " (enumeration; files write a name, or its number)\n";
  // The longest name sets the column: with Cube and Capsule it is 7, so Cube is padded by three
  // spaces.
  std::size_t width = 0;
  for (const auto& value : enumeration.Values()) width = std::max(width, value.name.size());
  for (const auto& value : enumeration.Values()) text += fmt::format("  {:<{}}  {}\n", value.name, width, value.number);
  return text;
}

std::string DescribeFields(const TypeInfo& type, const TypeRegistry& types) {
  std::string text = type.Name() + " (" + KindName(type.Kind());
  if (type.Base()) text += ", derives from " + type.Base()->Name();
  if (!type.CanCreate()) text += ", abstract: files name its derived types";
  text += ")\n";
  const std::vector<const FieldInfo*> fields = type.AllFields();
  if (fields.empty()) return text + "  no fields\n";
  const Sample sample = MakeSample(type);
  std::size_t width = 0;
  for (const FieldInfo* field : fields) width = std::max(width, field->name.size());
  for (const FieldInfo* field : fields)
    text += fmt::format("  {:<{}}  {}\n", field->name, width, DescribeField(*field, sample, types));
  return text;
}

}  // namespace

std::string DescribeTypes(const TypeRegistry& types) {
  std::vector<std::pair<int, std::string>> lines;  // kind order, then the line
  for (const auto& type : types.Types()) {
    // "component" has 9 letters, so a width of 11 leaves two spaces before the longest kind name's
    // type.
    std::string line = fmt::format("{:<11}{}", KindName(type->Kind()), type->Name());
    if (type->Base()) line += " : " + type->Base()->Name();
    if (!type->CanCreate()) line += " (abstract)";
    lines.emplace_back(static_cast<int>(type->Kind()), std::move(line));
  }
  for (const auto& enumeration : types.Enums())
    lines.emplace_back(static_cast<int>(TypeKind::Struct) + 1, fmt::format("{:<11}{}", "enum", enumeration->Name()));
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const auto& [kind, line] : lines) text += line + "\n";
  return text;
}

// Types and enumerations share one set of names, which the registry enforces, so the order of the
// two lookups cannot change the answer.
std::optional<std::string> DescribeType(const TypeRegistry& types, std::string_view name) {
  if (const TypeInfo* type = types.Find(name)) return DescribeFields(*type, types);
  if (const EnumInfo* enumeration = types.FindEnum(name)) return DescribeEnum(*enumeration);
  return std::nullopt;
}

}  // namespace engine
