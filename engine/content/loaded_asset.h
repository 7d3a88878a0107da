#pragma once
// LoadedAsset: one asset of any kind as the content cache holds it, with the
// views needed to hand it out as the type a field or a caller asks for.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/content/asset.h"
#include "engine/core/object.h"

namespace engine {

struct LoadedAsset {
  std::shared_ptr<void> object;
  std::type_index type = typeid(void);  // the type its kind's loader returns
  std::string typeName;                 // for error lines: "Sprite", "CountryData"
  Asset* asset = nullptr;               // the same object as an engine Asset, when it is one
  Object* sceneObject = nullptr;        // the same object as an engine Object (sound clips are), when it is one

  // The asset as a T, sharing ownership; null when it is no T. Engine assets
  // and Objects convert to their bases; other kinds only to their own type.
  template <class T>
  std::shared_ptr<T> As() const {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<Asset, Plain>) {
      auto* t = asset ? dynamic_cast<Plain*>(asset) : nullptr;
      return t ? std::shared_ptr<T>(object, t) : nullptr;
    } else if constexpr (std::is_base_of_v<Object, Plain>) {
      auto* t = sceneObject ? dynamic_cast<Plain*>(sceneObject) : nullptr;
      return t ? std::shared_ptr<T>(object, t) : nullptr;
    } else {
      return type == std::type_index(typeid(Plain)) ? std::static_pointer_cast<T>(object) : nullptr;
    }
  }
};

}  // namespace engine
