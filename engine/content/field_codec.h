#pragma once
// FieldCodec<F>: how a field of C++ type F is read from a content file, and
// how the references it holds follow a copy made by Instantiate. The type
// registry picks the codec from the field's type when the field is registered.
// Each codec also names its form (TypeName, for --list-types) and writes a
// value back in that form (Write: enumerations by name, references as null
// when they hold nothing and as "(set)" when the constructor gave them one,
// since a field does not keep the path it was read from).
//
// Value forms in files:
//   bool                 true / false
//   integers             whole numbers in the type's range
//   enumerations         a registered name ("Capsule"); the value's number loads too
//   float, double        numbers
//   std::string          strings
//   Vector2, Vector2Int  [x, y]           Vector3     [x, y, z]
//   Quaternion           [x, y, z, w]     Rect        [x, y, width, height]
//   Color                [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"
//   std::vector<E>       an array of E    std::array<E, N>  an array of exactly N
//   Handle<GameObject>   {"ref": "Canvas/Panel"} (an object of the same file, by the
//                        names from the file's top) or {"asset": "prefabs/x.prefab.json"}
//                        (the prefab's root), or null
//   Handle<C>, C a component type: the same, optionally with "component": "TypeName"
//                        (a registered type) to pick which component; by default the
//                        first C on the object
//   Handle<O>, O another Object (sound clips): {"asset": "sounds/link.wav"}
//   std::shared_ptr<A>   {"asset": "path"} or null
//   a registered struct  an object of its fields
//
// Sections (each opens with a "// ---- name ----" marker):
//   readers       the shared readers of numbers, vectors, colours, references and structs
//   plain values  bool, numbers, enumerations, strings, math types, colours, structs
//   containers    std::vector and std::array of any field type
//   references    handles to objects, components and assets; shared assets
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/content/copy_map.h"
#include "engine/content/read_context.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector2_int.h"
#include "engine/core/math/vector3.h"

namespace engine {

class TypeRegistry;

// ---- readers ----

namespace detail {

// "a string", "an array of 3", "a whole number", ... for "expected X, got Y".
std::string DescribeJson(const nlohmann::json& value);
std::int64_t ReadSigned(const nlohmann::json& value, ReadContext& ctx, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const nlohmann::json& value, ReadContext& ctx, std::uint64_t max);
double ReadNumber(const nlohmann::json& value, ReadContext& ctx, double maxMagnitude);
// Fills `out` from an array of exactly `count` numbers; `shape` names the form in the error.
void ReadFloats(const nlohmann::json& value, ReadContext& ctx, float* out, std::size_t count, const char* shape);
void ReadInts(const nlohmann::json& value, ReadContext& ctx, int* out, std::size_t count, const char* shape);
Quaternion ReadQuaternion(const nlohmann::json& value, ReadContext& ctx);
Color ReadColor(const nlohmann::json& value, ReadContext& ctx);
// A float as the shortest number that reads back as it: 0.2f writes 0.2, not 0.20000000298023224.
nlohmann::json WriteFloat(float value);
nlohmann::json WriteFloats(std::initializer_list<float> values);
// A registered enumeration's value by name, or by its number within [min, max].
std::int64_t ReadEnum(const std::type_info& type, const nlohmann::json& value, ReadContext& ctx, std::int64_t min,
                      std::int64_t max);
nlohmann::json WriteEnum(const std::type_info& type, std::int64_t number, const TypeRegistry& types);
void CheckEnum(const std::type_info& type, const TypeRegistry& types, const std::string& where);
std::string EnumName(const std::type_info& type, const TypeRegistry& types);

// {"ref": ...}, {"asset": ...} or null, checked against what the field can hold.
struct ReferenceForm {
  enum class Kind { Null, Object, Asset } kind = Kind::Null;
  std::string path;
  std::string component;
};
ReferenceForm ReadReference(const nlohmann::json& value, ReadContext& ctx, bool objectsAllowed, bool componentAllowed);
GameObject& LoadPrefabRoot(ReadContext& ctx, const std::string& path);
// The first component of `target` of the registered type `typeName` (or derived).
Component& FindComponentNamed(GameObject& target, const std::string& targetPath, const std::string& typeName,
                              ReadContext& ctx);
[[noreturn]] void FailNoComponent(ReadContext& ctx, const std::string& targetPath, const std::string& typeName);
[[noreturn]] void FailNotA(ReadContext& ctx, const std::string& what, const std::string& wanted);
[[noreturn]] void FailAssetNotA(ReadContext& ctx, const std::string& path, const LoadedAsset& asset,
                                const std::string& wanted);
// The registered name of a type, or its own name without namespaces.
std::string DisplayName(std::type_index type, const TypeRegistry& types);

void CheckStruct(const std::type_info& type, const TypeRegistry& types, const std::string& where);
void ReadStruct(const std::type_info& type, const nlohmann::json& value, void* object, ReadContext& ctx);
void RemapStruct(const std::type_info& type, void* object, const CopyMap& copies);
nlohmann::json WriteStruct(const std::type_info& type, void* object, const TypeRegistry& types);
std::string StructName(const std::type_info& type, const TypeRegistry& types);
// "int32", "uint8": an integer field's width and sign.
std::string IntegerName(bool isSigned, std::size_t bytes);

// A reference as written back: null, or "(set)" (see the top of this file).
template <class R>
nlohmann::json WriteSet(const R& reference) {
  return reference ? nlohmann::json("(set)") : nlohmann::json(nullptr);
}

// Fields that hold a reference which may be null: handles and shared assets.
template <class F>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<Handle<T>> : std::true_type {};
template <class T>
struct IsReference<std::shared_ptr<T>> : std::true_type {};

struct ValueCodec {
  static constexpr bool kMayReference = false;
  static void Check(const TypeRegistry&, const std::string&) {}
  template <class F>
  static void Remap(F&, const CopyMap&) {}
};

}  // namespace detail

// ---- plain values ----

// Any other class type is a struct registered with TypeRegistry::Struct.
template <class F, class = void>
struct FieldCodec {
  static_assert(std::is_class_v<F> && std::is_default_constructible_v<F>,
                "not a field type the content reader knows: see field_codec.h for the kinds");
  static constexpr bool kMayReference = true;
  static void Check(const TypeRegistry& types, const std::string& where) {
    detail::CheckStruct(typeid(F), types, where);
  }
  static void Read(const nlohmann::json& value, F& field, ReadContext& ctx) {
    detail::ReadStruct(typeid(F), value, &field, ctx);
  }
  static void Remap(F& field, const CopyMap& copies) { detail::RemapStruct(typeid(F), &field, copies); }
  static std::string TypeName(const TypeRegistry& types) { return detail::StructName(typeid(F), types); }
  static nlohmann::json Write(const F& field, const TypeRegistry& types) {
    return detail::WriteStruct(typeid(F), const_cast<F*>(&field), types);
  }
};

template <>
struct FieldCodec<bool> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, bool& field, ReadContext& ctx) {
    if (!value.is_boolean()) ctx.Fail("expected true or false, got " + detail::DescribeJson(value));
    field = value.get<bool>();
  }
  static std::string TypeName(const TypeRegistry&) { return "bool"; }
  static nlohmann::json Write(bool field, const TypeRegistry&) { return field; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, F& field, ReadContext& ctx) {
    if constexpr (std::is_signed_v<F>)
      field =
          static_cast<F>(detail::ReadSigned(value, ctx, std::numeric_limits<F>::min(), std::numeric_limits<F>::max()));
    else field = static_cast<F>(detail::ReadUnsigned(value, ctx, std::numeric_limits<F>::max()));
  }
  static std::string TypeName(const TypeRegistry&) { return detail::IntegerName(std::is_signed_v<F>, sizeof(F)); }
  static nlohmann::json Write(F field, const TypeRegistry&) { return field; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> : detail::ValueCodec {
  using Number = std::underlying_type_t<F>;
  static void Check(const TypeRegistry& types, const std::string& where) { detail::CheckEnum(typeid(F), types, where); }
  static void Read(const nlohmann::json& value, F& field, ReadContext& ctx) {
    field = static_cast<F>(detail::ReadEnum(typeid(F), value, ctx, std::numeric_limits<Number>::min(),
                                            static_cast<std::int64_t>(std::numeric_limits<Number>::max())));
  }
  static std::string TypeName(const TypeRegistry& types) { return detail::EnumName(typeid(F), types); }
  static nlohmann::json Write(F field, const TypeRegistry& types) {
    return detail::WriteEnum(typeid(F), static_cast<std::int64_t>(field), types);
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, F& field, ReadContext& ctx) {
    field = static_cast<F>(detail::ReadNumber(value, ctx, static_cast<double>(std::numeric_limits<F>::max())));
  }
  static std::string TypeName(const TypeRegistry&) { return sizeof(F) == sizeof(float) ? "float" : "double"; }
  static nlohmann::json Write(F field, const TypeRegistry&) {
    if constexpr (std::is_same_v<F, float>) return detail::WriteFloat(field);
    else return field;
  }
};

template <>
struct FieldCodec<std::string> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, std::string& field, ReadContext& ctx) {
    if (!value.is_string()) ctx.Fail("expected a string, got " + detail::DescribeJson(value));
    field = value.get<std::string>();
  }
  static std::string TypeName(const TypeRegistry&) { return "string"; }
  static nlohmann::json Write(const std::string& field, const TypeRegistry&) { return field; }
};

template <>
struct FieldCodec<Vector2> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Vector2& field, ReadContext& ctx) {
    float xy[2];
    detail::ReadFloats(value, ctx, xy, 2, "a 2-vector [x, y]");
    field = {xy[0], xy[1]};
  }
  static std::string TypeName(const TypeRegistry&) { return "Vector2"; }
  static nlohmann::json Write(Vector2 field, const TypeRegistry&) { return detail::WriteFloats({field.x, field.y}); }
};

template <>
struct FieldCodec<Vector3> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Vector3& field, ReadContext& ctx) {
    float xyz[3];
    detail::ReadFloats(value, ctx, xyz, 3, "a 3-vector [x, y, z]");
    field = {xyz[0], xyz[1], xyz[2]};
  }
  static std::string TypeName(const TypeRegistry&) { return "Vector3"; }
  static nlohmann::json Write(Vector3 field, const TypeRegistry&) {
    return detail::WriteFloats({field.x, field.y, field.z});
  }
};

template <>
struct FieldCodec<Vector2Int> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Vector2Int& field, ReadContext& ctx) {
    int xy[2];
    detail::ReadInts(value, ctx, xy, 2, "an integer 2-vector [x, y]");
    field = {xy[0], xy[1]};
  }
  static std::string TypeName(const TypeRegistry&) { return "Vector2Int"; }
  static nlohmann::json Write(Vector2Int field, const TypeRegistry&) { return {field.x, field.y}; }
};

template <>
struct FieldCodec<Quaternion> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Quaternion& field, ReadContext& ctx) {
    field = detail::ReadQuaternion(value, ctx);
  }
  static std::string TypeName(const TypeRegistry&) { return "Quaternion"; }
  static nlohmann::json Write(Quaternion field, const TypeRegistry&) {
    return detail::WriteFloats({field.x, field.y, field.z, field.w});
  }
};

template <>
struct FieldCodec<Rect> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Rect& field, ReadContext& ctx) {
    float r[4];
    detail::ReadFloats(value, ctx, r, 4, "a rectangle [x, y, width, height]");
    field = {r[0], r[1], r[2], r[3]};
  }
  static std::string TypeName(const TypeRegistry&) { return "Rect"; }
  static nlohmann::json Write(Rect field, const TypeRegistry&) {
    return detail::WriteFloats({field.x, field.y, field.width, field.height});
  }
};

template <>
struct FieldCodec<Color> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, Color& field, ReadContext& ctx) {
    field = detail::ReadColor(value, ctx);
  }
  static std::string TypeName(const TypeRegistry&) { return "Color"; }
  static nlohmann::json Write(Color field, const TypeRegistry&) {
    return detail::WriteFloats({field.r, field.g, field.b, field.a});
  }
};

// ---- containers ----

template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr bool kMayReference = FieldCodec<E>::kMayReference;
  static void Check(const TypeRegistry& types, const std::string& where) { FieldCodec<E>::Check(types, where); }
  static void Read(const nlohmann::json& value, std::vector<E>& field, ReadContext& ctx) {
    if (!value.is_array()) ctx.Fail("expected an array, got " + detail::DescribeJson(value));
    // Sized once: deferred references keep the addresses of the entries.
    field.clear();
    field.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<E, bool>) {
        bool entry = false;
        FieldCodec<bool>::Read(value[i], entry, ctx);
        field[i] = entry;
      } else {
        FieldCodec<E>::Read(value[i], field[i], ctx);
      }
    }
  }
  static void Remap(std::vector<E>& field, const CopyMap& copies) {
    if constexpr (kMayReference)
      for (auto& entry : field) FieldCodec<E>::Remap(entry, copies);
  }
  static std::string TypeName(const TypeRegistry& types) { return "array of " + FieldCodec<E>::TypeName(types); }
  static nlohmann::json Write(const std::vector<E>& field, const TypeRegistry& types) {
    nlohmann::json out = nlohmann::json::array();
    for (const E& entry : field) out.push_back(FieldCodec<E>::Write(entry, types));
    return out;
  }
};

template <class E, std::size_t N>
struct FieldCodec<std::array<E, N>> {
  static constexpr bool kMayReference = FieldCodec<E>::kMayReference;
  static void Check(const TypeRegistry& types, const std::string& where) { FieldCodec<E>::Check(types, where); }
  static void Read(const nlohmann::json& value, std::array<E, N>& field, ReadContext& ctx) {
    if (!value.is_array() || value.size() != N)
      ctx.Fail("expected an array of " + std::to_string(N) + ", got " + detail::DescribeJson(value));
    for (std::size_t i = 0; i < N; ++i) {
      ReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<E>::Read(value[i], field[i], ctx);
    }
  }
  static void Remap(std::array<E, N>& field, const CopyMap& copies) {
    if constexpr (kMayReference)
      for (auto& entry : field) FieldCodec<E>::Remap(entry, copies);
  }
  static std::string TypeName(const TypeRegistry& types) {
    return "array of " + std::to_string(N) + " " + FieldCodec<E>::TypeName(types);
  }
  static nlohmann::json Write(const std::array<E, N>& field, const TypeRegistry& types) {
    nlohmann::json out = nlohmann::json::array();
    for (const E& entry : field) out.push_back(FieldCodec<E>::Write(entry, types));
    return out;
  }
};

// ---- references ----

template <class T>
struct FieldCodec<Handle<T>> {
  static_assert(std::is_base_of_v<Object, T>, "a Handle field refers to a GameObject, a component or an Object asset");
  static constexpr bool kIsComponent = std::is_base_of_v<Component, T>;
  static constexpr bool kInScene = kIsComponent || std::is_same_v<T, GameObject>;
  static constexpr bool kMayReference = kInScene;

  static void Check(const TypeRegistry&, const std::string&) {}

  static void Read(const nlohmann::json& value, Handle<T>& field, ReadContext& ctx) {
    using Kind = detail::ReferenceForm::Kind;
    auto ref = detail::ReadReference(value, ctx, kInScene, kIsComponent);
    if (ref.kind == Kind::Null) {
      field = nullptr;
    } else if constexpr (kInScene) {
      if (ref.kind == Kind::Asset) {
        Assign(field, detail::LoadPrefabRoot(ctx, ref.path), ref.path, ref.component, ctx);
      } else {
        ctx.DeferReference(ref.path, [&field, ref](GameObject& target, ReadContext& c) {
          Assign(field, target, ref.path, ref.component, c);
        });
      }
    } else {
      LoadedAsset loaded = ctx.LoadAsset(ref.path);
      std::shared_ptr<T> asset = loaded.As<T>();
      if (!asset) detail::FailAssetNotA(ctx, ref.path, loaded, detail::DisplayName(typeid(T), ctx.Types()));
      field = asset.get();  // the app's cache owns it
    }
  }

  static void Remap(Handle<T>& field, const CopyMap& copies) {
    if constexpr (kInScene)
      if (Object* copy = copies.Find(field.Get())) field = dynamic_cast<T*>(copy);
  }
  static std::string TypeName(const TypeRegistry& types) {
    return "reference to " + detail::DisplayName(typeid(T), types);
  }
  static nlohmann::json Write(const Handle<T>& field, const TypeRegistry&) { return detail::WriteSet(field); }

 private:
  static void Assign(Handle<T>& field, GameObject& target, const std::string& targetPath, const std::string& component,
                     ReadContext& ctx) {
    if constexpr (std::is_same_v<T, GameObject>) {
      field = &target;
    } else if (component.empty()) {
      T* found = target.GetComponent<T>();
      if (!found) detail::FailNoComponent(ctx, targetPath, detail::DisplayName(typeid(T), ctx.Types()));
      field = found;
    } else {
      T* found = dynamic_cast<T*>(&detail::FindComponentNamed(target, targetPath, component, ctx));
      if (!found) detail::FailNotA(ctx, component, detail::DisplayName(typeid(T), ctx.Types()));
      field = found;
    }
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> : detail::ValueCodec {
  static void Read(const nlohmann::json& value, std::shared_ptr<T>& field, ReadContext& ctx) {
    auto ref = detail::ReadReference(value, ctx, false, false);
    if (ref.kind == detail::ReferenceForm::Kind::Null) {
      field = nullptr;
      return;
    }
    LoadedAsset loaded = ctx.LoadAsset(ref.path);
    field = loaded.As<T>();
    if (!field)
      detail::FailAssetNotA(ctx, ref.path, loaded, detail::DisplayName(typeid(std::remove_const_t<T>), ctx.Types()));
  }
  static std::string TypeName(const TypeRegistry& types) {
    return "asset " + detail::DisplayName(typeid(std::remove_const_t<T>), types);
  }
  static nlohmann::json Write(const std::shared_ptr<T>& field, const TypeRegistry&) { return detail::WriteSet(field); }
};

}  // namespace engine
