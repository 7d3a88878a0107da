#pragma once
// Content: the app's content service. It owns the type registry (what files
// may name), the cache of loaded assets (each file is read once per app and
// then shared), and the rule that every path stays below the assets root.
// One per App, added on first use; game code reaches it through Resources and
// the scene loader, the app's registration code through app.Get<Content>().Types().
//
// Built in: ".asset.json" data assets (data_asset.h) and ".prefab.json" prefabs
// (prefab.h). Other kinds plug in through TypeRegistry::AssetKind.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/loaded_asset.h"
#include "engine/core/subsystem.h"

namespace engine {

struct AssetKindInfo;
class Context;
class TypeRegistry;

class Content : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Content;

  explicit Content(std::filesystem::path assetsRoot);
  ~Content() override;

  // The current app's content service, added to it on first use (Context::Get).
  static Content& Current();
  static std::unique_ptr<Content> Create(Context& app);

  TypeRegistry& Types() { return *_types; }
  const std::filesystem::path& Root() const { return _root; }

  // `path` made relative to the assets root and normal ("a/./b" is "a/b").
  // Throws AssetPathError for an empty or absolute path and for one that
  // leaves the root, also through a symbolic link.
  std::string Resolve(std::string_view path) const;

  // The asset in the file at `path` (below the root, with its extension),
  // loaded through its kind's loader on first use and shared after that.
  // AssetPathError when the path names nothing loadable; ContentError for a
  // problem inside the file. A failed load leaves nothing in the cache.
  LoadedAsset Load(std::string_view path);

  // Which files below resources/ a resource lookup considers.
  enum class ResourceFiles { Prefabs, NotPrefabs, All };
  using AssetFilter = std::function<bool(const LoadedAsset&)>;

  // resources/<path>: that file when the path ends in a kind's extension,
  // otherwise the first of resources/<path><extension> over the kinds (in
  // registration order) that exists and that `accepts`. Throws
  // std::out_of_range naming the path and `wanted` when nothing fits.
  LoadedAsset LoadResource(std::string_view path, ResourceFiles files, const AssetFilter& accepts,
                           std::string_view wanted);
  // Every file of a known kind below resources/<folder> (subfolders
  // included) that `accepts`, in the order of their paths. A missing folder holds nothing.
  std::vector<LoadedAsset> LoadResources(std::string_view folder, ResourceFiles files, const AssetFilter& accepts);

  // Every file below the root that a load has read (or tried to), in the
  // order first read, for the live reload to watch. A scene file counts.
  const std::vector<std::string>& FilesRead() const { return _filesRead; }
  void NoteFileRead(const std::string& file);
  void ClearFilesRead() { _filesRead.clear(); }
  // Forgets every loaded asset, so the next load reads its file again; what
  // holds an asset keeps it. For the live reload.
  void ForgetLoaded() { _cache.clear(); }

 private:
  // Resolve in two steps, so that a cached asset costs no file system query.
  static std::string Normalize(std::string_view path);
  void CheckInsideRoot(const std::string& normal, std::string_view path) const;
  bool Considers(const AssetKindInfo& kind, ResourceFiles files) const;

  std::filesystem::path _root;
  std::filesystem::path _canonicalRoot;
  // Held apart, so that what only loads content needs no registry templates.
  std::unique_ptr<TypeRegistry> _types;
  std::map<std::string, LoadedAsset, std::less<>> _cache;
  std::set<std::string, std::less<>> _loading;
  std::vector<std::string> _filesRead;
};

}  // namespace engine
