#pragma once
// Resources: the assets below assets/resources/, found by path and by folder
// as game code expects. Data assets are "resources/<folder>/<name>.asset.json";
// prefabs there are "resources/<folder>/<name>.prefab.json".
//
//   Resources::Load<GDPRDialog>("GDPR/GDPRDialog")    -> GDPRDialog* on the prefab's root
//   Resources::Load<GameObject>("GDPR/GDPRDialog")    -> the prefab's root object
//   Resources::Load<CountryData>("GDPR/EU")           -> std::shared_ptr<CountryData>
//   Resources::LoadAll<SDKInitializer>("Initialize")  -> std::vector<std::shared_ptr<SDKInitializer>>
//
// A path may leave out the extension; LoadAll finds every asset of type T (or
// derived) below the folder, subfolders included, in the order of their file
// paths. Prefab objects belong to the app's cache: copy them with Instantiate.
// Errors: std::out_of_range when no such resource is a T, AssetPathError for a
// path that leaves the assets root, ContentError for a broken file.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/field_codec.h"
#include "engine/content/prefab.h"

namespace engine {

class Resources {
 public:
  template <class T>
  static auto Load(std::string_view path) {
    Content& content = Content::Current();
    LoadedAsset loaded = content.LoadResource(path, FilesFor<T>(), &Holds<T>, Wanted<T>(content));
    return Take<T>(loaded);
  }

  template <class T>
  static auto LoadAll(std::string_view folder) {
    std::vector<decltype(Take<T>(std::declval<const LoadedAsset&>()))> all;
    for (const LoadedAsset& loaded : Content::Current().LoadResources(folder, FilesFor<T>(), &Holds<T>))
      all.push_back(Take<T>(loaded));
    return all;
  }

 private:
  template <class T>
  static constexpr bool kInPrefab = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;

  template <class T>
  static constexpr Content::ResourceFiles FilesFor() {
    if constexpr (kInPrefab<T>) return Content::ResourceFiles::Prefabs;
    else if constexpr (std::is_base_of_v<std::remove_const_t<T>, Prefab>) return Content::ResourceFiles::All;
    else return Content::ResourceFiles::NotPrefabs;
  }

  template <class T>
  static bool Holds(const LoadedAsset& loaded) {
    if constexpr (kInPrefab<T>) {
      auto prefab = loaded.As<Prefab>();
      if constexpr (std::is_same_v<T, GameObject>) return prefab != nullptr;
      else return prefab && prefab->Root().template GetComponent<T>();
    } else {
      return loaded.As<T>() != nullptr;
    }
  }

  template <class T>
  static auto Take(const LoadedAsset& loaded) {
    if constexpr (std::is_same_v<T, GameObject>) return &loaded.As<Prefab>()->Root();
    else if constexpr (kInPrefab<T>) return loaded.As<Prefab>()->Root().template GetComponent<T>();
    else return loaded.As<T>();
  }

  template <class T>
  static std::string Wanted(Content& content) {
    return detail::DisplayName(typeid(std::remove_const_t<T>), content.Types());
  }
};

}  // namespace engine
