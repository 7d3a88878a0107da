#pragma once
// TypeRegistry: what content files may name. Each component type, data-asset
// type, node kind and plain struct registers its fields once, in one place
// next to the type, in a static member function the app calls explicitly
// (static initialisers in a static library are dropped by the linker, so
// nothing registers itself):
//
//   void Piece::Register(engine::TypeRegistry& types) {
//     types.Component<Piece>("Piece").Field("Num", &Piece::Num).Field("_colors", &Piece::_colors);
//   }
//
// A member function of the type may name its private fields. A type that
// derives from a registered type declares it with .Base<B>() (register the base
// first); it then has the base's fields too, and lookups by the base type (a
// reference field of the base type, LoadAll of the base) find it. Abstract
// types register like any other; files cannot create them, only their derived
// kinds. Fields are applied in registration order, bases first; a field left
// out of a file keeps the value the constructor gave it. See field_codec.h for
// the field types and their forms in files.
//
//   types.Asset<CountryData>("CountryData").Field("CountryCode", &CountryData::CountryCode);
//   types.Asset<PrivacyTargetCheckTool>("PrivacyTargetCheckTool");            // abstract
//   types.Asset<CountryCodePrivacyCheckTool>("CountryCodePrivacyCheckTool")
//       .Base<PrivacyTargetCheckTool>().Field("_countryDatas", &CountryCodePrivacyCheckTool::_countryDatas);
//   types.Node<RectTransform>("RectTransform").Base<Transform>().Field("_anchorMin", &RectTransform::_anchorMin);
//   types.Struct<SceneObject>("SceneObject").Field("m_SceneName", &SceneObject::m_SceneName);
//
// Fields with a setter instead of a member: .Setter("position", &Transform::SetLocalPosition),
// with the matching getter when there is one, so the value can be read back
// (the defaults of --list-types): .Setter("position", &Transform::SetLocalPosition, &Transform::LocalPosition).
// An enumeration a field holds registers its names first, in the module that
// declares it; files then write the name ("primitive": "Capsule"), and the
// number of an older file still loads:
//
//   types.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None}, {"Cube", PrimitiveType::Cube}});
//
// A value type of another module teaches the reader its form in files by
// specialising FieldCodec (field_codec.h). AddComponent adds a component by its
// registered name, as the scene loader does.
//
// Asset kinds by file extension (sprites, textures, sounds, shaders, fonts) plug
// in with one call; the loader gets the ReadContext of the file (its path, its
// text, Fail for located errors, LoadAsset for the assets it names) and returns
// a std::shared_ptr or std::unique_ptr of the asset:
//
//   types.AssetKind(".wav", [](engine::ReadContext& file) { return AudioClip::Load(file.FilePath()); });
//
// Fields then hold such assets as std::shared_ptr<T> (or Handle<T> when T is an
// Object), written {"asset": "sounds/link.wav"}. A kind whose files are JSON with
// a "type" can use engine::LoadTypedAsset (data_asset.h) as its loader and
// register its type with Asset<T>.
//
// Sections (each opens with a "// ---- name ----" marker):
//   type info       a registered type: its fields, how to read them, how to make one
//   builder         the chained Field, Setter and Base calls of a registration
//   enumerations    the names of an enumeration's values
//   registry        types by name and by C++ type, enumerations, asset kinds by extension
//   builder bodies  the template members defined after the registry
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_codec.h"
#include "engine/content/loaded_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

enum class TypeKind { Component, Asset, Node, Struct };
// "component", "asset", "node", "struct".
const char* KindName(TypeKind kind);

// A type's own name without namespaces: "Piece" for games::Piece.
std::string DemangledTypeName(std::type_index type);

// ---- type info ----

struct FieldInfo {
  std::string name;
  // The field's form in files, as --list-types shows it: "float", "Vector3", "PrimitiveType", "array of Span".
  std::string typeName;
  // `object` is the kind's root: a Component*, an Asset*, a Transform* or the struct itself.
  std::function<void(const nlohmann::json& value, void* object, ReadContext& ctx)> read;
  // Empty when the field can hold no reference into a scene.
  std::function<void(void* object, const CopyMap& copies)> remap;
  // Reference fields (handles, shared assets): whether the object's field holds one.
  std::function<bool(void* object)> isSet;
  // The field's value in file form; empty for a setter, which has nothing to read back.
  std::function<nlohmann::json(void* object, const TypeRegistry& types)> write;
  // Set when the field holds one enumeration: its names are the values it takes.
  std::type_index enumeration = typeid(void);
  // A required reference may be neither left out nor null (see TypeBuilder::Required).
  bool required = false;
  // Numeric fields may carry the range a file's value must lie in (TypeBuilder::Range).
  bool numeric = false;
  bool whole = false;
  bool hasRange = false;
  double min = 0;
  double max = 0;
};

class TypeInfo {
 public:
  const std::string& Name() const { return _name; }
  TypeKind Kind() const { return _kind; }
  std::type_index Type() const { return _type; }
  const TypeInfo* Base() const { return _base; }
  // False for abstract types (and types without a public default constructor).
  bool CanCreate() const { return static_cast<bool>(_create); }
  bool IsOrDerivesFrom(const TypeInfo& other) const;
  // A field of this type or of a base.
  const FieldInfo* FindField(std::string_view name) const;
  // "Num, _colors": every field name, bases first, for error lines.
  std::string FieldNames() const;
  // Every field, bases first.
  std::vector<const FieldInfo*> AllFields() const;

  // Reads the fields present in `value` (a JSON object) into `object` (the
  // kind's root, see FieldInfo). Unknown keys are errors; the kind's own keys
  // ("type", "enabled" of a component, "type" of an asset, "kind" of a node) are skipped.
  void ReadFields(const nlohmann::json& value, void* object, ReadContext& ctx) const;
  void RemapFields(void* object, const CopyMap& copies) const;
  // The fields of `object` in file form, those of setters left out.
  nlohmann::json WriteFields(void* object, const TypeRegistry& types) const;

  // Makers, by kind; only when CanCreate().
  engine::Component& AddTo(GameObject& object) const;
  std::shared_ptr<engine::Asset> CreateAsset() const;
  GameObject& CreateObject(Scene& scene, std::string name, Transform* parent) const;
  // A value of a struct as its constructor makes it.
  std::shared_ptr<void> CreateStruct() const;

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  TypeInfo(std::string name, std::type_index type, TypeKind kind) : _name(std::move(name)), _type(type), _kind(kind) {}
  void AddField(FieldInfo field);
  static void CheckRange(const FieldInfo& field, const nlohmann::json& value, ReadContext& ctx);

  std::string _name;
  std::type_index _type;
  TypeKind _kind;
  const TypeInfo* _base = nullptr;
  std::vector<FieldInfo> _fields;  // own fields only
  // Component: GameObject* -> Component*; Asset: -> Asset*; Node: Scene*, name, parent -> GameObject*.
  std::function<void*(void* where, std::string name, Transform* parent)> _create;
};

// ---- builder ----

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : _registry(registry), _info(info) {}

  template <class B>
  TypeBuilder& Base();

  // A data member of T (or of a base of T), readable under `name`.
  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(!std::is_function_v<F>, "Field takes a data member; use Setter for a member function");
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    FieldCodec<F>::Check(_registry, _info.Name() + "." + name);
    FieldInfo field{std::move(name),
                    FieldCodec<F>::TypeName(_registry),
                    [member](const nlohmann::json& value, void* object, ReadContext& ctx) {
                      FieldCodec<F>::Read(value, Self(object)->*member, ctx);
                    },
                    {}};
    field.write = [member](void* object, const TypeRegistry& types) {
      return FieldCodec<F>::Write(Self(object)->*member, types);
    };
    if constexpr (FieldCodec<F>::kMayReference)
      field.remap = [member](void* object, const CopyMap& copies) {
        FieldCodec<F>::Remap(Self(object)->*member, copies);
      };
    if constexpr (detail::IsReference<F>::value)
      field.isSet = [member](void* object) { return static_cast<bool>(Self(object)->*member); };
    MarkNumeric<F>(field);
    _info.AddField(std::move(field));
    return *this;
  }

  // The reference field registered last cannot be done without: a file that
  // leaves it out or sets it to null fails to load with
  // "required reference is missing", instead of the component meeting a null
  // where it counts on an object.
  TypeBuilder& Required() {
    FieldInfo& field = LastField("Required");
    if (!field.isSet) throw std::logic_error(_info.Name() + "." + field.name + ": only a reference field is required");
    field.required = true;
    return *this;
  }

  // The numeric field registered last takes values from `min` to `max` only
  // (a vector field: each component). Counts, pool sizes, lengths and grid
  // positions carry one, so that a slip of the keyboard in a file is an error
  // naming the range, not a run that eats all memory or overflows.
  TypeBuilder& Range(double min, double max) {
    FieldInfo& field = LastField("Range");
    if (!field.numeric) throw std::logic_error(_info.Name() + "." + field.name + ": a range needs a numeric field");
    if (!(min <= max)) throw std::logic_error(_info.Name() + "." + field.name + ": a range runs from low to high");
    field.hasRange = true;
    field.min = min;
    field.max = max;
    return *this;
  }

  // A value passed to a setter of T; references cannot go through setters.
  template <class V, class C>
  TypeBuilder& Setter(std::string name, void (C::*set)(V)) {
    using Value = std::remove_cvref_t<V>;
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to another type");
    static_assert(!FieldCodec<Value>::kMayReference, "a reference field needs a data member, not a setter");
    FieldCodec<Value>::Check(_registry, _info.Name() + "." + name);
    FieldInfo field{std::move(name),
                    FieldCodec<Value>::TypeName(_registry),
                    [set](const nlohmann::json& value, void* object, ReadContext& ctx) {
                      Value v{};
                      FieldCodec<Value>::Read(value, v, ctx);
                      (Self(object)->*set)(std::move(v));
                    },
                    {}};
    MarkNumeric<Value>(field);
    _info.AddField(std::move(field));
    return *this;
  }

  // The same, with the getter that reads the value back.
  template <class V, class C, class G, class D>
  TypeBuilder& Setter(std::string name, void (C::*set)(V), G (D::*get)() const) {
    using Value = std::remove_cvref_t<V>;
    static_assert(std::is_base_of_v<D, T> && std::is_same_v<std::remove_cvref_t<G>, Value>,
                  "the getter belongs to T and returns what the setter takes");
    Setter(std::move(name), set);
    LastField("Setter").write = [get](void* object, const TypeRegistry& types) {
      return FieldCodec<Value>::Write((Self(object)->*get)(), types);
    };
    return *this;
  }

 private:
  template <class F>
  static void MarkNumeric(FieldInfo& field) {
    // A vector's range holds for each of its components.
    constexpr bool vector = std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3>;
    field.numeric = (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) || vector || std::is_same_v<F, Vector2Int>;
    field.whole = std::is_integral_v<F> || std::is_same_v<F, Vector2Int>;
    if constexpr (std::is_enum_v<F>) field.enumeration = typeid(F);
  }
  FieldInfo& LastField(const char* what) {
    if (_info._fields.empty()) throw std::logic_error(_info.Name() + ": " + what + " follows the field it is for");
    return _info._fields.back();
  }

  using Root =
      std::conditional_t<std::is_base_of_v<engine::Component, T>, engine::Component,
                         std::conditional_t<std::is_base_of_v<engine::Asset, T>, engine::Asset,
                                            std::conditional_t<std::is_base_of_v<Transform, T>, Transform, T>>>;
  static T* Self(void* object) { return static_cast<T*>(static_cast<Root*>(object)); }

  TypeRegistry& _registry;
  TypeInfo& _info;
};

// ---- enumerations ----

// An enumeration's values by name, in the order they were registered.
class EnumInfo {
 public:
  struct Value {
    std::string name;
    std::int64_t number;
  };
  EnumInfo(std::string name, std::type_index type, std::vector<Value> values);

  const std::string& Name() const { return _name; }
  std::type_index Type() const { return _type; }
  const std::vector<Value>& Values() const { return _values; }
  const Value* FindName(std::string_view name) const;
  const Value* FindNumber(std::int64_t number) const;
  // "None, Cube, Sphere": every name, for error lines.
  std::string Names() const;

 private:
  std::string _name;
  std::type_index _type;
  std::vector<Value> _values;
};

// ---- registry ----

// One way of loading files by extension.
struct AssetKindInfo {
  std::string extension;  // ".sprite.json", ".wav"
  std::type_index type;   // what the loader returns
  bool isEngineAsset;     // it derives from engine::Asset
  std::function<LoadedAsset(ReadContext&)> load;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  template <class T>
  TypeBuilder<T> Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component<T> needs a component type");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info._create = [](void* where, std::string, Transform*) -> void* {
        return static_cast<engine::Component*>(&static_cast<GameObject*>(where)->AddComponent<T>());
      };
    return {*this, info};
  }

  template <class T>
  TypeBuilder<T> Asset(std::string name) {
    static_assert(std::is_base_of_v<engine::Asset, T>, "Asset<T> needs a type derived from engine::Asset");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info._create = [](void* where, std::string, Transform*) -> void* {
        auto& out = *static_cast<std::shared_ptr<engine::Asset>*>(where);
        out = std::make_shared<T>();
        return out.get();
      };
    return {*this, info};
  }

  template <class T>
  TypeBuilder<T> Node(std::string name) {
    static_assert(std::is_base_of_v<Transform, T>, "Node<T> needs a Transform type");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Node);
    if constexpr (!std::is_abstract_v<T>)
      info._create = [](void* where, std::string objectName, Transform* parent) -> void* {
        return &static_cast<Scene*>(where)->CreateObject<T>(std::move(objectName), parent);
      };
    return {*this, info};
  }

  template <class T>
  TypeBuilder<T> Struct(std::string name) {
    static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T> && !std::is_base_of_v<engine::Asset, T>,
                  "Struct<T> is for plain value types held inside fields");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Struct);
    info._create = [](void* where, std::string, Transform*) -> void* {
      auto value = std::make_shared<T>();
      *static_cast<std::shared_ptr<void>*>(where) = value;
      return value.get();
    };
    return {*this, info};
  }

  // The names of enumeration E's values; each name and each value once.
  template <class E>
  void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enumeration type");
    std::vector<EnumInfo::Value> named;
    named.reserve(values.size());
    for (const auto& [valueName, value] : values) named.push_back({valueName, static_cast<std::int64_t>(value)});
    AddEnum(EnumInfo(std::move(name), typeid(E), std::move(named)));
  }
  const EnumInfo* FindEnum(std::string_view name) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  // Every registered type and enumeration, in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }
  const std::vector<std::unique_ptr<EnumInfo>>& Enums() const { return _enums; }

  // Files ending in `extension` load through `load`, which takes the file's
  // ReadContext and returns a std::shared_ptr or std::unique_ptr to the asset.
  template <class Loader>
  void AssetKind(std::string extension, Loader load) {
    using Pointer = std::invoke_result_t<Loader&, ReadContext&>;
    using T = typename Pointer::element_type;
    AssetKindInfo kind{std::move(extension), typeid(T), std::is_base_of_v<engine::Asset, T>,
                       [load = std::move(load)](ReadContext& ctx) mutable {
                         std::shared_ptr<T> asset(load(ctx));
                         LoadedAsset loaded;
                         loaded.type = typeid(T);
                         if constexpr (std::is_base_of_v<engine::Asset, T>) loaded.asset = asset.get();
                         if constexpr (std::is_base_of_v<Object, T>) loaded.sceneObject = asset.get();
                         loaded.object = std::move(asset);
                         return loaded;
                       }};
    AddAssetKind(std::move(kind));
  }

  // Every register function (RegisterUiTypes, Animator::Register) begins
  //   if (!types.FirstRegistration(&RegisterUiTypes)) return;
  // so a second call, or one from another module's register function that needs its types first, changes
  // nothing, while registering one type or name twice by two different functions stays an error.
  using Registration = void (*)(TypeRegistry&);
  bool FirstRegistration(Registration registration);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }

  // Adds a component by its registered name, without waking it while the
  // scene is being built. Throws std::out_of_range naming an unknown type and
  // std::invalid_argument for a type that is not a creatable component.
  engine::Component& AddComponent(GameObject& object, std::string_view typeName) const;

  // The kind whose extension ends `fileName` (the longest such), or null.
  const AssetKindInfo* FindAssetKind(std::string_view fileName) const;
  const std::vector<AssetKindInfo>& AssetKinds() const { return _assetKinds; }

 private:
  TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
  void AddEnum(EnumInfo info);
  void AddAssetKind(AssetKindInfo kind);

  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::map<std::string, TypeInfo*, std::less<>> _byName;
  std::unordered_map<std::type_index, TypeInfo*> _byType;
  std::vector<std::unique_ptr<EnumInfo>> _enums;
  std::vector<AssetKindInfo> _assetKinds;
  std::vector<Registration> _registrations;
};

// ---- builder bodies ----

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B> needs a base class of T");
  static_assert(!std::is_same_v<Root, T>, "plain structs have no registered bases");
  const TypeInfo* base = _registry.template Find<B>();
  if (!base || base->Kind() != _info.Kind())
    throw std::logic_error("register " + DemangledTypeName(typeid(B)) + " before " + _info.Name() +
                           " names it as its base");
  if (_info._base || !_info._fields.empty())
    throw std::logic_error(_info.Name() + ": declare the base before any field");
  _info._base = base;
  return *this;
}

}  // namespace engine
