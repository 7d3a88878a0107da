/*
 * Loads asset files below one root and shares the results through a cache. Load does the main
 * work: it normalizes the path, looks in the cache, checks where links lead, picks a loader by the
 * file's extension and records the result. Files still being loaded are kept in a set, so
 * references that form a loop end in an error. LoadResource and LoadResources find files under the
 * resources folder, pass them through Load and let the caller's filter decide which results to
 * keep.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/copy_map.h"
#include "engine/content/data_asset.h"
#include "engine/content/prefab.h"
#include "engine/content/type_registry.h"
#include "engine/core/context.h"

namespace engine {

namespace {

constexpr std::string_view kResources = "resources";

std::string StemOf(const std::string& path, const std::string& extension) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  std::string name = path.substr(path.rfind('/') + 1);
  // The path must end in the extension: it is cut off by length, without a comparison.
  return name.substr(0, name.size() - extension.size());
}

// Marks a file as being loaded, so a chain of references that leads back to it is caught.
class LoadingMark {
 public:
  LoadingMark(std::set<std::string, std::less<>>& loading, const std::string& path) : _loading(loading), _path(path) {
    _loading.insert(path);
  }
  // Runs when a loader throws too; otherwise a later try at the same file would be taken for a
  // loop.
  ~LoadingMark() { _loading.erase(_path); }
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  std::set<std::string, std::less<>>& _loading;
  // A reference, so the string must outlive the mark, as Load's local does.
  const std::string& _path;
};

}  // namespace

Content::Content(std::filesystem::path assetsRoot)
    : _root(std::move(assetsRoot)),
      _canonicalRoot(std::filesystem::weakly_canonical(_root)),
      _types(std::make_unique<TypeRegistry>()) {
  _types->AssetKind(".asset.json", &LoadTypedAsset);
  _types->AssetKind(".prefab.json", &Prefab::Load);
  Scene::SetCopyFixup(&RemapCopiedReferences);
}

Content::~Content() = default;

std::unique_ptr<Content> Content::Create(Context& app) { return std::make_unique<Content>(app.AssetsDir()); }

Content& Content::Current() { return Context::Current().Get<Content>(); }

// Works on the text alone, without touching the disk, and gives the one spelling used as cache
// key: "a/./b/../c.png" becomes "a/c.png", while "a/../../b" becomes "../b" and is refused.
std::string Content::Normalize(std::string_view path) {
  std::string quoted = "'" + std::string(path) + "'";
  if (path.empty()) throw AssetPathError("an empty path names no asset");
  if (path.find('\0') != std::string_view::npos) throw AssetPathError("a path holds no NUL character");
  std::filesystem::path given{std::string(path)};
  // On Windows "C:x" and "/x" are not absolute, yet they carry a root name or a root directory,
  // hence the two further tests.
  if (given.is_absolute() || given.has_root_name() || given.has_root_directory())
    throw AssetPathError("path " + quoted + " is absolute; paths are relative to the assets root");
  std::string normal = given.lexically_normal().generic_string();
  while (normal.ends_with('/')) normal.pop_back();
  if (normal.empty() || normal == "." || normal == ".." || normal.starts_with("../"))
    throw AssetPathError("path " + quoted + " leaves the assets root");
  return normal;
}

void Content::CheckInsideRoot(const std::string& normal, std::string_view path) const {
  // A symbolic link below the root must not lead out of it either.
  std::error_code ec;
  std::filesystem::path real = std::filesystem::weakly_canonical(_root / normal, ec);
  if (ec) return;
  // Compared part by part: from root "/assets", "/assets2/x" gives "../assets2/x" and is refused,
  // where a test for a common text prefix would let it pass.
  std::filesystem::path inside = real.lexically_relative(_canonicalRoot);
  if (inside.empty() || *inside.begin() == "..")
    throw AssetPathError("path '" + std::string(path) + "' leaves the assets root");
}

std::string Content::Resolve(std::string_view path) const {
  std::string normal = Normalize(path);
  CheckInsideRoot(normal, path);
  return normal;
}

void Content::NoteFileRead(const std::string& file) {
  // Lists each file once, in the order of first reading.
  if (std::find(_filesRead.begin(), _filesRead.end(), file) == _filesRead.end()) _filesRead.push_back(file);
}

LoadedAsset Content::Load(std::string_view path) {
  std::string file = Normalize(path);
  if (auto it = _cache.find(file); it != _cache.end()) return it->second;  // its links were checked then
  CheckInsideRoot(file, path);
  // A file enters the cache only once its load is complete, so in a loop a, b, a the second a
  // misses the cache and is caught here instead of recursing without end.
  if (_loading.contains(file)) throw AssetPathError("'" + file + "' leads back to itself through its references");
  const AssetKindInfo* kind = _types->FindAssetKind(file);
  if (!kind) throw AssetPathError("no asset kind reads files like '" + file + "'");
  // Noted before the checks below, so a missing or broken file is in the list as well.
  NoteFileRead(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(_root / file, ec)) throw AssetPathError("missing asset '" + file + "'");
  // Loaders of other kinds (images, sounds) read by path; hold them to the same limit as text files.
  if (std::filesystem::file_size(_root / file, ec) > ReadContext::kMaxFileBytes)
    throw ContentError(
        file, ContentError::kWholeFile, ContentError::kWholeFile,
        "is larger than the limit of " + std::to_string(ReadContext::kMaxFileBytes / (1024 * 1024)) + " MiB");

  LoadingMark mark(_loading, file);
  ReadContext ctx(*this, file);
  LoadedAsset loaded;
  try {
    loaded = kind->load(ctx);
  } catch (const ContentError&) {
    // Passed on as it is, since the next handler would replace its place with the whole of this
    // file.
    throw;
  } catch (const std::exception& e) {
    // Loaders of other modules report in their own words; keep them, located at the file.
    throw ContentError(file, ContentError::kWholeFile, ContentError::kWholeFile, e.what());
  }
  if (!loaded.object) throw ContentError(file, ContentError::kWholeFile, ContentError::kWholeFile, "loaded as nothing");
  if (loaded.asset) {
    loaded.asset->_name = StemOf(file, kind->extension);
    loaded.asset->_path = file;
    // Asset is polymorphic, so typeid gives the object's actual class, not the one its kind was
    // registered with.
    loaded.typeName = detail::DisplayName(typeid(*loaded.asset), *_types);
  } else {
    loaded.typeName = detail::DisplayName(kind->type, *_types);
  }
  // A failed load never gets here, so the next request reads the file again.
  return _cache.emplace(file, std::move(loaded)).first->second;
}

bool Content::Considers(const AssetKindInfo& kind, ResourceFiles files) const {
  bool prefab = kind.type == std::type_index(typeid(Prefab));
  // Short of All, a kind passes when being a prefab matches asking for prefabs: a non-prefab gives
  // false == true under Prefabs and is left out.
  return files == ResourceFiles::All || prefab == (files == ResourceFiles::Prefabs);
}

LoadedAsset Content::LoadResource(std::string_view path, ResourceFiles files, const AssetFilter& accepts,
                                  std::string_view wanted) {
  std::string base = std::string(kResources) + "/" + std::string(path);
  std::vector<std::string> candidates;
  // A path that already ends in a wanted kind's extension is used as it stands. Otherwise each
  // wanted extension is tried in turn, so "Shots/Ball" can find
  // "resources/Shots/Ball.prefab.json".
  if (const AssetKindInfo* kind = _types->FindAssetKind(base); kind && Considers(*kind, files)) {
    candidates.push_back(base);
  } else {
    for (const AssetKindInfo& k : _types->AssetKinds())
      if (Considers(k, files)) candidates.push_back(base + k.extension);
  }
  std::string mismatch;
  for (const std::string& candidate : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_root / Resolve(candidate), ec)) continue;
    // The type is known only after loading, so a candidate the filter turns down is cached too,
    // and a broken one ends the search with its own error.
    LoadedAsset loaded = Load(candidate);
    if (accepts(loaded)) return loaded;
    mismatch = " ('" + candidate + "' is a " + loaded.typeName + ")";
  }
  throw std::out_of_range("no resource '" + std::string(path) + "' that is a " + std::string(wanted) + mismatch);
}

std::vector<LoadedAsset> Content::LoadResources(std::string_view folder, ResourceFiles files,
                                                const AssetFilter& accepts) {
  std::string base = folder.empty() ? std::string(kResources) : std::string(kResources) + "/" + std::string(folder);
  std::string dir = Resolve(base);
  std::vector<std::string> paths;
  std::error_code ec;
  // A folder that does not exist gives an empty list, not an error.
  if (std::filesystem::is_directory(_root / dir, ec))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_root / dir)) {
      if (!entry.is_regular_file()) continue;
      std::string path = dir + "/" + entry.path().lexically_relative(_root / dir).generic_string();
      if (const AssetKindInfo* kind = _types->FindAssetKind(path); kind && Considers(*kind, files))
        paths.push_back(std::move(path));
    }
  // Directory iteration has no fixed order; sorting makes the result the same on each run.
  std::sort(paths.begin(), paths.end());
  std::vector<LoadedAsset> found;
  for (const std::string& path : paths) {
    // Loading comes before the filter, so one broken file fails the whole call even if its type
    // was not wanted.
    LoadedAsset loaded = Load(path);
    if (accepts(loaded)) found.push_back(std::move(loaded));
  }
  return found;
}

}  // namespace engine
