/*
 * The part of the field codecs that needs no templates: strict readers that turn JSON into
 * numbers, colours, enumerations, references and structs, and the writers for the way back. A bad
 * value ends in ReadContext::Fail, which does not return, and the array readers open a Scope per
 * entry so that the error can name the index. A field type that lacks its registration makes the
 * Check functions throw std::logic_error instead.
 */
#include "engine/content/field_codec.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/content/prefab.h"
#include "engine/content/type_registry.h"

namespace engine::detail {

namespace {

constexpr std::size_t kQuotedStringLimit = 40;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ReadHexColor(const std::string& text, ReadContext& ctx) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text.substr(0, kQuotedStringLimit) + "\"");
  float channels[4] = {1, 1, 1, 1};
  // Each pass takes two digits: seven characters give i = 0 to 2 and leave alpha at 1, nine give a
  // fourth pass for alpha. In "#FF8000" the middle pair is 8 * 16 + 0 = 128, so green becomes 128
  // / 255, about 0.502.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) ctx.Fail("'" + text + "' is not a hexadecimal colour");
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return value.dump();
    case nlohmann::json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      // The limit counts the string's bytes before escaping; a longer string is described without
      // its text, which keeps the message short.
      return s.size() <= kQuotedStringLimit ? "the string " + value.dump() : "a string";
    }
    case nlohmann::json::value_t::array: return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

// The parser stores a whole number as unsigned, a negative one as signed, and one with a fraction
// or exponent as a float, so each form has its own range check. The unsigned test must come first,
// because is_number_integer is true for unsigned values as well.
std::int64_t ReadSigned(const nlohmann::json& value, ReadContext& ctx, std::int64_t min, std::int64_t max) {
  auto range = [&] { return " does not fit (" + std::to_string(min) + " to " + std::to_string(max) + ")"; };
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) ctx.Fail(value.dump() + range());
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) {
    auto i = value.get<std::int64_t>();
    if (i < min || i > max) ctx.Fail(value.dump() + range());
    return i;
  }
  if (value.is_number_float()) {
    // 3.0 is a whole number, though written like a float. The bounds are 2^63 exactly: a double
    // of the largest int64 rounds up to it and would not convert.
    double d = value.get<double>();
    if (d != std::floor(d)) ctx.Fail("expected a whole number, got " + value.dump());
    // Converting a double outside the int64 range is undefined, so this test comes before the cast
    // and the field's own range after it: 300.0 for an int8 passes here and then fails on i > max,
    // 127.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) ctx.Fail(value.dump() + range());
    auto i = static_cast<std::int64_t>(d);
    if (i < min || i > max) ctx.Fail(value.dump() + range());
    return i;
  }
  ctx.Fail("expected a whole number, got " + DescribeJson(value));
}

// Works as ReadSigned does, with 2^64 as the bound for floats. A value stored as signed is refused
// outright, so -1 fails instead of wrapping round to a huge number.
std::uint64_t ReadUnsigned(const nlohmann::json& value, ReadContext& ctx, std::uint64_t max) {
  auto range = [&] { return " does not fit (0 to " + std::to_string(max) + ")"; };
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > max) ctx.Fail(value.dump() + range());
    return u;
  }
  if (value.is_number_integer()) ctx.Fail(value.dump() + range());  // signed means negative here
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (d != std::floor(d)) ctx.Fail("expected a whole number, got " + value.dump());
    if (!(d >= 0 && d < 18446744073709551616.0)) ctx.Fail(value.dump() + range());  // below 2^64
    auto u = static_cast<std::uint64_t>(d);
    if (u > max) ctx.Fail(value.dump() + range());
    return u;
  }
  ctx.Fail("expected a whole number, got " + DescribeJson(value));
}

double ReadNumber(const nlohmann::json& value, ReadContext& ctx, double maxMagnitude) {
  if (!value.is_number()) ctx.Fail("expected a number, got " + DescribeJson(value));
  double d = value.get<double>();
  // The negated <= makes NaN fail too, since comparing with NaN gives false. For a float field the
  // limit is FLT_MAX, so 1e39 is refused before the caller's cast could overflow.
  if (!(std::fabs(d) <= maxMagnitude)) ctx.Fail(value.dump() + " is out of range");
  return d;
}

// `out` must have room for `count` values. When an entry fails, the ones before it are already in
// `out`; the vector and rectangle codecs pass a local array, so their field keeps its old value.
void ReadFloats(const nlohmann::json& value, ReadContext& ctx, float* out, std::size_t count, const char* shape) {
  if (!value.is_array() || value.size() != count)
    ctx.Fail(std::string("expected ") + shape + ", got " + DescribeJson(value));
  for (std::size_t i = 0; i < count; ++i) {
    ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    out[i] = static_cast<float>(ReadNumber(value[i], ctx, FLT_MAX));
  }
}

void ReadInts(const nlohmann::json& value, ReadContext& ctx, int* out, std::size_t count, const char* shape) {
  if (!value.is_array() || value.size() != count)
    ctx.Fail(std::string("expected ") + shape + ", got " + DescribeJson(value));
  for (std::size_t i = 0; i < count; ++i) {
    ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    out[i] =
        static_cast<int>(ReadSigned(value[i], ctx, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
}

Quaternion ReadQuaternion(const nlohmann::json& value, ReadContext& ctx) {
  float q[4];
  ReadFloats(value, ctx, q, 4, "a quaternion [x, y, z, w]");
  // Summed in double: the square of a float near FLT_MAX is about 1e77, which a float cannot hold.
  double length = std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
  // Must come before the division by length. A file need not give a unit quaternion: [0, 0, 0, 2]
  // has length 2 and is stored as [0, 0, 0, 1].
  if (!(length > 1e-6)) ctx.Fail("a rotation quaternion cannot be zero");
  auto unit = [&](float c) { return static_cast<float>(c / length); };
  return {unit(q[0]), unit(q[1]), unit(q[2]), unit(q[3])};
}

Color ReadColor(const nlohmann::json& value, ReadContext& ctx) {
  if (value.is_string()) return ReadHexColor(value.get<std::string>(), ctx);
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    ctx.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBBAA\", got " + DescribeJson(value));
  // Alpha starts at 1, so [r, g, b] gives an opaque colour. The size check above keeps i within c.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    double d = ReadNumber(value[i], ctx, FLT_MAX);
    if (d < 0 || d > 1) ctx.Fail("colour components run from 0 to 1, got " + value[i].dump());
    c[i] = static_cast<float>(d);
  }
  return {c[0], c[1], c[2], c[3]};
}

namespace {

const EnumInfo& RegisteredEnum(const std::type_info& type, const TypeRegistry& types) {
  const EnumInfo* info = types.FindEnum(type);
  // CheckEnum at registration keeps this from happening in a read.
  if (!info) throw std::logic_error("enumeration " + DemangledTypeName(type) + " has no registered names");
  return *info;
}

}  // namespace

std::int64_t ReadEnum(const std::type_info& type, const nlohmann::json& value, ReadContext& ctx, std::int64_t min,
                      std::int64_t max) {
  const EnumInfo& info = RegisteredEnum(type, ctx.Types());
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    if (const EnumInfo::Value* found = info.FindName(name)) return found->number;
    ctx.Fail("unknown " + info.Name() + " '" + name.substr(0, kQuotedStringLimit) + "' (its names: " + info.Names() +
             ")");
  }
  if (!value.is_number())
    ctx.Fail("expected a " + info.Name() + " name (" + info.Names() + "), got " + DescribeJson(value));
  const std::int64_t number = ReadSigned(value, ctx, min, max);
  // Fitting the underlying type is not enough: the number must belong to a registered value, so a
  // combination of flags loads only if it has a name of its own.
  if (!info.FindNumber(number))
    ctx.Fail(value.dump() + " is not a value of " + info.Name() + " (its names: " + info.Names() + ")");
  return number;
}

nlohmann::json WriteEnum(const std::type_info& type, std::int64_t number, const TypeRegistry& types) {
  if (const EnumInfo::Value* found = RegisteredEnum(type, types).FindNumber(number)) return found->name;
  return number;  // a value without a name (a combination of flags) stays a number
}

void CheckEnum(const std::type_info& type, const TypeRegistry& types, const std::string& where) {
  if (!types.FindEnum(type))
    throw std::logic_error(where + ": register the names of the enumeration " + DemangledTypeName(type) +
                           " (TypeRegistry::Enum) before a field that holds it");
}

std::string EnumName(const std::type_info& type, const TypeRegistry& types) {
  const EnumInfo* info = types.FindEnum(type);
  return info ? info->Name() : DemangledTypeName(type);
}

nlohmann::json WriteFloat(float value) {
  if (value == 0) return 0.0;  // -0 too: a file need not tell the two apart
  // fmt writes the shortest text that reads back as the same float.
  return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

nlohmann::json WriteFloats(std::initializer_list<float> values) {
  nlohmann::json out = nlohmann::json::array();
  for (float v : values) out.push_back(WriteFloat(v));
  return out;
}

ReferenceForm ReadReference(const nlohmann::json& value, ReadContext& ctx, bool objectsAllowed, bool componentAllowed) {
  ReferenceForm form;
  if (value.is_null()) return form;
  const char* expected = objectsAllowed ? "expected a reference {\"ref\": \"Path/To/Object\"} or {\"asset\": \"path\"}"
                                        : "expected an asset reference {\"asset\": \"path\"}";
  if (!value.is_object()) ctx.Fail(std::string(expected) + ", got " + DescribeJson(value));
  // Checking the keys before using them lets a misspelt one be reported by name; a "ref" in a
  // field that takes only assets counts as unknown. The get calls below rely on the values being
  // strings.
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    bool known = key == "asset" || (objectsAllowed && key == "ref") || (componentAllowed && key == "component");
    if (!known) ctx.Fail("unknown key '" + key + "' in a reference; " + expected);
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      ctx.Fail("\"" + key + "\" takes a non-empty string, got " + DescribeJson(*it));
  }
  auto ref = value.find("ref"), asset = value.find("asset");
  // The two sides are equal when both keys are missing or both are present, so exactly one is
  // required: {} fails, and so does a reference with "ref" and "asset" together.
  if ((ref == value.end()) == (asset == value.end())) ctx.Fail(std::string(expected) + ": name one of them");
  form.kind = ref != value.end() ? ReferenceForm::Kind::Object : ReferenceForm::Kind::Asset;
  form.path = (ref != value.end() ? ref : asset)->get<std::string>();
  if (auto component = value.find("component"); component != value.end())
    form.component = component->get<std::string>();
  return form;
}

// Gives the prefab's own root, not a copy. The local pointers let go on return, so the reference
// is good only while something else, such as the content cache, holds the prefab.
GameObject& LoadPrefabRoot(ReadContext& ctx, const std::string& path) {
  LoadedAsset loaded = ctx.LoadAsset(path);
  auto prefab = loaded.As<Prefab>();
  if (!prefab) FailAssetNotA(ctx, path, loaded, "Prefab");
  return prefab->Root();
}

Component& FindComponentNamed(GameObject& target, const std::string& targetPath, const std::string& typeName,
                              ReadContext& ctx) {
  const TypeInfo* wanted = ctx.Types().Find(typeName);
  if (!wanted || wanted->Kind() != TypeKind::Component) ctx.Fail("unknown component type '" + typeName + "'");
  for (const auto& owned : target.Components()) {
    Component& component = *owned;
    // typeid on the reference gives the component's dynamic type. Unregistered components are
    // passed over, and a derived type matches, so naming a base type picks the first component
    // that derives from it.
    const TypeInfo* type = ctx.Types().Find(typeid(component));
    if (type && type->IsOrDerivesFrom(*wanted)) return component;
  }
  FailNoComponent(ctx, targetPath, typeName);
}

void FailNoComponent(ReadContext& ctx, const std::string& targetPath, const std::string& typeName) {
  ctx.Fail("'" + targetPath + "' has no " + typeName + " component");
}

void FailNotA(ReadContext& ctx, const std::string& what, const std::string& wanted) {
  ctx.Fail(what + " is not a " + wanted);
}

void FailAssetNotA(ReadContext& ctx, const std::string& path, const LoadedAsset& asset, const std::string& wanted) {
  ctx.Fail("'" + path + "' is a " + asset.typeName + ", not a " + wanted);
}

std::string DisplayName(std::type_index type, const TypeRegistry& types) {
  const TypeInfo* info = types.Find(type);
  return info ? info->Name() : DemangledTypeName(type);
}

void CheckStruct(const std::type_info& type, const TypeRegistry& types, const std::string& where) {
  const TypeInfo* info = types.Find(type);
  // Being registered is not enough: a component or asset type held by value is refused as well.
  if (!info || info->Kind() != TypeKind::Struct)
    throw std::logic_error(where + ": " + DemangledTypeName(type) +
                           " is neither a value kind of field_codec.h nor a struct registered before it");
}

// `object` must point to an instance of exactly `type`, since the untyped pointer hides a mismatch
// from the compiler. FieldCodec keeps to this by passing typeid(F) together with the field's
// address.
void ReadStruct(const std::type_info& type, const nlohmann::json& value, void* object, ReadContext& ctx) {
  const TypeInfo* info = ctx.Types().Find(type);
  if (!info) ctx.Fail(DemangledTypeName(type) + " is not registered");
  info->ReadFields(value, object, ctx);
}

void RemapStruct(const std::type_info& type, void* object, const CopyMap& copies) {
  // An unregistered type is skipped here, where ReadStruct and WriteStruct fail: it has no known
  // fields to remap.
  if (const TypeInfo* info = copies.Types().Find(type)) info->RemapFields(object, copies);
}

// FieldCodec casts const away from the field to call this, so writing the fields must leave
// `object` unchanged.
nlohmann::json WriteStruct(const std::type_info& type, void* object, const TypeRegistry& types) {
  const TypeInfo* info = types.Find(type);
  if (!info) throw std::logic_error(DemangledTypeName(type) + " is not registered");
  return info->WriteFields(object, types);
}

std::string StructName(const std::type_info& type, const TypeRegistry& types) { return DisplayName(type, types); }

std::string IntegerName(bool isSigned, std::size_t bytes) {
  return (isSigned ? "int" : "uint") + std::to_string(bytes * 8);
}

}  // namespace engine::detail
