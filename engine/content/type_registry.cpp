/*
 * Keeps the registered types, enumerations and asset kinds, and applies JSON to objects through
 * the fields recorded for their types. Registration fills the registry and throws std::logic_error
 * on a clash; lookups then hand out pointers into it. A TypeInfo holds its own fields and a link
 * to its base, so reading, listing and remapping walk that chain. Creation goes through the
 * type-erased _create, whose arguments and result depend on the kind, which is why each maker
 * checks the kind first.
 */
#include "engine/content/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include <fmt/format.h>

#include "engine/content/read_context.h"

namespace engine {

namespace {

// The keys a kind's own object uses in files besides its fields.
std::span<const std::string_view> ReservedKeys(TypeKind kind) {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr std::array<std::string_view, 2> kComponent{"type", "enabled"};
  static constexpr std::array<std::string_view, 1> kAsset{"type"};
  static constexpr std::array<std::string_view, 1> kNode{"kind"};
  switch (kind) {
    case TypeKind::Component: return kComponent;
    case TypeKind::Asset: return kAsset;
    case TypeKind::Node: return kNode;
    case TypeKind::Struct: break;
  }
  // A struct has no keys of its own in files, so it may have a field named "type".
  return {};
}

bool IsReserved(TypeKind kind, std::string_view key) {
  auto keys = ReservedKeys(kind);
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Bases first, this type last.
std::vector<const TypeInfo*> Lineage(const TypeInfo& type) {
  // For RectTransform based on Transform the walk collects RectTransform, Transform, and the
  // reversal puts Transform first.
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->Base()) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::string Demangled(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it has to be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string full = status == 0 && name ? name.get() : mangled;
  // "Piece" reads better in an error line than "games::connect::Piece".
  auto templateStart = full.find('<');
  // Searching back from the first '<' leaves template arguments alone: "a::Box<b::C>" becomes
  // "Box<b::C>", not "C>". Without a '<' the search covers the whole name.
  auto cut = full.rfind("::", templateStart);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace

std::string DemangledTypeName(std::type_index type) { return Demangled(type.name()); }

const char* KindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::Component: return "component";
    case TypeKind::Asset: return "asset";
    case TypeKind::Node: return "node";
    case TypeKind::Struct: return "struct";
  }
  return "type";
}

// A type counts as deriving from itself. Comparing addresses is enough because the registry holds
// one TypeInfo for each C++ type.
bool TypeInfo::IsOrDerivesFrom(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->_base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->_base)
    for (const FieldInfo& f : t->_fields)
      if (f.name == name) return &f;
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string names;
  for (const TypeInfo* t : Lineage(*this))
    for (const FieldInfo& f : t->_fields) names += (names.empty() ? "" : ", ") + f.name;
  return names.empty() ? "none" : names;
}

// The pointers lead into the _fields vectors, so registering another field on one of these types
// can invalidate them.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> fields;
  for (const TypeInfo* t : Lineage(*this))
    for (const FieldInfo& f : t->_fields) fields.push_back(&f);
  return fields;
}

nlohmann::json TypeInfo::WriteFields(void* object, const TypeRegistry& types) const {
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo* f : AllFields())
    if (f->write) out[f->name] = f->write(object, types);
  return out;
}

void TypeInfo::AddField(FieldInfo field) {
  if (field.name.empty()) throw std::logic_error(_name + ": a field needs a name");
  if (IsReserved(_kind, field.name))
    throw std::logic_error(_name + ": '" + field.name + "' is a key of every " + KindName(_kind) +
                           " in files and cannot name a field");
  // FindField looks through the bases too, and Base() is refused once a field exists, so a derived
  // type cannot reuse a field name its base already has.
  if (FindField(field.name)) throw std::logic_error(_name + ": field '" + field.name + "' is registered twice");
  _fields.push_back(std::move(field));
}

// Works in two passes. Unknown keys are refused first, so a misspelt key fails before any field of
// the object changes. Then the fields are applied in registration order, bases first, whatever the
// order of the keys in the file.
void TypeInfo::ReadFields(const nlohmann::json& value, void* object, ReadContext& ctx) const {
  if (!value.is_object())
    ctx.Fail("expected an object of " + _name + " fields, got " + detail::DescribeJson(value));
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (IsReserved(_kind, it.key()) || FindField(it.key())) continue;
    ReadContext::Scope scope(ctx, "." + it.key());
    ctx.Fail(_name + " has no field '" + it.key() + "' (its fields: " + FieldNames() + ")");
  }
  for (const TypeInfo* t : Lineage(*this))
    for (const FieldInfo& f : t->_fields) {
      auto it = value.find(f.name);
      ReadContext::Scope scope(ctx, "." + f.name);
      if (it == value.end()) {
        // Left out keeps what the object holds: the constructor's null, or what a prefab instance brought.
        if (f.required && !f.isSet(object)) ctx.Fail("required reference is missing");
        continue;
      }
      if (f.required && it->is_null()) ctx.Fail("required reference is missing");
      f.read(*it, object, ctx);
      // Comes after read because CheckRange counts on the value's form having been checked.
      if (f.hasRange) CheckRange(f, *it, ctx);
    }
}

// Calls itself for each entry of an array, so with a range of 0 to 10 the value [1, 99, 3] fails
// at entry [1]. Both ends of the range are allowed.
void TypeInfo::CheckRange(const FieldInfo& f, const nlohmann::json& value, ReadContext& ctx) {
  if (value.is_array()) {  // a vector, whose reader has checked its form
    for (std::size_t i = 0; i < value.size(); ++i) {
      ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      CheckRange(f, value[i], ctx);
    }
    return;
  }
  const double v = value.get<double>();  // the field's reader has checked that it is a number
  if (v >= f.min && v <= f.max) return;
  auto text = [&](double d) { return f.whole ? fmt::format("{}", static_cast<long long>(d)) : fmt::format("{}", d); };
  ctx.Fail(value.dump() + " is outside the range " + text(f.min) + " to " + text(f.max));
}

// Fields without a remap cannot hold a reference into a scene and are left as they are.
void TypeInfo::RemapFields(void* object, const CopyMap& copies) const {
  for (const TypeInfo* t = this; t; t = t->_base)
    for (const FieldInfo& f : t->_fields)
      if (f.remap) f.remap(object, copies);
}

Component& TypeInfo::AddTo(GameObject& object) const {
  if (_kind != TypeKind::Component || !_create) throw std::invalid_argument(_name + " is not a creatable component");
  // _create turned a Component* into the void*, so it must be cast back to exactly that type; with
  // several base classes a T* could be a different address.
  return *static_cast<Component*>(_create(&object, {}, nullptr));
}

std::shared_ptr<Asset> TypeInfo::CreateAsset() const {
  if (_kind != TypeKind::Asset || !_create) throw std::invalid_argument(_name + " is not a creatable asset");
  std::shared_ptr<Asset> asset;
  // The maker stores the new asset through the pointer to the local shared_ptr, which owns it; the
  // returned raw pointer is not needed.
  _create(&asset, {}, nullptr);
  return asset;
}

GameObject& TypeInfo::CreateObject(Scene& scene, std::string name, Transform* parent) const {
  if (_kind != TypeKind::Node || !_create) throw std::invalid_argument(_name + " is not a creatable node kind");
  return *static_cast<GameObject*>(_create(&scene, std::move(name), parent));
}

std::shared_ptr<void> TypeInfo::CreateStruct() const {
  // _create needs no check, since Struct<T> sets it for every struct.
  if (_kind != TypeKind::Struct) throw std::invalid_argument(_name + " is not a struct");
  // A shared_ptr<void> made from a shared_ptr<T> still destroys the value as a T.
  std::shared_ptr<void> value;
  _create(&value, {}, nullptr);
  return value;
}

EnumInfo::EnumInfo(std::string name, std::type_index type, std::vector<Value> values)
    : _name(std::move(name)), _type(type), _values(std::move(values)) {
  if (_values.empty()) throw std::logic_error("enumeration " + _name + " needs at least one name");
  for (std::size_t i = 0; i < _values.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      if (_values[i].name == _values[j].name)
        throw std::logic_error("enumeration " + _name + ": the name '" + _values[i].name + "' is given twice");
      if (_values[i].number == _values[j].number)
        throw std::logic_error("enumeration " + _name + ": '" + _values[j].name + "' and '" + _values[i].name +
                               "' name the same value");
    }
}

const EnumInfo::Value* EnumInfo::FindName(std::string_view name) const {
  for (const Value& v : _values)
    if (v.name == name) return &v;
  return nullptr;
}

const EnumInfo::Value* EnumInfo::FindNumber(std::int64_t number) const {
  for (const Value& v : _values)
    if (v.number == number) return &v;
  return nullptr;
}

std::string EnumInfo::Names() const {
  std::string names;
  for (const Value& v : _values) names += (names.empty() ? "" : ", ") + v.name;
  return names;
}

// All checks come before the first change, so a refused registration leaves the registry as it
// was.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
  if (name.empty()) throw std::logic_error("a registered type needs a name");
  if (_byName.contains(name) || FindEnum(name)) throw std::logic_error("type name '" + name + "' is registered twice");
  if (auto it = _byType.find(type); it != _byType.end())
    throw std::logic_error("type " + Demangled(type.name()) + " is registered twice, as '" + it->second->Name() +
                           "' and as '" + name + "'");
  // Held by pointer so that a TypeInfo keeps its address while _types grows; both maps, the
  // builders and derived types' _base point at it. make_unique cannot reach the private
  // constructor, hence the plain new.
  _types.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(std::move(name), type, kind)));
  TypeInfo& info = *_types.back();
  // name has been moved from by now, so the key is taken from info.
  _byName.emplace(info.Name(), &info);
  _byType.emplace(type, &info);
  return info;
}

bool TypeRegistry::FirstRegistration(Registration registration) {
  if (std::find(_registrations.begin(), _registrations.end(), registration) != _registrations.end()) return false;
  // Recorded before the caller registers anything, so two register functions that call each other
  // do not recurse without end.
  _registrations.push_back(registration);
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // The map's std::less<> compares a string_view directly, without building a std::string.
  auto it = _byName.find(name);
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

void TypeRegistry::AddEnum(EnumInfo info) {
  if (info.Name().empty()) throw std::logic_error("a registered enumeration needs a name");
  // The counterpart of the check in Add: a name may belong to a type or to an enumeration, not
  // both.
  if (Find(info.Name()) || FindEnum(info.Name()))
    throw std::logic_error("type name '" + info.Name() + "' is registered twice");
  if (const EnumInfo* twin = FindEnum(info.Type()))
    throw std::logic_error("enumeration " + Demangled(info.Type().name()) + " is registered twice, as '" +
                           twin->Name() + "' and as '" + info.Name() + "'");
  _enums.push_back(std::make_unique<EnumInfo>(std::move(info)));
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
  for (const auto& e : _enums)
    if (e->Name() == name) return e.get();
  return nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  for (const auto& e : _enums)
    if (e->Type() == type) return e.get();
  return nullptr;
}

Component& TypeRegistry::AddComponent(GameObject& object, std::string_view typeName) const {
  const TypeInfo* info = Find(typeName);
  if (!info) throw std::out_of_range("no registered type named '" + std::string(typeName) + "'");
  return info->AddTo(object);
}

void TypeRegistry::AddAssetKind(AssetKindInfo kind) {
  // Two characters at least, so a lone "." is refused.
  if (kind.extension.size() < 2 || kind.extension[0] != '.')
    throw std::logic_error("an asset kind's extension starts with a dot: '" + kind.extension + "'");
  // Only equal extensions clash. ".json" and ".sprite.json" may both be registered, and
  // FindAssetKind picks between them by length.
  for (const AssetKindInfo& k : _assetKinds)
    if (k.extension == kind.extension)
      throw std::logic_error("asset kind '" + kind.extension + "' is registered twice");
  _assetKinds.push_back(std::move(kind));
}

// With ".json" and ".sprite.json" registered, "hero.sprite.json" gets the latter in either order
// of registration. A name that is nothing but the extension, such as ".wav", matches no kind. The
// result points into _assetKinds, so a later AddAssetKind can invalidate it.
const AssetKindInfo* TypeRegistry::FindAssetKind(std::string_view fileName) const {
  const AssetKindInfo* best = nullptr;
  for (const AssetKindInfo& k : _assetKinds)
    if (fileName.size() > k.extension.size() && fileName.ends_with(k.extension) &&
        (!best || k.extension.size() > best->extension.size()))
      best = &k;
  return best;
}

}  // namespace engine
